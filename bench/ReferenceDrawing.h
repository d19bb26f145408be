#pragma once
// The raw OpenGL reference loops: the best this machine's GL does for each kind of frame, drawn
// in the engine's own context through the engine's GL table.
#include "Interleave.h"
#include "QuadField.h"

#include <GL/glcorearb.h>

#include <array>
#include <vector>

namespace bench {

// The GL state a reference binds, saved when its block starts and put back when it ends.
class GLStateSaver {
public:
    void Save();
    void Restore() const;

private:
    GLint program = 0;
    GLint vertexArray = 0;
    GLint arrayBuffer = 0;
    GLint activeTexture = 0;
    GLint texture = 0;
    GLboolean blend = 0;
    GLint blendSource = 0;
    GLint blendDestination = 0;
    std::array<GLint, 4> viewport{};
};

// Clear and swap: the frame of an engine that draws nothing.
class RawClearFrame {
public:
    void Frame();
};

// What the quad references share: the field, a program of their shaders, the field's texture, a
// unit quad in a vertex array of its own and the viewport of the engine's last frame.
class QuadReference {
public:
    QuadReference(const QuadField& field, const char* vertexShader, const char* fragmentShader);
    virtual ~QuadReference();
    QuadReference(const QuadReference&) = delete;
    QuadReference& operator=(const QuadReference&) = delete;

    virtual void Frame() = 0;
    // Its frames, with the GL state saved before each block and restored after it.
    Side AsSide();

protected:
    // Clears the frame and binds the program, the quad, the texture, blending and the viewport.
    void BeginFrame() const;

    const QuadField& field;
    GLStateSaver saved;
    GLuint program = 0;
    GLuint vertexArray = 0;

private:
    std::array<GLint, 4> viewport{};
    GLuint texture = 0;
    GLuint vertexBuffer = 0;
};

// One draw call per quad with its own uniform update (transform and tint): the fair reference for
// a renderer that draws each renderable with its own call.
class RawQuadsFrame : public QuadReference {
public:
    explicit RawQuadsFrame(const QuadField& field);
    void Frame() override;

private:
    GLint transformLocation = -1;
    GLint tintLocation = -1;
};

// Every quad in one instanced call, with per-instance centre, size, angle and tint that the CPU
// moves and uploads every frame, as a particle system does.
class RawInstancedFrame : public QuadReference {
public:
    explicit RawInstancedFrame(const QuadField& field);
    ~RawInstancedFrame() override;
    void Frame() override;

private:
    void Move(float dt);

    std::vector<Vector2> centres;
    std::vector<float> instances;
    float angle = 0.0f;
    GLuint instanceBuffer = 0;
};

} // namespace bench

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

// One draw call per quad with its own uniform update (transform and tint): the fair reference for
// a renderer that draws each renderable with its own call.
class RawQuadsFrame {
public:
    // The viewport is the one the engine's last frame used.
    explicit RawQuadsFrame(const QuadField& field);
    ~RawQuadsFrame();
    RawQuadsFrame(const RawQuadsFrame&) = delete;
    RawQuadsFrame& operator=(const RawQuadsFrame&) = delete;
    void Frame();
    Side AsSide();

private:
    const QuadField& field;
    GLStateSaver saved;
    std::array<GLint, 4> viewport{};
    GLuint program = 0;
    GLuint texture = 0;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLint transformLocation = -1;
    GLint tintLocation = -1;
};

// Every quad in one instanced call, with per-instance centre, size, angle and tint that the CPU
// moves and uploads every frame, as a particle system does.
class RawInstancedFrame {
public:
    explicit RawInstancedFrame(const QuadField& field);
    ~RawInstancedFrame();
    RawInstancedFrame(const RawInstancedFrame&) = delete;
    RawInstancedFrame& operator=(const RawInstancedFrame&) = delete;
    void Frame();
    Side AsSide();

private:
    void Move(float dt);

    const QuadField& field;
    GLStateSaver saved;
    std::array<GLint, 4> viewport{};
    std::vector<Vector2> centres;
    std::vector<float> instances;
    float angle = 0.0f;
    GLuint program = 0;
    GLuint texture = 0;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint instanceBuffer = 0;
};

} // namespace bench

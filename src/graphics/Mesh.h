#pragma once
// A GPU vertex buffer with its vertex array, kept by name in the resource manager. Static meshes
// are built on the CPU into one program-wide scratch array, a triangle at a time, and uploaded in
// one piece; only one mesh can be built at a time.
#include "objects/IResource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Mesh : public IResource {
public:
    // x, y, packed colour, u, v.
    struct Vertex {
        float x;
        float y;
        std::uint32_t color;
        float u;
        float v;
    };
    // Position (2 floats), colour (4), texture coordinates (2).
    static constexpr int kFloatsPerVertex = 8;

    explicit Mesh(unsigned drawMode = 4 /* triangles */);
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh() override;

    const std::string& GetName() const override { return name; }
    void setName(const std::string& value) { name = value; }
    // Releases one use of the GL objects; the last one deletes them.
    void Free() override;
    bool IsLoaded() const override { return true; }
    // Creates the GL objects from the scratch array and empties it.
    virtual void Upload();

    // Frees what the mesh held and discards, with a warning, a build left unfinished.
    void StartBuildingMesh();
    static void AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
    // r, g, b, a from bytes 3, 1, 2 and 0 of the packed value, each over 255.
    static void AddColor(std::uint32_t color);
    static const std::vector<float>& getScratch();

    unsigned getVertexBuffer() const { return vertexBuffer; }
    unsigned getVertexArray() const { return vertexArray; }
    int getVertexCount() const { return vertexCount; }
    unsigned getDrawMode() const { return drawMode; }
    // Binds its vertex array and buffer unless the renderer has it bound already.
    void Bind();
    void Draw() const;

protected:
    // Positions, colours and texture coordinates at locations 0, 1 and 2 of the bound vertex array.
    static void DeclareVertexLayout(int strideBytes);

    std::string name;
    std::shared_ptr<unsigned> useCount;
    unsigned vertexBuffer = 0;
    unsigned vertexArray = 0;
    int vertexCount = 0;
    unsigned drawMode = 4;
};

// Opaque white and transparent black, the only colours the built-in meshes use.
inline constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;
inline constexpr std::uint32_t kTransparentBlack = 0x00000000u;

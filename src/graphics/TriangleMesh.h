#pragma once
#include "graphics/Mesh.h"

#include <array>

// One triangle in a dynamic buffer of its own, in the static vertex layout with the colour as four
// floats, rewritten by its drawer before each draw. It keeps its GL objects for its lifetime.
class TriangleMesh : public Mesh {
public:
    struct Vertex {
        float x = 0.0f;
        float y = 0.0f;
        float r = 1.0f;
        float g = 1.0f;
        float b = 1.0f;
        float a = 1.0f;
        float u = 0.0f;
        float v = 0.0f;
    };
    using Vertices = std::array<Vertex, 3>;

    TriangleMesh();
    ~TriangleMesh() override;

    // Writes the three vertices and draws them, leaving this mesh bound.
    void DrawVertices(const Vertices& vertices);
};

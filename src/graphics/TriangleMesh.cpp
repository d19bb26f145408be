/*
 * Keeps one vertex array and buffer sized for a single triangle, created once in the constructor
 * and overwritten in place by each draw.
 */
#include "graphics/TriangleMesh.h"

#include "graphics/DynamicBuffers.h"
#include "graphics/GL.h"
#include "graphics/Renderer.h"

static_assert(sizeof(TriangleMesh::Vertices) == 96, "three vertices of eight floats");

TriangleMesh::TriangleMesh() {
    CreateDynamicBuffer(vertexArray, vertexBuffer, sizeof(Vertices));
    DeclareVertexLayout(sizeof(Vertex));
    UnbindDynamicBuffer();
    vertexCount = 3;
}

TriangleMesh::~TriangleMesh() {
    // A later mesh at this address must not pass for the bound one.
    if (Renderer::getCurrentMesh() == this)
        Renderer::setCurrentMesh(nullptr);
    DeleteDynamicBuffer(vertexArray, vertexBuffer);
}

void TriangleMesh::DrawVertices(const Vertices& vertices) {
    // BufferSubData writes to whichever buffer is bound to GL_ARRAY_BUFFER, so the bind has to
    // come first.
    Bind();
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, sizeof(Vertices), vertices.data());
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
}

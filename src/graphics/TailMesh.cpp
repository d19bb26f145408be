/*
 * Allocates a dynamic vertex buffer sized for a fixed number of tail segments and declares how its
 * vertices are laid out.
 */
#include "graphics/TailMesh.h"

#include "graphics/DynamicBuffers.h"

TailMesh::TailMesh(int segments_, int floatsPerVertex_)
    : segments(segments_), floatsPerVertex(floatsPerVertex_) {
    const int stride = floatsPerVertex * static_cast<int>(sizeof(float));
    // Six vertices a segment: 10 segments of 8 floats take 10 * 32 * 6 = 1920 bytes.
    CreateDynamicBuffer(vertexArray, vertexBuffer, segments * stride * 6);
    DeclareVertexLayout(stride);
    UnbindDynamicBuffer();
}

TailMesh::~TailMesh() {
    DeleteDynamicBuffer(vertexArray, vertexBuffer);
}

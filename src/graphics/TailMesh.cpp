#include "graphics/TailMesh.h"

#include "graphics/DynamicBuffers.h"
#include "graphics/GL.h"

TailMesh::TailMesh(int segments_, int floatsPerVertex_)
    : segments(segments_), floatsPerVertex(floatsPerVertex_) {
    const int stride = floatsPerVertex * static_cast<int>(sizeof(float));
    CreateDynamicBuffer(vertexArray, vertexBuffer, segments * stride * 6);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(8));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(24));
    UnbindDynamicBuffer();
}

TailMesh::~TailMesh() {
    DeleteDynamicBuffer(vertexArray, vertexBuffer);
}

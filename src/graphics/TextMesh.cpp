/*
 * Sets up a small dynamic buffer with a single four-float attribute for drawing glyph quads.
 */
#include "graphics/TextMesh.h"

#include "graphics/DynamicBuffers.h"
#include "graphics/GL.h"

TextMesh::TextMesh() {
    // Six vertices of four 4-byte floats: 6 * 16 = 96 bytes.
    CreateDynamicBuffer(vertexArray, vertexBuffer, 96);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
    UnbindDynamicBuffer();
}

TextMesh::~TextMesh() {
    DeleteDynamicBuffer(vertexArray, vertexBuffer);
}

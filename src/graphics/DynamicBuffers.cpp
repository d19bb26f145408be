/*
 * Makes, unbinds and deletes a vertex array and buffer pair; creation leaves both bound, so
 * attribute pointers set before UnbindDynamicBuffer are recorded in that vertex array.
 */
#include "graphics/DynamicBuffers.h"

#include "graphics/GL.h"
#include "graphics/Renderer.h"

void CreateDynamicBuffer(unsigned& vertexArray, unsigned& buffer, int bytes) {
    gl.GenVertexArrays(1, &vertexArray);
    gl.GenBuffers(1, &buffer);
    gl.BindVertexArray(vertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.BufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
}

void UnbindDynamicBuffer() {
    gl.BindVertexArray(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    Renderer::setCurrentMesh(nullptr);
}

void DeleteDynamicBuffer(unsigned& vertexArray, unsigned& buffer) {
    // Null after ClearGLFunctions, when a call through it would crash; both names are zeroed
    // either way.
    if (gl.DeleteVertexArrays) {
        gl.DeleteVertexArrays(1, &vertexArray);
        gl.DeleteBuffers(1, &buffer);
    }
    vertexArray = 0;
    buffer = 0;
}

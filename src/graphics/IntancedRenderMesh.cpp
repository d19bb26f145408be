/*
 * Extends the quad with per-instance attributes kept in the same vertex array, so one bind sets up
 * both. The quad must therefore exist before the buffers are declared, and the destructor frees
 * just the three instance buffers, leaving the rest to the base class.
 */
#include "graphics/IntancedRenderMesh.h"

#include "graphics/GL.h"
#include "graphics/Renderer.h"

IntancedRenderMesh::IntancedRenderMesh() : Quad(0.5f, kOpaqueWhite) {
    CreateInstanceBuffers();
}

IntancedRenderMesh::~IntancedRenderMesh() {
    if (gl.DeleteBuffers) {
        const unsigned buffers[] = {instanceBufferA, instanceBufferC, instanceBufferB};
        gl.DeleteBuffers(3, buffers);
    }
}

void IntancedRenderMesh::CreateInstanceBuffers() {
    // A core profile refuses attribute declarations without a vertex array: they go into the quad's.
    gl.BindVertexArray(vertexArray);
    const auto declare = [](unsigned& buffer, GLuint location, GLint floats) {
        gl.GenBuffers(1, &buffer);
        gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
        // Reserves room for a single instance, 16 bytes for four floats, without filling it.
        gl.BufferData(GL_ARRAY_BUFFER, floats * static_cast<GLsizeiptr>(sizeof(float)), nullptr,
                      GL_DYNAMIC_DRAW);
        gl.EnableVertexAttribArray(location);
        gl.VertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, floats * sizeof(float), nullptr);
        gl.VertexAttribDivisor(location, 1);
    };
    declare(instanceBufferA, 3, 4);
    declare(instanceBufferB, 4, 1);
    declare(instanceBufferC, 5, 4);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindVertexArray(0);
    // Vertex array 0 is bound now, so a remembered mesh would make Mesh::Bind skip its work.
    Renderer::setCurrentMesh(nullptr);
}

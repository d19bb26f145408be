/*
 * Builds triangle meshes on the CPU and draws them from OpenGL buffers. StartBuildingMesh, the
 * AddTriangle calls and Upload run in that order and pass the vertices through one buffer shared
 * by every mesh, so one mesh is built at a time. Bind has to come before Draw, and it uses the
 * renderer's record of the current mesh to skip repeated binds.
 */
#include "graphics/Mesh.h"

#include "foundation/Log.h"
#include "graphics/GL.h"
#include "graphics/Renderer.h"
#include "graphics/UseCount.h"

namespace {

std::vector<float>& scratch() {
    static std::vector<float> floats;
    return floats;
}

} // namespace

Mesh::Mesh(unsigned mode) : drawMode(mode) {}

Mesh::~Mesh() {
    Free();
}

// Goes on only when ReleaseLastUse reports true, so OpenGL objects still in use elsewhere stay
// alive.
void Mesh::Free() {
    if (!ReleaseLastUse(useCount))
        return;
    GetLogStream() << "Mesh::Free: Freeing OGL mesh: \"" << name << "\"" << std::endl;
    // A stale record would make Bind skip its work if a new mesh landed at this address.
    if (Renderer::getCurrentMesh() == this)
        Renderer::setCurrentMesh(nullptr);
    // The context may already be gone at exit; its objects went with it.
    if (gl.DeleteVertexArrays) {
        gl.DeleteVertexArrays(1, &vertexArray);
        gl.DeleteBuffers(1, &vertexBuffer);
    }
    vertexArray = 0;
    vertexBuffer = 0;
    vertexCount = 0;
}

void Mesh::StartBuildingMesh() {
    Free();
    useCount = std::make_shared<unsigned>(1);
    if (!scratch().empty()) {
        GetLogStream() << "WARNING Mesh::StartBuildingMesh: Starting a mesh before finishing other, clearing "
                          "data of the previous mesh"
                       << std::endl;
        scratch().clear();
    }
}

void Mesh::AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    for (const Vertex* vertex : {&a, &b, &c}) {
        scratch().push_back(vertex->x);
        scratch().push_back(vertex->y);
        AddColor(vertex->color);
        scratch().push_back(vertex->u);
        scratch().push_back(vertex->v);
    }
}

void Mesh::AddColor(std::uint32_t color) {
    // Scales a byte from 0..255 to 0..1: 0x80 gives 128 / 255, about 0.502.
    const auto channel = [color](int byte) {
        return static_cast<float>((color >> (8 * byte)) & 0xFFu) / 255.0f;
    };
    scratch().push_back(channel(3));
    scratch().push_back(channel(1));
    scratch().push_back(channel(2));
    scratch().push_back(channel(0));
}

const std::vector<float>& Mesh::getScratch() {
    return scratch();
}

void Mesh::Upload() {
    std::vector<float>& floats = scratch();
    constexpr int stride = kFloatsPerVertex * sizeof(float);
    gl.GenBuffers(1, &vertexBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floats.size() * sizeof(float)), floats.data(),
                  GL_STATIC_DRAW);
    gl.GenVertexArrays(1, &vertexArray);
    gl.BindVertexArray(vertexArray);
    // VertexAttribPointer records the buffer bound at this moment, so both the buffer and the
    // vertex array must be bound here.
    DeclareVertexLayout(stride);
    gl.BindVertexArray(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    // Whatever the renderer had bound is unbound now.
    Renderer::setCurrentMesh(nullptr);
    // A quad's 48 floats are 192 bytes, and a 32-byte stride makes that 6 vertices.
    vertexCount = static_cast<int>(floats.size() * sizeof(float) / stride);
    floats.clear();
}

// The position takes 8 bytes and the four colour floats the next 16, so the texture coordinates
// start at 24.
void Mesh::DeclareVertexLayout(int stride) {
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(8));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(24));
}

void Mesh::Bind() {
    // Code that changes the vertex array binding elsewhere must reset the current mesh, or this
    // test would skip a bind that is needed.
    if (Renderer::getCurrentMesh() == this)
        return;
    gl.BindVertexArray(vertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    Renderer::setCurrentMesh(this);
}

void Mesh::Draw() const {
    gl.DrawArrays(drawMode, 0, vertexCount);
}

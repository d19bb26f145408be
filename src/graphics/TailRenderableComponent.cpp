/*
 * Feeds the owner's world position to a tail on each logic update and streams the tail's triangles
 * to OpenGL on each draw. Drawing binds the tail mesh directly, past the renderer's own record of
 * the current mesh, so it has to put the blend mode and the mesh bindings back afterwards. The
 * vertex list is shared with other tails and must be empty again when Draw returns.
 */
#include "graphics/TailRenderableComponent.h"

#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/GL.h"
#include "graphics/Renderer.h"
#include "graphics/TailMesh.h"
#include "graphics/Texture.h"
#include "objects/TransformComponent.h"

#include <algorithm>

TailRenderableComponent::TailRenderableComponent() : RenderableComponent("TailRenderableComponent") {}

std::shared_ptr<IClonable> TailRenderableComponent::Clone() const {
    return CloneOf(*this);
}

void TailRenderableComponent::Load(const Json::Value& value) {
    RenderableComponent::Load(value["RenderableComponent"]);
    tail.Load(value["TailObject"]);
    // A record without the flag keeps the current value.
    render_with_blur = value.get("render_with_blur", render_with_blur).asBool();
}

Json::Value TailRenderableComponent::Save() const {
    Json::Value value(Json::objectValue);
    value["RenderableComponent"] = RenderableComponent::Save();
    value["TailObject"] = tail.Save();
    return value;
}

void TailRenderableComponent::Update(const LogicUpdateEvent& event) {
    const std::shared_ptr<TransformComponent> transform = transformComponent.lock();
    if (!transform)
        return;
    // The head moves first, since the update samples the step between the previous head and this
    // one.
    tail.SetHeadPosition(transform->getWorldTransform().translation);
    tail.Update(event.dt);
}

void TailRenderableComponent::Draw(const Matrix3& view) {
    std::vector<float>& vertices = TailObject::getVertices();
    const std::shared_ptr<TailMesh> tailMesh = std::dynamic_pointer_cast<TailMesh>(mesh.lock());
    if (!tailMesh) {
        // Anything left in the list would be uploaded ahead of the next tail's own vertices,
        // because uploads start at its beginning.
        vertices.clear();
        return;
    }
    const int triangles = tail.BuildVertices();
    // Zero triangles means nothing was appended, so the list needs no clearing here.
    if (triangles == 0)
        return;
    Renderer::setProgram(program.lock());
    Renderer::setUniform(Renderer::ObjColor, color.value);
    Renderer::setTexture(texture.lock());
    Renderer::setUniform(Renderer::ObjMtx, view);
    const std::uint8_t previousBlendMode = Renderer::getCurrentBlendMode();
    Renderer::setBlendMode(blendMode);
    Renderer::setUniform(Renderer::HasTexture, render_with_blur ? 1 : 0);

    gl.BindVertexArray(tailMesh->getVertexArray());
    gl.BindBuffer(GL_ARRAY_BUFFER, tailMesh->getVertexBuffer());
    // Counted in triangles, two per segment. It must be above zero, or the loop below would not
    // advance.
    const int capacity = tailMesh->getSegments() * 2;
    // A mesh of 100 segments holds 200 triangles, so a tail of 450 goes out as 200, 200 and 50.
    // Each chunk overwrites the buffer from its start; OpenGL executes commands in order, so the
    // draw already issued still uses the earlier data.
    for (int drawn = 0; drawn < triangles;) {
        const int chunk = std::min(triangles - drawn, capacity);
        gl.BufferSubData(GL_ARRAY_BUFFER, 0,
                         static_cast<GLsizeiptr>(chunk) * TailObject::kFloatsPerTriangle * sizeof(float),
                         vertices.data() + static_cast<std::size_t>(drawn) * TailObject::kFloatsPerTriangle);
        gl.DrawArrays(GL_TRIANGLES, 0, chunk * 3);
        drawn += chunk;
    }

    Renderer::setBlendMode(previousBlendMode);
    vertices.clear();
    // What the renderer believes bound must be bound again for the next draw.
    if (Mesh* current = Renderer::getCurrentMesh()) {
        gl.BindVertexArray(current->getVertexArray());
        gl.BindBuffer(GL_ARRAY_BUFFER, current->getVertexBuffer());
    }
}

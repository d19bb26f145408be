#include "graphics/SpriteLayer.h"

#include "engine/Engine.h"
#include "foundation/Log.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/Camera.h"
#include "graphics/GL.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderableComponent.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "objects/Entity.h"

#include <algorithm>
#include <cstdint>

namespace {

// The driver's work for one draw pushes the next renderable out of the caches, so the walk would
// wait on memory at every step; fetching it one draw ahead (the shared count in front of it, too)
// hides that wait.
void Prefetch(const RenderableComponent* renderable) {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(renderable);
    for (std::uintptr_t line = at - 2 * sizeof(void*); line < at + sizeof(RenderableComponent); line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

} // namespace

void SpriteLayer::Load(const Json::Value& record) {
    name = record["name"].asString();
    camera_name = record["camera_name"].asString();
    visible = record["visible"].asBool();
    use_viewport = record["use_viewport"].asBool();
    clear_bg = record["clear_bg"].asBool();
    z_order = record["z_order"].asInt();
    pickable = record.get("pickable", pickable).asBool();
    clear_color.Load(record["clear_color"]);
}

Json::Value SpriteLayer::Save() const {
    Json::Value record(Json::objectValue);
    record["name"] = name;
    record["visible"] = visible;
    record["z_order"] = z_order;
    // Without a bound camera the name it looks for.
    const std::shared_ptr<Camera> bound = camera.lock();
    record["camera_name"] = bound ? bound->getName() : camera_name;
    record["clear_bg"] = clear_bg;
    record["clear_color"] = clear_color.Save();
    record["use_viewport"] = use_viewport;
    return record;
}

void SpriteLayer::Print(std::ostream& os) const {
    os << "Components of the SpriteLayer \"" << name << "\": " << std::endl;
    for (const std::shared_ptr<RenderableComponent>& renderable : renderables) {
        os << '\t';
        renderable->Print(os);
        os << std::endl;
    }
}

bool SpriteLayer::RenderOrderLess(const std::shared_ptr<RenderableComponent>& a,
                                  const std::shared_ptr<RenderableComponent>& b) {
    if (a->z_order.value != b->z_order.value)
        return a->z_order.value < b->z_order.value;
    const std::shared_ptr<Texture> ta = a->getTexture();
    const std::shared_ptr<Texture> tb = b->getTexture();
    if (!ta || !tb)
        return !ta && tb;
    return ta->GetName() < tb->GetName();
}

void SpriteLayer::SortIfNeeded() {
    if (!needsSort)
        return;
    std::sort(renderables.begin(), renderables.end(), &SpriteLayer::RenderOrderLess);
    needsSort = false;
}

void SpriteLayer::Add(const std::shared_ptr<RenderableComponent>& renderable) {
    const auto at =
        std::lower_bound(renderables.begin(), renderables.end(), renderable, &SpriteLayer::RenderOrderLess);
    renderables.insert(at, renderable);
}

void SpriteLayer::Remove(const std::shared_ptr<RenderableComponent>& renderable) {
    SortIfNeeded();
    const int z = renderable->z_order.value;
    auto found = std::lower_bound(renderables.begin(), renderables.end(), z,
                                  [](const std::shared_ptr<RenderableComponent>& element, int order) {
                                      return element->z_order.value < order;
                                  });
    found = std::find(found, renderables.end(), renderable);
    // A z order written directly, without a resort, puts the renderable elsewhere: look everywhere.
    if (found == renderables.end())
        found = std::find(renderables.begin(), renderables.end(), renderable);
    if (found == renderables.end()) {
        GetLogStream() << "WARNING SpriteLayer::Remove: Unable to remove a component." << std::endl;
        return;
    }
    renderables.erase(found);
}

std::size_t SpriteLayer::PickObjects(const Vector2& point, std::vector<std::shared_ptr<Entity>>& out) {
    if (!pickable)
        return out.size();
    for (auto it = renderables.rbegin(); it != renderables.rend(); ++it) {
        const std::shared_ptr<RenderableComponent>& renderable = *it;
        if (renderable->pickable && renderable->IsPointInside(point))
            if (std::shared_ptr<Entity> owner = renderable->getOwner())
                out.push_back(std::move(owner));
    }
    return out.size();
}

std::shared_ptr<Camera> SpriteLayer::getCamera() {
    std::shared_ptr<Camera> held = camera.lock();
    if (!held && !camera_name.empty()) {
        if (GraphicsSystem* graphics = Engine::find<GraphicsSystem>()) {
            held = graphics->getCamera(camera_name);
            camera = held;
        }
    }
    return held;
}

void SpriteLayer::setCamera(const std::shared_ptr<Camera>& value) {
    camera = value;
}

void SpriteLayer::Render(const LogicUpdateEvent& event) {
    SortIfNeeded();
    if (!visible)
        return;
    const std::shared_ptr<Camera> held = getCamera();
    if (use_viewport && held)
        held->viewport.Apply();
    if (clear_bg) {
        Renderer::setClearColor(clear_color);
        Renderer::ClearTarget();
    }
    DrawRenderables(event);
}

void SpriteLayer::DrawRenderables(const LogicUpdateEvent& event) {
    const std::shared_ptr<Camera> held = getCamera();
    const Matrix3 view = held ? held->getViewMatrix() : Matrix3{};
    drawnLastRender = 0;
    // By index: an update (an animation's end callback) may add renderables to this very list or
    // remove some from it.
    for (std::size_t i = 0; i < renderables.size();) {
        // Held for the step: an update may also remove it.
        const std::shared_ptr<RenderableComponent> renderable = renderables[i];
        if (i + 1 < renderables.size())
            Prefetch(renderables[i + 1].get());
        if (renderable->isActive())
            renderable->Update(event);
        if (renderable->visible.value) {
            renderable->Draw(view);
            ++drawnLastRender;
        }
        if (i < renderables.size() && renderables[i] == renderable) {
            ++i;
            continue;
        }
        // The list moved under it: go on after it wherever it is now, or, when it left the list,
        // with what took its place.
        const auto now = std::find(renderables.begin(), renderables.end(), renderable);
        if (now != renderables.end())
            i = static_cast<std::size_t>(now - renderables.begin()) + 1;
    }
}

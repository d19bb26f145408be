#pragma once
// A named list of renderables drawn together through one camera, kept in draw order: by z order,
// then untextured before textured, then by texture name, so that neighbours share their texture.
#include "foundation/Color.h"
#include "foundation/Persistence.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

class Camera;
class Entity;
class LogicUpdateEvent;
class RenderableComponent;
class Vector2;

class SpriteLayer : public IPersistable, public IPrintable {
public:
    SpriteLayer() = default;
    ~SpriteLayer() override = default;

    // A missing "visible", "use_viewport" or "clear_bg" reads false; a missing "pickable" keeps it.
    void Load(const Json::Value& record) override;
    Json::Value Save() const override;
    // Sorts when needed; a visible layer then updates and draws its renderables in order.
    virtual void Render(const LogicUpdateEvent& event);
    void Print(std::ostream& os) const override;

    // True when a draws before b.
    static bool RenderOrderLess(const std::shared_ptr<RenderableComponent>& a,
                                const std::shared_ptr<RenderableComponent>& b);
    // At the sorted place, before the renderables equal to it.
    void Add(const std::shared_ptr<RenderableComponent>& renderable);
    // Keeps the order of the others; warns when the renderable is not in the list.
    void Remove(const std::shared_ptr<RenderableComponent>& renderable);
    // Appends the owners of the pickable renderables under the point, topmost first; returns the
    // size of out.
    std::size_t PickObjects(const Vector2& point, std::vector<std::shared_ptr<Entity>>& out);

    // Found by camera_name when the held one is gone.
    std::shared_ptr<Camera> getCamera();
    void setCamera(const std::shared_ptr<Camera>& camera);

    const std::string& getName() const { return name; }
    const std::vector<std::shared_ptr<RenderableComponent>>& getRenderables() const { return renderables; }
    void setSelf(const std::shared_ptr<SpriteLayer>& layer) { self = layer; }
    std::shared_ptr<SpriteLayer> getSelf() const { return self.lock(); }
    // Sorts now when the order changed.
    void SortIfNeeded();

    std::string name;
    std::string camera_name;
    bool pickable = true;
    bool visible = true;
    int z_order = 0;
    bool use_viewport = true;
    // Set by a renderable whose z order changed; the next draw or removal sorts first.
    bool needsSort = false;
    bool clear_bg = false;
    Color clear_color{255, 255, 255, 255};

protected:
    void DrawRenderables(const LogicUpdateEvent& event);
    // Renderables that the last DrawRenderables asked to draw.
    std::size_t drawnLastRender = 0;

private:
    std::weak_ptr<Camera> camera;
    std::vector<std::shared_ptr<RenderableComponent>> renderables;
    std::weak_ptr<SpriteLayer> self;
};

#pragma once
// Draws a tail behind its owner with its own program, texture, colour and blend mode. The tail
// follows the owner's world position while the layer updates it; its points are world positions,
// so the renderable's offset transform does not apply.
#include "graphics/RenderableComponent.h"
#include "graphics/TailObject.h"

#include <memory>

class TailRenderableComponent : public RenderableComponent {
public:
    TailRenderableComponent();
    TailRenderableComponent(const TailRenderableComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    void Load(const Json::Value& value) override;
    // "RenderableComponent" and "TailObject".
    Json::Value Save() const override;
    // The head goes to the owner's position, then the points age; no owner transform, no points.
    void Update(const LogicUpdateEvent& event) override;
    // Streams the strip through the tail mesh in chunks of its capacity; nothing without one.
    void Draw(const Matrix3& view) override;

    TailObject tail;
    // Sent as "has_texture": the tail program then softens the strip's edges.
    bool render_with_blur = false;
};

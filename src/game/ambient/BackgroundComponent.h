#pragma once
// The renderable of background pictures: on a mesh wider than the unit quad the picture repeats
// horizontally; after each draw the texture is back to clamping.
#include "graphics/RenderableComponent.h"

#include <memory>

class BackgroundComponent : public RenderableComponent {
public:
    BackgroundComponent() : RenderableComponent("BackgroundComponent") {}
    BackgroundComponent(const BackgroundComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // Repeat on any mesh but "Quad", and the whole picture: no animation cell.
    void SetTextureTransform() override;
    void PostDraw() override;
};

/*
 * Records the renderable's own offset scale once and then swaps texture and scale together between
 * two looks. Initialize has to run first, since it computes both scales; is_highlighted then keeps
 * repeated calls from doing the work again.
 */
#include "game/ui/ButtonComponent.h"

#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"

namespace {

constexpr float kHighlightGrowth = 1.1f;

} // namespace

ButtonComponent::ButtonComponent() : Component("ButtonComponent") {}

std::shared_ptr<IClonable> ButtonComponent::Clone() const {
    return CloneOf(*this);
}

void ButtonComponent::Load(const Json::Value& value) {
    belonging_menu = value["belonging_menu"].asString();
    name = value["name"].asString();
    highlight_texture = value["highlight_texture"].asString();
    unhighlight_texture = value["unhighlight_texture"].asString();
}

void ButtonComponent::Initialize() {
    const std::shared_ptr<RenderableComponent> renderable = GetOwnerComponent<RenderableComponent>();
    if (!renderable)
        return;
    renderable->SetTexture(unhighlight_texture);
    // Both sizes come from this one reading, so repeated switching does not add up: 2 goes to 2.2
    // and back to 2.
    normal_scale = renderable->getOffsetTransform().scale;
    highlighted_scale = normal_scale * kHighlightGrowth;
}

void ButtonComponent::Highlight() {
    if (is_highlighted || !GetOwnerComponent<RenderableComponent>())
        return;
    ShowLook(highlighted_scale, highlight_texture);
    is_highlighted = true;
}

void ButtonComponent::Unhighlight() {
    if (!is_highlighted || !GetOwnerComponent<RenderableComponent>())
        return;
    ShowLook(normal_scale, unhighlight_texture);
    is_highlighted = false;
}

bool ButtonComponent::IsSelectable() const {
    const std::shared_ptr<RenderableComponent> renderable = GetOwnerComponent<RenderableComponent>();
    return renderable && renderable->pickable;
}

// Needs a renderable, which both callers test for beforehand. The offset is read whole and written
// back with only its scale changed, so its other parts stay as they were.
void ButtonComponent::ShowLook(const Vector2& scale, const std::string& texture) {
    const std::shared_ptr<RenderableComponent> renderable = GetOwnerComponent<RenderableComponent>();
    Transform offset = renderable->getOffsetTransform();
    offset.scale = scale;
    renderable->setOffsetTransform(offset);
    renderable->SetTexture(texture);
}

#include "game/ui/MouseComponent.h"

#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"

MouseComponent::MouseComponent() : Component("MouseComponent") {}

std::shared_ptr<IClonable> MouseComponent::Clone() const {
    return CloneOf(*this);
}

void MouseComponent::Load(const Json::Value& value) {
    if (value.isMember("mouse_show_cd"))
        hideCountdown.Load(value["mouse_show_cd"]);
}

void MouseComponent::SetVisible(bool value, bool force) {
    if (locked && !force)
        return;
    if (value && hideCountdown.ready)
        return;
    if (value == visible)
        return;
    visible = value;
    if (const auto renderable = GetOwnerComponent<RenderableComponent>())
        renderable->setVisible(value);
}

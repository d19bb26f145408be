#include "game/ui/SoundBarLogicComponent.h"

#include "app/Input.h"
#include "engine/Engine.h"
#include "foundation/events/ListenerHandler.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "graphics/RenderablePoint.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"
#include "sound/SoundSystem.h"

#include <cmath>
#include <optional>

SoundBarLogicComponent::SoundBarLogicComponent() : Component("SoundBarLogicComponent") {}

std::shared_ptr<IClonable> SoundBarLogicComponent::Clone() const {
    return CloneOf(*this);
}

void SoundBarLogicComponent::Initialize() {
    const std::shared_ptr<Entity> owner = getOwner();
    if (!owner)
        return;
    owner->getEventListener().Subscribe<SoundBarLogicComponent, const LogicUpdateEvent>(
        this, &SoundBarLogicComponent::OnLogicUpdate);
    const auto bar = GetOwnerComponent<LifeBarRenderableComponent>();
    SoundSystem* sound = Engine::find<SoundSystem>();
    if (bar && sound)
        bar->SetPercentage(sound->getMasterVolume());
}

void SoundBarLogicComponent::OnLogicUpdate(const LogicUpdateEvent&) {
    if (KeyStates().mouse.current.empty() || KeyStates().mouse.current[0] == kKeyUp)
        return;
    const auto bar = GetOwnerComponent<LifeBarRenderableComponent>();
    const auto transform = GetOwnerComponent<TransformComponent>();
    if (!bar || !transform)
        return;
    const Vector2 cursor = GetCursorPosition();
    if (!bar->IsPointInside(cursor))
        return;
    // The cursor in the bar's own frame, as the inside test sees it: the bar's centre is 0 and
    // its width is its world scale, whatever the camera and the parents do.
    const std::optional<Vector2> local = PointInOwnerFrame(*bar, cursor);
    const float width = transform->getWorldTransform().scale.x;
    if (!local)
        return;
    const float value = 0.5f + local->x / width;
    // A bar of no width or a camera of no zoom has no place along it.
    if (!std::isfinite(value))
        return;
    if (SoundSystem* sound = Engine::find<SoundSystem>())
        sound->SetMasterVolume(value);
    bar->SetPercentage(value);
}

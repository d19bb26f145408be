/*
 * Turns an arrow's first accepted contact into an explosion and removes the arrow when its light
 * has faded. OnCollisionStarted does the burst in one go and sets hit; from then on UpdateFlight
 * advances the light bound in SetUp and destroys the owner when it reports the end. The blast
 * object, the event and the gamepad shake share one centre, read before the arrow is stopped.
 */
#include "game/player/ExplosiveArrowComponent.h"

#include "app/Input.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "game/player/ExplosionEvents.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionEvent.h"
#include "sound/SoundComponent.h"

#include <algorithm>
#include <cmath>

namespace {

// The shake fades out over half the virtual screen's width of height difference.
constexpr float kShakeRange = 640.0f;
constexpr float kShakeSeconds = 0.15f;
// The largest value a 16-bit motor speed can hold, so the cast in ShakeGamepad cannot overflow.
constexpr float kFullShake = 65535.0f;

} // namespace

ExplosiveArrowComponent::ExplosiveArrowComponent() : ArrowLogicComponent("ExplosiveArrowComponent") {}

void ExplosiveArrowComponent::Load(const Json::Value& value) {
    ArrowLogicComponent::Load(value);
    // The key is spelled "radio", in Save too; a missing one gives a radius of 0.
    explosionRadius = value.get("radio", 0.0).asFloat();
    light.Load(value);
}

Json::Value ExplosiveArrowComponent::Save() const {
    Json::Value value = ArrowLogicComponent::Save();
    value["radio"] = static_cast<double>(explosionRadius);
    return value;
}

void ExplosiveArrowComponent::SetUp() {
    // The light's fade removes the arrow, not its trail.
    tailEndsArrow = false;
    ArrowLogicComponent::SetUp();
    light.Bind(getOwner(), "ExplosiveArrowComponent::SetUp");
}

void ExplosiveArrowComponent::UpdateFlight(const LogicUpdateEvent& event) {
    ArrowLogicComponent::UpdateFlight(event);
    // The light must not run before the burst, or its curves could be over while the arrow is
    // still flying.
    if (!hit)
        return;
    if (light.Advance(event.dt))
        if (const std::shared_ptr<Entity> owner = getOwner())
            owner->Destroy();
}

bool ExplosiveArrowComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    // A contact without another entity skips both filters and bursts the arrow. The hero is passed
    // through, and so are ghosts, except those whose name contains "enemy".
    if (event.other) {
        if (event.IsOtherNamed("red_davide"))
            return false;
        if (event.IsOtherGhost() && !event.OtherNameContains("enemy"))
            return false;
    }
    const auto transform = GetOwnerComponent<TransformComponent>();
    const Vector2 at = transform ? transform->transform.get().translation : Vector2();
    const std::shared_ptr<Entity> blast = Factory::CreateArchetypeAt("arrow_explosion", at);
    if (const auto sounds = blast ? blast->GetComponent<SoundComponent>() : nullptr)
        sounds->Play("ExplosiveArrow");
    ShowExplosionLight();
    StopArrow();
    hit = true;
    ArrowExplosionEvent explosion(explosionRadius, at);
    kesh::EventDispatcher::getInstance().SendEvent(explosion);
    ShakeGamepad(at);
    return true;
}

void ExplosiveArrowComponent::ShowExplosionLight() {
    light.Show(getOwner());
}

void ExplosiveArrowComponent::ShakeGamepad(const Vector2& blast) const {
    const std::shared_ptr<Entity> hero = Factory::FindObject("red_davide");
    const auto placement = hero ? hero->GetComponent<TransformComponent>() : nullptr;
    if (!placement)
        return;
    // Only the height difference counts, capped at the range so that the strength never goes below
    // 0. At 160 units it is 65535 * (1 - 0.25), cut to 49151 for both motors; from 640 on it is 0.
    const float d = std::min(std::fabs(placement->transform.get().translation.y - blast.y), kShakeRange);
    const float strength = d < 0.00001f ? kFullShake : kFullShake * (1.0f - d / kShakeRange);
    const auto speed = static_cast<std::uint16_t>(strength);
    SetGamepadVibration(kShakeSeconds, speed, speed);
}

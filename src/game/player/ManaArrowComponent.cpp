/*
 * Adds a mana blast to the plain arrow's flight and hits. A contact that counts shows the light,
 * sends a ManaExplosionEvent and spawns the burst, the last two at the arrow's own position. From
 * then on the light decides the arrow's end: UpdateFlight steps it once the body has stopped and
 * destroys the owner when it is done.
 */
#include "game/player/ManaArrowComponent.h"

#include "foundation/events/EventDispatcher.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "game/player/ExplosionEvents.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"
#include "sound/SoundComponent.h"

ManaArrowComponent::ManaArrowComponent() : ArrowLogicComponent("ManaArrowComponent") {}

void ManaArrowComponent::Load(const Json::Value& value) {
    ArrowLogicComponent::Load(value);
    // Data without the key sets the range to 0, not to the 200 the field starts with.
    manaExplosionRange = value.get("mana_explosion_range", 0.0).asFloat();
    light.Load(value);
}

Json::Value ManaArrowComponent::Save() const {
    Json::Value value = ArrowLogicComponent::Save();
    value["mana_explosion_range"] = static_cast<double>(manaExplosionRange);
    return value;
}

void ManaArrowComponent::SetUp() {
    // The light's fade removes the arrow, not its trail.
    tailEndsArrow = false;
    ArrowLogicComponent::SetUp();
    light.Bind(getOwner(), "ManaArrowComponent::SetUp");
}

void ManaArrowComponent::UpdateFlight(const LogicUpdateEvent& event) {
    ArrowLogicComponent::UpdateFlight(event);
    // The light waits for the contact that stops the arrow; a wall crawler's does not.
    const auto body = GetOwnerComponent<PhysicsComponent>();
    // An arrow without a body leaves here too, so its light is never stepped.
    if (!body || body->isActive())
        return;
    if (light.Advance(event.dt))
        if (const std::shared_ptr<Entity> owner = getOwner())
            owner->Destroy();
}

bool ManaArrowComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    bool handled = ArrowLogicComponent::OnCollisionStarted(event);
    // A contact the base did not handle still blasts when the other object is a "wall_enemy", and
    // is then reported as handled. Any other unhandled contact ends here with no blast.
    if (!handled) {
        if (!event.IsOtherNamed("wall_enemy"))
            return false;
        handled = true;
    }
    ShowExplosionLight();
    const auto transform = GetOwnerComponent<TransformComponent>();
    const Vector2 at = transform ? transform->transform.get().translation : Vector2();
    ManaExplosionEvent explosion(manaExplosionRange, at);
    kesh::EventDispatcher::getInstance().SendEvent(explosion);
    Factory::CreateArchetypeAt("arrow_mana_explosion", at);
    if (const auto sounds = GetOwnerComponent<SoundComponent>())
        sounds->Play("manaExplosion");
    return handled;
}

void ManaArrowComponent::ShowExplosionLight() {
    light.Show(getOwner());
}

/*
 * Closes a gate behind the player by toggling one collider flag. Initialize subscribes to the
 * owner's collision-start event and makes the gate a ghost; contact with the player then sets the
 * idle state, clears the flag and destroys the owner. The gate is resolved from the editable
 * reference at both toggles, so no pointer to it is kept.
 */
#include "game/level/LevelStartComponent.h"

#include "foundation/events/ListenerHandler.h"
#include "game/player/PlayerControlComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"

LevelStartComponent::LevelStartComponent() : Component("LevelStartComponent") {}

std::shared_ptr<IClonable> LevelStartComponent::Clone() const {
    return CloneOf(*this);
}

bool LevelStartComponent::ReadEditable(const Json::Value& object) {
    return collidableObject.ReadEditable(object);
}

void LevelStartComponent::WriteEditable(Json::Value& object) const {
    collidableObject.WriteEditable(object);
}

void LevelStartComponent::Initialize() {
    getOwner()->getEventListener().AddHandler<LevelStartComponent, const CollisionStartedEvent>(
        this, &LevelStartComponent::OnCollisionStarted);
    SetGhost(true);
}

void LevelStartComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    if (!event.IsOtherNamed("red_davide"))
        return;
    // A player entity without the control component skips only this step; the gate still closes.
    if (const auto player = event.other->GetComponent<PlayerControlComponent>())
        player->ChangeState("Idle");
    SetGhost(false);
    if (const std::shared_ptr<Entity> owner = getOwner())
        owner->Destroy();
}

void LevelStartComponent::SetGhost(bool ghost) const {
    const std::shared_ptr<Entity> gate = collidableObject.get().getEntity();
    if (const auto collider = gate ? gate->GetComponent<CollisionComponent>() : nullptr)
        collider->ghost.value = ghost;
}

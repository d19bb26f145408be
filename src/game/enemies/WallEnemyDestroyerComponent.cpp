/*
 * Listens for contacts that start on its owner and destroys the other entity when it is a crawler.
 * It adds no states of its own, so all its work happens in the collision handler.
 */
#include "game/enemies/WallEnemyDestroyerComponent.h"

#include "foundation/events/ListenerHandler.h"
#include "objects/Entity.h"
#include "physics/CollisionEvent.h"

WallEnemyDestroyerComponent::WallEnemyDestroyerComponent()
    : StateMachineComponent("WallEnemyDestroyerComponent") {}

void WallEnemyDestroyerComponent::Initialize() {
    getOwner()->getEventListener().AddHandler<WallEnemyDestroyerComponent, const CollisionStartedEvent>(
        this, &WallEnemyDestroyerComponent::OnCollisionStarted);
}

void WallEnemyDestroyerComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    // Exactly the crawlers' name: other objects that only begin so stay.
    if (event.IsOtherNamed("wall_enemy"))
        event.other->Destroy(false);
}

/*
 * Hides the owner's renderable at start, then destroys the owner when the entity named
 * "red_davide" touches it; other contacts change nothing.
 */
#include "game/level/DestructibleComponent.h"

#include "foundation/events/ListenerHandler.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "physics/CollisionEvent.h"

void DestructibleComponent::Initialize() {
    getOwner()->getEventListener().AddHandler<DestructibleComponent, const CollisionStartedEvent>(
        this, &DestructibleComponent::OnCollisionStarted);
    // An owner without a RenderableComponent is accepted and still reacts to contact.
    if (const auto renderable = GetOwnerComponent<RenderableComponent>())
        renderable->visible.value = false;
}

void DestructibleComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    if (event.IsOtherNamed("red_davide"))
        if (const auto owner = getOwner())
            owner->Destroy();
}

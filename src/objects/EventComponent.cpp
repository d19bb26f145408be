/*
 * Copies the owner's name into the listener at Initialize, so a later rename is not followed, and
 * mirrors the active flag into it.
 */
#include "objects/EventComponent.h"

#include "objects/Entity.h"

EventComponent::EventComponent() : Component("EventComponent") {}

std::shared_ptr<IClonable> EventComponent::Clone() const {
    return CloneOf(*this);
}

void EventComponent::Initialize() {
    if (std::shared_ptr<Entity> owner = getOwner())
        listener.name = owner->getName();
}

void EventComponent::SetActive(bool value) {
    Component::SetActive(value);
    listener.enabled = value;
}

/*
 * Answers what handlers ask about the other entity of a contact; without one, each answer is
 * false.
 */
#include "physics/CollisionEvent.h"

#include "objects/Entity.h"
#include "physics/CollisionComponent.h"

bool CollisionEvent::IsOtherNamed(const std::string& name) const {
    return other && other->getName() == name;
}

bool CollisionEvent::OtherNameContains(const std::string& text) const {
    // An empty text is contained in every name.
    return other && other->getName().find(text) != std::string::npos;
}

bool CollisionEvent::IsOtherGhost() const {
    if (!other)
        return false;
    // An entity without a collider counts as not being a ghost.
    const auto collider = other->GetComponent<CollisionComponent>();
    return collider && collider->ghost.get();
}

#pragma once
// Sent to every listener when an enemy fires at the hero.
#include "foundation/Vector2.h"
#include "foundation/events/Event.h"

class AlarmEvent : public kesh::Event {
public:
    AlarmEvent(const Vector2& origin, const Vector2& target) : origin(origin), target(target) {}
    // Where the shot leaves the shooter.
    Vector2 origin;
    // The point aimed at.
    Vector2 target;
};

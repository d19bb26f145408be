#pragma once
// Blasts of the explosive and the mana arrow, broadcast to whatever reacts to them.
#include "foundation/Vector2.h"
#include "foundation/events/Event.h"

class ExplosionEvent : public kesh::Event {
public:
    ExplosionEvent() = default;
    ExplosionEvent(float radius, float squaredRadius, const Vector2& position)
        : radius(radius), squaredRadius(squaredRadius), position(position) {}

    float radius = 0.0f;
    float squaredRadius = 0.0f;
    Vector2 position;
};

class ArrowExplosionEvent : public ExplosionEvent {
public:
    using ExplosionEvent::ExplosionEvent;
};

// Wakes switches and moving platforms.
class ManaExplosionEvent : public ExplosionEvent {
public:
    using ExplosionEvent::ExplosionEvent;
};

#pragma once
// Blasts, broadcast to whatever reacts to them: enemies to the explosive arrow's, switches and
// platforms to the mana arrow's. Receivers test their own position against the circle.
#include "foundation/Vector2.h"
#include "foundation/events/Event.h"

class ExplosionEvent : public kesh::Event {
public:
    ExplosionEvent(float radius, const Vector2& position)
        : radius(radius), radiusSquared(radius * radius), position(position) {}

    float radius = 0.0f;
    float radiusSquared = 0.0f;
    // The blast's centre, in the world.
    Vector2 position;
};

class ArrowExplosionEvent : public ExplosionEvent {
public:
    using ExplosionEvent::ExplosionEvent;
};

class ManaExplosionEvent : public ExplosionEvent {
public:
    using ExplosionEvent::ExplosionEvent;
};

#pragma once
// Contact events: delivered straight to the two entities of a contact, never broadcast.
#include "foundation/Vector2.h"
#include "foundation/events/Event.h"

#include <memory>
#include <string>

class Entity;

class CollisionEvent : public kesh::Event {
public:
    // Empty for a contact with the tile map and in an ended event whose partner is gone.
    std::shared_ptr<Entity> other;
    // The same vector goes to both entities of a pair; (0, 0) in ended events.
    Vector2 normal;
    float penetration = 0.0f;
    // 1, or 2 for a tile-map contact whose scanned cells hold a deadly cell.
    int contactKind = 1;

    // False without other entity, and for a prefix of its name.
    bool IsOtherNamed(const std::string& name) const;
    bool OtherNameContains(const std::string& text) const;
    // False without other entity.
    bool IsOtherGhost() const;
};

class CollisionStartedEvent : public CollisionEvent {};
class CollisionPersistedEvent : public CollisionEvent {};
class CollisionEndedEvent : public CollisionEvent {};

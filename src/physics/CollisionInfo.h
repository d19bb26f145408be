#pragma once
// The record one shape test fills in and the collision pass keeps for resolution.
#include "foundation/Vector2.h"

#include <memory>
#include <utility>

class CollisionComponent;

struct CollisionInfo {
    // Between two components the normal points from the second collider towards the first; in a
    // tile record from the first towards the second (resolution takes the opposite sign).
    std::shared_ptr<CollisionComponent> colliders[2];
    Vector2 corrections[2];
    Vector2 velocities[2];
    Vector2 accelerations[2];
    float inverseMasses[2] = {0.0f, 0.0f};
    float penetration = 0.0f;
    bool tileContact = false;
    Vector2 normal;

    // Shape tests exchange the colliders where their axis choice flips the normal.
    void SwapColliders() { std::swap(colliders[0], colliders[1]); }
};

#pragma once
// The arrow's path as the aim preview draws it: the preview body's physics run forward from its
// launch until it meets a solid cell or a moving obstacle.
#include "foundation/Vector2.h"

#include <vector>

class PhysicsComponent;

// Up to `count` positions, `time` / `count` seconds apart; the one that met something is the last.
// The body is left inactive.
std::vector<Vector2> SimulateTrajectory(PhysicsComponent& physics, unsigned count, float time);

// Strictly inside the box of a live, active, solid dynamic collider of the level. With
// `skipHackyPlatforms`, a "moving_platform" whose "Hacky_platform" is set does not count.
bool IsPointInsideDynamicCollider(const Vector2& point, bool skipHackyPlatforms);

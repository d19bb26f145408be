#pragma once
// What an enemy sees of the hero and of his arrows: through its cone, past the tile map and past
// the level's moving colliders.
#include "foundation/Transform.h"
#include "foundation/Vector2.h"

#include <memory>
#include <vector>

class Camera;
class Entity;
struct ViewCone;

// No solid cell of "TileMap" between the points; a level without the map is clear.
bool IsTileLineClear(const Vector2& from, const Vector2& to);

// Whether the cone sees "ExtraPlayer" or, without it, the living, non-travelling "red_davide" at
// one of four points down his centre line (the top one lowered by the head offset). The aim is his
// centre when several points show, the one point otherwise. With two or more points shown, the
// pair receives the first and the last of them.
bool CanSeePlayer(const ViewCone& cone, Vector2& aim, float headOffset,
                  const std::vector<std::weak_ptr<Entity>>& colliders, std::vector<Vector2>* pair = nullptr);

// Whether a shot from `from` reaches "red_davide", no cone asked: three points, all lowered by the
// head offset. With a camera, an enemy off screen cannot shoot. The pair always spans the hero:
// the first and last points shown, or the one point and a point pushed 20 units away from another.
bool CanShootPlayer(const Transform& enemy, Vector2& aim, const std::vector<std::weak_ptr<Entity>>& colliders,
                    Camera* camera, float headOffset, bool ignoreTravel, std::vector<Vector2>* pair,
                    const Vector2& from);

// Whether the cone newly spots one of the hero's shot arrows; that arrow joins the spotted list.
// Only the first candidate is tried: a collider in its way hides every later arrow this call.
bool SpotArrowInView(const ViewCone& cone, std::vector<std::weak_ptr<Entity>>& spotted,
                     const std::vector<std::weak_ptr<Entity>>& colliders);

// Whether a stick point of the sticky arrow (front, then back) lies in the cone with a clear line
// from a quarter of the enemy's height up; that point is written out.
bool StickyArrowInView(const ViewCone& cone, const std::weak_ptr<Entity>& arrow, const Transform& enemy,
                       Vector2& point);

// a + 20 units away from b.
Vector2 PushPointAway(const Vector2& a, const Vector2& b);

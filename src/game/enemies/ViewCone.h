#pragma once
// An enemy's triangle of sight: three edges, counter-clockwise, the eye the end of edge 0, so that
// a point is inside when it lies strictly on the inner side of all three.
#include "foundation/LineSegment.h"
#include "foundation/Transform.h"

#include <array>
#include <memory>
#include <vector>

class Entity;

struct ViewCone {
    // 0: far upper corner to eye, 1: far lower to far upper corner, 2: eye to far lower corner.
    std::array<LineSegment, 3> edges;

    const Vector2& Eye() const { return edges[0].end; }
    // A point on an edge is outside.
    bool IsInside(const Vector2& point) const;
};

// The cone of an enemy looking along +x turned by the rotation (degrees), its eye at the
// translation plus the scale divided by the divisors (0 on an axis whose divisor is 0). The first
// live, active dynamic collider whose centre line spans both side edges cuts it short there.
ViewCone ComputeViewCone(const Transform& transform, float viewAngle, float viewLength,
                         const Vector2& divisors, float rotation,
                         const std::vector<std::weak_ptr<Entity>>& colliders);

/*
 * Compares centres and full sizes, not half sizes, and takes the penetration as the reach of both
 * shapes minus their distance. Boxes are pushed apart along the axis with the smaller overlap. The
 * tests keep no state, and a miss leaves the caller's info as it was.
 */
#include "physics/ShapeTests.h"

#include "foundation/MathUtils.h"
#include "physics/CollisionInfo.h"

#include <algorithm>
#include <cmath>

namespace {

void Write(CollisionInfo* info, const Vector2& normal, float penetration) {
    if (!info)
        return;
    info->normal = normal;
    info->penetration = penetration;
}

} // namespace

bool AabbVsAabb(const Vector2& centerA, const Vector2& sizeA, const Vector2& centerB, const Vector2& sizeB,
                CollisionInfo* info) {
    const Vector2 d = centerA - centerB;
    // Widths 80 and 100 with centres 85 apart give 90 - 85 = 5; a negative result is a gap.
    const float ox = (sizeA.x + sizeB.x) / 2.0f - std::fabs(d.x);
    if (ox < 0.0f)
        return false;
    const float oy = (sizeA.y + sizeB.y) / 2.0f - std::fabs(d.y);
    if (oy < 0.0f)
        return false;
    if (ox < oy) {
        Write(info, Vector2(d.x < 0.0f ? -1.0f : 1.0f, 0.0f), ox);
        return true;
    }
    // The x normal runs from B to A, this one from A to B. Exchanging the colliders keeps their
    // order in step with the normal.
    if (info)
        info->SwapColliders();
    Write(info, Vector2(0.0f, d.y < 0.0f ? 1.0f : -1.0f), oy);
    return true;
}

bool AabbVsCircle(const Vector2& boxCenter, const Vector2& circleCenter, float boxWidth, float boxHeight,
                  float circleDiameter, CollisionInfo* info) {
    const float r = circleDiameter / 2.0f;
    const float halfWidth = boxWidth / 2.0f;
    const float halfHeight = boxHeight / 2.0f;
    // The point of the box nearest to the circle's centre. The clamp needs sizes that are not
    // negative.
    const Vector2 closest(std::clamp(circleCenter.x, boxCenter.x - halfWidth, boxCenter.x + halfWidth),
                          std::clamp(circleCenter.y, boxCenter.y - halfHeight, boxCenter.y + halfHeight));
    const Vector2 d = circleCenter - closest;
    const float lengthSquared = d.LengthSquared();
    if (!(lengthSquared < r * r))
        return false;
    // Without a distance there is no direction to divide out. Otherwise radius 10 and distance 6
    // give a penetration of 4.
    if (!math::IsNearZero(lengthSquared)) {
        const float length = math::Sqrt(lengthSquared);
        Write(info, d * (-1.0f / length), r - length);
        return true;
    }
    // The centre lies inside the box: push out along the shallower axis.
    const Vector2 e = circleCenter - boxCenter;
    // The way out includes the radius: half width 50, radius 10 and a centre 30 off the middle
    // leave 30.
    const float ox = halfWidth + r - std::fabs(e.x);
    const float oy = halfHeight + r - std::fabs(e.y);
    if (oy > ox)
        Write(info, Vector2(e.x < 0.0f ? 1.0f : -1.0f, 0.0f), ox);
    else
        Write(info, Vector2(0.0f, e.y < 0.0f ? 1.0f : -1.0f), oy);
    return true;
}

bool CircleVsCircle(const Vector2& centerA, const Vector2& centerB, float diameterA, float diameterB,
                    CollisionInfo* info) {
    const Vector2 d = centerA - centerB;
    const float reach = (diameterA + diameterB) / 2.0f;
    const float lengthSquared = d.LengthSquared();
    if (!(reach * reach > lengthSquared))
        return false;
    const float length = math::Sqrt(lengthSquared);
    // With one common centre the penetration is the full reach, but no direction can be given.
    const Vector2 normal = math::IsNearZero(length) ? Vector2() : d * (1.0f / length);
    Write(info, normal, reach - length);
    return true;
}

/*
 * Builds an enemy's triangle of sight and tests points against it. ComputeViewCone places the eye,
 * spreads two far corners to either side of +x, turns them by the rotation and lets CutAt shorten
 * the triangle at a collider. SetEdges fixes the direction of the three edges, and IsInside
 * depends on it, since it reads the sign of the distance to each edge. Nothing is kept between
 * calls.
 */
#include "game/enemies/ViewCone.h"

#include "foundation/Matrix3.h"
#include "objects/Entity.h"
#include "physics/CollisionComponent.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;

float Offset(float size, float divisor) {
    return divisor == 0.0f ? 0.0f : size / divisor;
}

void SetEdges(ViewCone& cone, const Vector2& eye, const Vector2& upper, const Vector2& lower) {
    cone.edges[0].Set(upper, eye);
    cone.edges[1].Set(lower, upper);
    cone.edges[2].Set(eye, lower);
}

// Cuts the cone at the line when it crosses both side edges; true when it did.
bool CutAt(ViewCone& cone, const Vector2& eye, const Vector2& upper, const Vector2& lower,
           const Vector2& from, const Vector2& to) {
    Vector2 q1;
    Vector2 q2;
    const LineSegment line(from, to);
    // Intersect answers below zero for no crossing; q1 and q2 are used only after both succeeded.
    if (!line.valid || line.Intersect(eye, upper, q1) < 0.0f || line.Intersect(eye, lower, q2) < 0.0f)
        return false;
    SetEdges(cone, eye, q1, q2);
    return true;
}

} // namespace

bool ViewCone::IsInside(const Vector2& point) const {
    for (const LineSegment& edge : edges)
        if (!(point.Dot(edge.normal) - edge.distance < 0.0f))
            return false;
    return true;
}

ViewCone ComputeViewCone(const Transform& transform, float viewAngle, float viewLength,
                         const Vector2& divisors, float rotation,
                         const std::vector<std::weak_ptr<Entity>>& colliders) {
    const Vector2& t = transform.translation;
    const Vector2& s = transform.scale;
    const Vector2 eye(t.x + Offset(s.x, divisors.x), t.y + Offset(s.y, divisors.y));
    const float half = viewAngle * 0.5f * kPi / 180.0f;
    // viewLength is the length of the side edges, not the depth. An angle of 60 and a length of
    // 100 put the corners at (86.6, 50) and (86.6, -50), so the far edge is 86.6 away.
    Vector2 upper(viewLength * std::cos(half), viewLength * std::sin(half));
    Vector2 lower(viewLength * std::cos(half), viewLength * std::sin(-half));
    Matrix3 turn;
    turn.MakeRotation(rotation * 2.0f * kPi / 360.0f);
    upper = eye + turn * upper;
    lower = eye + turn * lower;

    ViewCone cone;
    SetEdges(cone, eye, upper, lower);
    for (const std::weak_ptr<Entity>& entry : colliders) {
        const std::shared_ptr<Entity> entity = entry.lock();
        const auto collider = entity ? entity->GetComponent<CollisionComponent>() : nullptr;
        if (!collider || !collider->isActive())
            continue;
        const Transform box = collider->getWorldTransform();
        const Vector2& c = box.translation;
        const float hw = box.scale.x / 2.0f;
        const float hh = box.scale.y / 2.0f;
        // Both lines are tried; the vertical one's cut stands when both cut.
        const bool across = CutAt(cone, eye, upper, lower, {c.x - hw, c.y}, {c.x + hw, c.y});
        // Cuts from the full corners again, not from the triangle the first line left.
        const bool down = CutAt(cone, eye, upper, lower, {c.x, c.y + hh}, {c.x, c.y - hh});
        // The order of the list decides which collider cuts, not its distance from the eye.
        if (across || down)
            break;
    }
    return cone;
}

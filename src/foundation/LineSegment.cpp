/*
 * Prepares a segment as a line in normal form and finds where another segment crosses it. Set
 * derives the unit normal and origin distance that Intersect then reads without consulting valid,
 * so a successful Set must come first.
 */
#include "foundation/LineSegment.h"

#include "foundation/MathUtils.h"

#include <cmath>

LineSegment::LineSegment(const Vector2& a, const Vector2& b) {
    valid = Set(a, b);
}

bool LineSegment::Set(const Vector2& a, const Vector2& b) {
    // One point passed twice: nothing is stored at all.
    if (&a == &b) {
        return false;
    }
    start = a;
    end = b;
    direction = b - a;
    if (direction.Length() < math::kEpsilon) {
        // The old normal and distance stay.
        valid = false;
        return false;
    }
    normal = Vector2(direction.y, -direction.x).GetNormalized();
    distance = start.Dot(normal);
    valid = true;
    return true;
}

float LineSegment::Intersect(const Vector2& from, const Vector2& to, Vector2& out) const {
    // Signed distances: equal signs mean no crossing, while a zero at one end still counts as a
    // touch.
    const float fromSide = normal.Dot(from) - distance;
    const float toSide = normal.Dot(to) - distance;
    if ((fromSide < 0.0f && toSide < 0.0f) || (fromSide > 0.0f && toSide > 0.0f)) {
        return -1.0f;
    }
    if (std::fabs(fromSide) < math::kEpsilon && std::fabs(toSide) < math::kEpsilon) {
        return -1.0f;
    }
    const Vector2 path = from - to;
    const float denominator = normal.Dot(path);
    if (denominator == 0.0f) {
        return -1.0f;
    }
    // The denominator equals fromSide - toSide. For (0,0)-(4,0), from (1,2) to (1,-2) gives -2 /
    // -4 = 0.5, the point (1,0).
    const float t = fromSide / denominator;
    const Vector2 p = from - path * t;
    // A point on the line lies between the ends exactly when neither end is farther away than the
    // segment's length.
    const float lengthSquared = (end - start).LengthSquared();
    if ((start - p).LengthSquared() > lengthSquared || (end - p).LengthSquared() > lengthSquared) {
        return -1.0f;
    }
    out = p;
    return t;
}

#pragma once

#include "foundation/Vector2.h"

// A segment prepared once with its unit normal and its distance from the origin, against which
// other segments (rays) are tested for a crossing.
struct LineSegment {
    Vector2 direction;
    Vector2 start;
    Vector2 end;
    // (direction.y, -direction.x) normalised.
    Vector2 normal;
    // start . normal: p lies on the line when p . normal equals it.
    float distance = 0.0f;
    // Whether the last Set succeeded.
    bool valid = false;

    LineSegment() = default;
    LineSegment(const Vector2& a, const Vector2& b);

    // False for a degenerate segment.
    bool Set(const Vector2& a, const Vector2& b);
    // Tests from -> to against this segment: the crossing's parameter along from -> to (0 at
    // from, 1 at to) with the point written to out, or -1 with out untouched.
    float Intersect(const Vector2& from, const Vector2& to, Vector2& out) const;
};

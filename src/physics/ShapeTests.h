#pragma once
// Overlap tests of axis-aligned boxes and circles. With an info they write the contact's normal
// and penetration into it, keeping its normal convention (from the second collider towards the
// first); game code calls them without one as plain overlap tests.
#include "foundation/Vector2.h"

struct CollisionInfo;

// Touching edges (overlap 0) are a contact. Equal overlaps take the y axis, which exchanges the
// info's colliders.
bool AabbVsAabb(const Vector2& centerA, const Vector2& sizeA, const Vector2& centerB, const Vector2& sizeB,
                CollisionInfo* info = nullptr);
// The normal points from the circle towards the box. A touching circle is no contact.
bool AabbVsCircle(const Vector2& boxCenter, const Vector2& circleCenter, float boxWidth, float boxHeight,
                  float circleDiameter, CollisionInfo* info = nullptr);
// Two circles with one centre touch with normal (0, 0).
bool CircleVsCircle(const Vector2& centerA, const Vector2& centerB, float diameterA, float diameterB,
                    CollisionInfo* info = nullptr);

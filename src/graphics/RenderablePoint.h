#pragma once
// Where a screen point lies relative to a renderable's owner, as the inside test sees it.
#include "foundation/Vector2.h"

#include <optional>

class RenderableComponent;

// The point mapped through the renderable's camera, then into the owner's world frame (its
// centre at 0, unrotated, in world units; the offset transform left out). Empty without an owner
// transform.
std::optional<Vector2> PointInOwnerFrame(const RenderableComponent& renderable, const Vector2& point);

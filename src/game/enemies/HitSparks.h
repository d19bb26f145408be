#pragma once
// The sparks an arrow strikes from an enemy's plating.
#include <memory>

class Entity;

// One of two spark sets at the distance from the entity's centre: the first straight to the
// right, the second (half of the time) along the entity's orientation, its ring turned with it.
void SpawnHitSparks(float distance, const std::shared_ptr<Entity>& entity);

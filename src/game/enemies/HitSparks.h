#pragma once
// The sparks an arrow strikes from an enemy's plating.
#include <memory>

class Entity;

// One of two spark sets at the distance from the entity's centre: the first straight to the
// right, the second (half of the time) along the entity's orientation, its ring turned with it.
void SpawnHitSparks(float distance, const std::shared_ptr<Entity>& entity);

// Turns both ends of the "circle_emit_angle" range of each circular emitter of the entity's
// particles by the angle (degrees); false when the entity has no particles.
bool TurnParticleRings(const std::shared_ptr<Entity>& entity, float angle);

/*
 * Places a randomly chosen spark effect on a circle around an entity, then rotates its emission
 * rings by the same angle, with both functions ending quietly when the component they need is
 * absent.
 */
#include "game/enemies/HitSparks.h"

#include "graphics/CircularParticleEmitter.h"
#include "graphics/ParticleSystemComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "platform/Random.h"

#include <cmath>

void SpawnHitSparks(float distance, const std::shared_ptr<Entity>& entity) {
    const auto transform = entity ? entity->GetComponent<TransformComponent>() : nullptr;
    if (!transform)
        return;
    const Transform& placed = transform->transform.get();
    const char* archetype = "patroler_spark_particles1";
    float angle = 0.0f;
    if (static_cast<float>(platform::Random()) / static_cast<float>(platform::kRandomMax) > 0.5f) {
        archetype = "patroler_spark_particles2";
        angle = placed.orientation;
    }
    const float radians = angle * 3.1415927f / 180.0f;
    // With distance 40, an angle of 0 gives the centre plus (40, 0), and 90 gives the centre plus
    // (0, 40).
    const Vector2 at = placed.translation + Vector2(std::cos(radians), std::sin(radians)) * distance;
    TurnParticleRings(Factory::CreateArchetypeAt(archetype, at), angle);
}

bool TurnParticleRings(const std::shared_ptr<Entity>& entity, float angle) {
    const auto particles = entity ? entity->GetComponent<ParticleSystemComponent>() : nullptr;
    if (!particles)
        return false;
    for (const auto& emitter : particles->getEmitters()) {
        if (const auto ring = std::dynamic_pointer_cast<CircularParticleEmitter>(emitter)) {
            // Adding to both ends keeps the width of the arc: 10 to 30 turned by 90 becomes 100 to
            // 120.
            ring->circle_emit_angle.min += angle;
            ring->circle_emit_angle.max += angle;
        }
    }
    return true;
}

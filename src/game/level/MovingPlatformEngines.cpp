// The city platform's engines lean into its movement and their jets stretch with it.
#include "game/level/MovingPlatformComponent.h"

#include "graphics/CircularParticleEmitter.h"
#include "graphics/ParticleSystemComponent.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"

#include <algorithm>
#include <cmath>

namespace {

// Share of full movement; a ratio that is not a number (0 over a limit of 0) is no movement.
float MovementShare(float component, float limit) {
    // Squaring drops the sign, which TiltEngines puts back. The share is full once the square
    // reaches the limit: with a limit of 4, a component of 1 gives 0.25, and 2 or -3 gives 1.
    const float ratio = component * component / limit;
    // std::clamp would pass a NaN straight through, into the engines' orientation and the jets'
    // ranges.
    return std::isnan(ratio) ? 0.0f : std::clamp(ratio, 0.0f, 1.0f);
}

} // namespace

// Records each jet's current angle and lifetime as the rest values that TiltEngines adds to. Run
// after a tilt, it would take the tilted values for the rest.
void MovingPlatformComponent::RecordJets() {
    jets.clear();
    for (const std::string& name : childParticleSystems) {
        const std::shared_ptr<Entity> child = Child(name);
        const auto system = child ? child->GetComponent<ParticleSystemComponent>() : nullptr;
        if (!system)
            continue;
        for (const auto& emitter : system->getEmitters())
            if (const auto circular = std::dynamic_pointer_cast<CircularParticleEmitter>(emitter))
                jets.push_back(Jet{circular, circular->circle_emit_angle, circular->lifetime});
    }
}

void MovingPlatformComponent::TiltEngines(const Vector2& delta) {
    float angle = maxEngineAngle * MovementShare(delta.x, maxCityPlatformMoveSpeed);
    // With maxEngineAngle 0.4 and a share of 0.25, a positive delta.x gives -0.1 and a negative
    // one 0.1.
    if (delta.x > 0.0f)
        angle = -angle;
    float variation = maxLifetimeVariation * MovementShare(delta.y, maxCityPlatformMoveSpeed);
    if (delta.y < 0.0f)
        variation = -variation;
    for (const char* name : {"left_engine", "right_engine"})
        if (const std::shared_ptr<Entity> engine = Child(name))
            if (const auto transform = engine->GetComponent<TransformComponent>())
                transform->transform.get().orientation = angle;
    // The ranges are rebuilt from the recorded ones on every call, so tilts do not add up and a
    // zero delta brings the jets back to rest.
    for (const Jet& jet : jets) {
        const std::shared_ptr<CircularParticleEmitter> emitter = jet.emitter.lock();
        if (!emitter)
            continue;
        emitter->circle_emit_angle = Min_Max<float>(jet.angle.min + angle, jet.angle.max + angle);
        emitter->lifetime = Min_Max<float>(jet.lifetime.min + variation, jet.lifetime.max + variation);
    }
}

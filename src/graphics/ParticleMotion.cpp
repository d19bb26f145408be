// How a particle moves and ages, and the emitter's update without drawing.
#include "foundation/MathUtils.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/ParticleEmitter.h"

#include <algorithm>

namespace {

constexpr float kPi = 3.1415927f;

// Turns an angle in degrees, counter-clockwise from the x axis, into a direction of length one.
Vector2 Heading(float degrees) {
    const float radians = degrees * kPi / 180.0f;
    return Vector2(math::Cos(radians), math::Sin(radians)).GetNormalized();
}

} // namespace

void ParticleEmitter::Particle::Update(float dt) {
    // The age stops at the lifetime, so t stays within 1 and the emitter's test of lifetime
    // against age fails on the next update, which releases the particle.
    age = std::min(age + dt, lifetime);
    const float t = math::IsNearZero(lifetime) ? 0.0f : age / lifetime;
    transform.scale = scale.Lerp(t);
    // Here min and max are the values at birth and at death, not the bounds of a random pick.
    speed = (1.0f - t) * velocity.min + t * velocity.max;
    // At t = 0.25 the colour is halfway from start to mid; at t = 0.75 it is halfway from mid to
    // end.
    if (t < 0.5f)
        color = ::Lerp(colorStart, colorMid, 2.0f * t);
    else
        color = ::Lerp(colorMid, colorEnd, std::clamp(2.0f * (t - 0.5f), 0.0f, 1.0f));
    // The particle moves along the direction it had before this step turns it.
    const Vector2 heading = Heading(direction);
    const float turned = (1.0f - t) * directionRange.min + t * directionRange.max;
    if (directionUpdate == DirectionUpdate::Absolute)
        direction = turned;
    else if (directionUpdate == DirectionUpdate::Relative)
        direction += turned;
    if (orientToDirection)
        transform.orientation = direction;
    else
        transform.orientation += (1.0f - t) * rotationSpeed.min + t * rotationSpeed.max;
    transform.translation += heading * (speed * dt);
}

void ParticleEmitter::Update(const LogicUpdateEvent& event) {
    if (active && (persistent || !finished)) {
        dt = event.dt;
        if (emit)
            UpdateEmission(event.dt);
    }
    for (std::size_t i = 0; i < pool.getLiveCount();) {
        Particle& particle = pool[i];
        if (particle.lifetime > particle.age) {
            particle.Update(event.dt);
            ++i;
        } else {
            // The index stays put, since another live particle may now sit in slot i; the live
            // count is read again on each pass.
            pool.Release(i);
        }
    }
}

/*
 * Places each particle the base emitter produces at a random angle and radius, and can aim it back
 * at the centre. EmitParticle relies on the base having set the start position, since the offset
 * is added to it. LoadShape and SaveShape handle the ring's own settings.
 */
#include "graphics/CircularParticleEmitter.h"

#include "foundation/MathUtils.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;

} // namespace

std::shared_ptr<IClonable> CircularParticleEmitter::Clone() const {
    return std::make_shared<CircularParticleEmitter>(*this);
}

void CircularParticleEmitter::LoadShape(const Json::Value& value) {
    Utils::LoadMinMax("circle_radius", circle_radius, value);
    Utils::LoadMinMax("circle_emit_angle", circle_emit_angle, value);
    go_to_center = value.get("go_to_center", go_to_center).asBool();
}

void CircularParticleEmitter::SaveShape(Json::Value& value) const {
    Utils::SaveMinMax("circle_radius", circle_radius, value);
    Utils::SaveMinMax("circle_emit_angle", circle_emit_angle, value);
}

ParticleEmitter::Particle* CircularParticleEmitter::EmitParticle() {
    // Null when the base emits nothing; it is passed on to the caller.
    Particle* particle = ParticleEmitter::EmitParticle();
    if (!particle)
        return nullptr;
    const float radius = circle_radius.GetRandom();
    const float angle = circle_emit_angle.GetRandom() * kPi / 180.0f;
    particle->transform.translation += Vector2(math::Cos(angle), math::Sin(angle)) * radius;
    if (go_to_center) {
        // World particles carry world positions, so their centre is the emitter's own point
        // moved by its transform; local ones circle the transform's translation itself.
        const Vector2 centre = emit_in_world ? getPosition() + transform.translation : transform.translation;
        // Measured after the offset is added: a particle 5 above its centre gets (0, -5), which is
        // -90 degrees.
        const Vector2 toCentre = centre - particle->transform.translation;
        const float degrees =
            static_cast<float>(std::atan2(static_cast<double>(toCentre.y), static_cast<double>(toCentre.x))) *
            180.0f / kPi;
        // Equal ends leave the range a single direction, matching the one set below.
        particle->directionRange.min = degrees;
        particle->directionRange.max = degrees;
        particle->direction = degrees;
    }
    return particle;
}

/*
 * Spawns particles at random places around the emitter, within the outer rectangle given by the
 * max sizes. The base class makes the particle, and EmitParticle then shifts it by an offset
 * turned with the emitter.
 */
#include "graphics/RectangularParticleEmitter.h"

#include "foundation/Matrix3.h"
#include "platform/Random.h"

namespace {

float RandomValue() {
    return static_cast<float>(platform::Random());
}

// A factor in [-1, 1] that is never exactly 0, so that it picks a side of the band.
float SideFactor() {
    float factor = 0.0f;
    while (factor == 0.0f)
        factor = RandomValue() / 16383.5f - 1.0f;
    return factor;
}

} // namespace

std::shared_ptr<IClonable> RectangularParticleEmitter::Clone() const {
    return std::make_shared<RectangularParticleEmitter>(*this);
}

void RectangularParticleEmitter::LoadShape(const Json::Value& value) {
    Utils::LoadMinMax("square_width", square_width, value);
    Utils::LoadMinMax("square_height", square_height, value);
}

void RectangularParticleEmitter::SaveShape(Json::Value& value) const {
    Utils::SaveMinMax("square_width", square_width, value);
    Utils::SaveMinMax("square_height", square_height, value);
}

ParticleEmitter::Particle* RectangularParticleEmitter::EmitParticle() {
    Particle* particle = ParticleEmitter::EmitParticle();
    // When the base class yields no particle, the null is passed on.
    if (!particle)
        return nullptr;
    const float a = SideFactor();
    const float b = SideFactor();
    const float outerWidth = square_width.max;
    const float outerHeight = square_height.max;
    Vector2 offset;
    // About half the particles take each branch.
    if (RandomValue() / 16383.5f - 1.0f > 0.0f) {
        // Above or below the inner rectangle, anywhere across the outer one.
        offset.x = RandomValue() / (32767.0f / outerWidth) - outerWidth / 2.0f;
        // With square_height from 20 to 100 the bracket runs from 10 to 50, and b then scales it
        // and gives the sign. With min equal to max the divisor is infinite, so the random term is
        // 0.
        offset.y = (RandomValue() / (32767.0f / (outerHeight / 2.0f - square_height.min / 2.0f)) +
                    square_height.min / 2.0f) *
                   b;
    } else {
        // Left or right of it, anywhere up the outer one.
        offset.x = (RandomValue() / (32767.0f / (outerWidth / 2.0f - square_width.min / 2.0f)) +
                    square_width.min / 2.0f) *
                   a;
        offset.y = RandomValue() / (32767.0f / outerHeight) - outerHeight / 2.0f;
    }
    Matrix3 turn;
    // The rotation is in degrees: 90 becomes about 1.5708 radians.
    turn.MakeRotation(rotation * 6.2831855f / 360.0f);
    particle->transform.translation += turn * offset;
    return particle;
}

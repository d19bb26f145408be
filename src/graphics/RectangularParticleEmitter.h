#pragma once
#include "graphics/ParticleEmitter.h"

// Spawns in a rectangular band around the emitter (between the inner rectangle of the minimum
// sizes and the outer one of the maximum sizes), turned with its owner.
class RectangularParticleEmitter : public ParticleEmitter {
public:
    std::shared_ptr<IClonable> Clone() const override;
    Particle* EmitParticle() override;
    void SetOrientation(float degrees) override { rotation = degrees; }

    float getRotation() const { return rotation; }

    Min_Max<float> square_width;
    Min_Max<float> square_height;

protected:
    void LoadShape(const Json::Value& value) override;
    void SaveShape(Json::Value& value) const override;

private:
    // The owner's world orientation, in degrees.
    float rotation = 0.0f;
};

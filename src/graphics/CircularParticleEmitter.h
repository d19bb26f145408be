#pragma once
#include "graphics/ParticleEmitter.h"

// Spawns on a ring or disc around the emitter, and can send every particle toward its centre.
class CircularParticleEmitter : public ParticleEmitter {
public:
    std::shared_ptr<IClonable> Clone() const override;
    Particle* EmitParticle() override;

    Min_Max<float> circle_radius;
    // Degrees.
    Min_Max<float> circle_emit_angle;
    bool go_to_center = false;

protected:
    void LoadShape(const Json::Value& value) override;
    void SaveShape(Json::Value& value) const override;
};

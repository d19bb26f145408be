#pragma once
// Makes a light sprite grow in and fade out: one curve writes the light's local scale, one its
// colour alpha. The owner advances both curves every frame itself.
//
// The curves write through raw pointers into the target's transform and renderable. Every user
// binds a child of its own entity, which is destroyed with it, so the target outlives the curves'
// use of it; binding anything else needs the same guarantee.
#include "foundation/Interpolator.h"
#include "foundation/Persistence.h"
#include "foundation/Vector2.h"

#include <cstdint>
#include <memory>

class Entity;

class LightInterpolations : public IPersistable {
public:
    // Appends a light-on frame of "explosion_light_on_time" and a fade-out frame of
    // "light_fade_out_time" (missing keys read 0).
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(); }

    // Binds the light and takes its scale and alpha as the ones to reach; null unbinds.
    void SetTarget(const std::shared_ptr<Entity>& target);
    // The scale from 0 to the bound one, the alpha held at the bound one.
    void StartLightOn();
    // The alpha from the bound one to 0.
    void StartFadeOut();
    bool isBound() const { return bound; }

    Interpolator<Vector2> scaleCurve;
    Interpolator<unsigned char> alphaCurve;

private:
    Vector2 boundScale;
    std::uint8_t boundAlpha = 0;
    bool bound = false;
};

#pragma once
// The flash of an arrow's blast: its child "explosion_light" shown, grown in, then faded out. The
// arrow destroys itself once both curves are over.
#include "graphics/LightInterpolations.h"

#include <json/json.h>

#include <memory>

class Entity;

class ExplosionLight {
public:
    // The arrow's "arrow_explosion_light_effect", when present.
    void Load(const Json::Value& arrowValue);
    // Binds the arrow's "explosion_light"; without one the arrow is never removed, which is said once.
    void Bind(const std::shared_ptr<Entity>& arrow, const char* who);
    void Show(const std::shared_ptr<Entity>& arrow) const;
    // The growth, then from the next update on, the fade; true when both are over.
    bool Advance(float dt);

    LightInterpolations effect;
};

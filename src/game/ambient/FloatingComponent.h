#pragma once
// Glides its owner in a closed loop of random points round the place where it started; the
// consecutive points lie at least 40 % of the largest radius apart. A state machine, so it
// stands still while the game is paused.
#include "foundation/Interpolator.h"
#include "foundation/MinMax.h"
#include "objects/StateMachineComponent.h"

#include <memory>

class TransformComponent;

class FloatingComponent : public StateMachineComponent {
public:
    FloatingComponent() : StateMachineComponent("FloatingComponent") {}
    // Copies the settings and the loop; the copy writes nowhere until it is initialised.
    FloatingComponent(const FloatingComponent& other);

    std::shared_ptr<IClonable> Clone() const override;
    // "position_number" (a missing key reads 0), "time_min"/"time_max", "radius_min"/"radius_max".
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    // The state "Normal" and the loop, drawn from the owner's translation now.
    void Initialize() override;

    unsigned position_number = 1;
    Min_Max<float> time;
    Min_Max<float> radius;
    Vector2 origin;
    Vector2 offset;
    Interpolator<Vector2> path;

private:
    Vector2 RandomOffset() const;
    void NormalUpdate();

    std::weak_ptr<TransformComponent> transform;
};

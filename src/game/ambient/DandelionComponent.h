#pragma once
// One dandelion seed: released at the view's edge by its system, it puffs upwards at random
// intervals (an impulse, a particle burst, its "Impulse" sheet), sinks slowly in between and goes
// back to the pool once it has stayed out of view too long. The system steps it; the
// state-machine system never sees it.
#include "foundation/CoolDown.h"
#include "foundation/MinMax.h"
#include "objects/StateMachineComponent.h"

#include <memory>

class PhysicsComponent;

class DandelionComponent : public StateMachineComponent {
public:
    DandelionComponent() : StateMachineComponent("DandelionComponent") {}
    DandelionComponent(const DandelionComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    // "impulse_min"/"_max", "impulse_time_min"/"_max", "drag_up", "out_of_range_max_time".
    void Load(const Json::Value& value) override;
    void Initialize() override;
    void Register() override {}
    void Unregister() override {}

    // The seed's renderable and every descendant's particles.
    void SetShown(bool shown);
    // Off screen for longer than allowed; on screen restarts the count.
    bool IsOutOfRangeTooLong();
    void OnImpulseAnimationEnd();

    Min_Max<Vector2> impulse;
    Min_Max<float> impulse_time;
    float drag_up = 0.0f;
    float out_of_range_max_time = 0.0f;

    std::weak_ptr<PhysicsComponent> physics;
    float base_drag = 0.0f;
    float drift_x = 0.0f;
    bool from_left = false;
    float out_of_range_time = 0.0f;
    CoolDown impulse_timer;

private:
    void ActiveEnter();
    void InactiveEnter();
    void IdleEnter();
    void IdleUpdate();
    void ImpulseEnter();
};

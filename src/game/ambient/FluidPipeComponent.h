#pragma once
// A pipe that fills, flows for a while, empties and waits, each at its own random rhythm,
// through the three animations of its owner: "Fluid_Down" (filling), "Fluid_Flow" (looping) and
// "Fluid_Up" played backwards (emptying). With a live "upwards_triggerer" it stays empty until
// that object has gone, then fills once and flows for good. Cinematics drive it through the
// public operations, which restart its timers.
#include "foundation/CoolDown.h"
#include "foundation/Property.h"
#include "game/ambient/PropReactionComponent.h"
#include "objects/CogPath.h"

#include <memory>

class AnimationComponent;

class FluidPipeComponent : public PropReactionComponent {
public:
    FluidPipeComponent() : PropReactionComponent("FluidPipeComponent") {}
    // The copy's triggerer starts unresolved and empty.
    FluidPipeComponent(const FluidPipeComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    // Registers, maps the animation set and starts filling or emptying, or waits for the
    // triggerer. Without an AnimationComponent the pipe does nothing, with one warning.
    void Initialize() override;
    void Update(const LogicUpdateEvent& event) override;

    void StartFluidDown();
    void StartFluidUp();
    bool IsFlowing() const;
    // "Fluid_Flow" is current, or the current animation has reached its end.
    bool HasFinishedTransition() const;
    void PlayFlowSound();
    // Set 1 for "pipe_type" 1 or less, set 2 for 2 or more.
    void SetPipeType(int type);

    Property<float> min_wait_time{"min_wait_time", 3.0f};
    Property<float> max_wait_time{"max_wait_time", 7.0f};
    Property<float> min_filled_time{"min_filled_time", 3.0f};
    Property<float> max_filled_time{"max_filled_time", 5.0f};
    Property<int> pipe_type{"pipe_type", 1};
    Property<Factory::CogPath> upwards_triggerer{"upwards_triggerer", Factory::CogPath()};
    CoolDown filled_timer;
    CoolDown empty_timer;
    bool waits_for_trigger = false;

private:
    std::shared_ptr<AnimationComponent> Animation() const;
    // Makes the slot current from its start and plays it.
    void Play(const char* slot, bool loop);
    void OnTransitionEnd();
};

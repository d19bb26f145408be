#pragma once
// A decorative train: runs in a straight line from node 0 to node 1 of a path, waits a random
// while at node 1 and runs again from node 0. It keeps running while the game is paused.
#include "foundation/CoolDown.h"
#include "foundation/Interpolator.h"
#include "foundation/Property.h"
#include "foundation/Vector2.h"
#include "objects/CogPath.h"
#include "objects/StateMachineComponent.h"

#include <memory>

class PauseStartedEvent;
class PauseEndedEvent;

class TrainComponent : public StateMachineComponent {
public:
    TrainComponent() : StateMachineComponent("TrainComponent") {}
    TrainComponent(const TrainComponent& other);

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // "speed", "time_to_spawn_min", "time_to_spawn_max", each only when present.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;

    // Puts the train at the start of the trip's current key frame.
    void SnapToCurrentKeyFrame();

    bool paused = false;
    CoolDown waitTimer;
    Property<Factory::CogPath> pathObject{"path_object", Factory::CogPath()};
    Property<float> speed{"speed", 100.0f};
    Property<float> shortestWait{"time_to_spawn_min", 15.0f};
    Property<float> longestWait{"time_to_spawn_max", 25.0f};
    Interpolator<Vector2> trip;

private:
    void OnPauseStarted(const PauseStartedEvent&) { paused = true; }
    void OnPauseEnded(const PauseEndedEvent&) { paused = false; }
    void OnLogicUpdate(const LogicUpdateEvent& event);
    void InitializeUpdate();
    void WaitEnter();
    void WaitUpdate();
    void MoveEnter();
    void MoveUpdate();
};

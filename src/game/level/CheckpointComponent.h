#pragma once
// A checkpoint: touched by the hero it asks the level for its state (CheckpointTakenEvent) and,
// after the state's first 60 frames, stores the payload in "checkpoint_saved.ldata" in the save
// folder. A restart replays that file (CheckpointLoadEvent); any other change of state empties it.
// Taken, it plays its rise and its glow grows; the city look slides its top instead.
#include "foundation/Interpolator.h"
#include "foundation/Vector2.h"
#include "objects/StateMachineComponent.h"

#include <json/json.h>

#include <memory>

class AppStateChangeEvent;
class CheckpointTakenEvent;
class CollisionEvent;
class CollisionStartedEvent;
class Component;

class CheckpointComponent : public StateMachineComponent {
public:
    static constexpr const char* kFileName = "checkpoint_saved.ldata";

    CheckpointComponent();
    CheckpointComponent(const CheckpointComponent& other);

    std::shared_ptr<IClonable> Clone() const override;
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(); }
    void Initialize() override;

    // Takes a checkpoint on behalf of the sender's entity.
    static void TakeCheckpoint(const Component& sender);
    // Broadcasts the file's payload when it holds a checkpoint to replay.
    static void SendCheckpointLoadEvent();
    // The file's value; null, with the parser's message in the log, when it cannot be read.
    static Json::Value LoadCheckpointFile();
    static void SaveCheckpointFile(const Json::Value& value);

    // Takes any contact event: a shrine hands over the contacts that persist at it.
    void OnCollisionStarted(const CollisionEvent& event);
    void OnCheckpointTaken(const CheckpointTakenEvent& event);
    void OnAppStateChange(const AppStateChangeEvent& event);
    void OnCheckpointAnimationEnd();
    void SetTakenLook(bool isTaken);
    void StartGlowInterpolation(bool grow);

    // Carries a restart from the state change to the re-made level's first checkpoint.
    static inline bool restartRequested = false;

    bool isAbilityTree = false;
    bool isFinalRoomSwitch = false;
    bool isCityCheckpoint = false;
    bool isCinematic = false;
    bool taken = false;
    Interpolator<float> topCurve;
    float cityInterpTime = 0.8f;
    Interpolator<Vector2> glowCurve;
    Vector2 currentGlowScale;
    Vector2 authoredGlowScale;

private:
    void OnContactStarted(const CollisionStartedEvent& event);
    void SendMessageEnter();
    void IdleUpdate();
    std::shared_ptr<Entity> GlowLight() const;
    void SetUpNormalLook();
    void SetUpCityLook();
    float topY = 0.0f;
    // The top is left where the scene put it until the look first changes.
    bool topMoving = false;
};

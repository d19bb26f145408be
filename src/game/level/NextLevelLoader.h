#pragma once
// The level's flow: it fades the level in, reads the progress file, turns V-sync off while the
// first frames are slow, and when the player reaches the exit it unlocks the next level, fades
// out, writes the progress file and starts the state "Level" + next_level.
#include "foundation/CoolDown.h"
#include "foundation/Property.h"
#include "objects/StateMachineComponent.h"

#include <memory>
#include <string>

class CheckpointLoadEvent;
class CollisionStartedEvent;
class PlayerDiesEvent;
class Entity;
class FadingComponent;

class NextLevelLoader : public StateMachineComponent {
public:
    static constexpr const char* kProgressFile = "game_data.ldata";

    NextLevelLoader();
    NextLevelLoader(const NextLevelLoader& other);

    std::shared_ptr<IClonable> Clone() const override;
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;

    // Unlocks the level that follows this one in the current slot and starts the fade-out.
    void EndLevel();
    // Tells the level it is over, writes the progress file and asks for the next level's state (the
    // same level again when it leads to itself).
    void FinishLevel();
    // The fade of "FadingObject"; empty while the object or its fade is missing.
    std::shared_ptr<FadingComponent> GetFadingComponent() const;

    void OnCollisionStarted(const CollisionStartedEvent& event);
    // A replayed checkpoint stands for the progress file.
    void OnCheckpointLoad(const CheckpointLoadEvent& event);
    // Waits "player_dead_save_restart" seconds, fades out and restarts the level.
    void OnPlayerDies(const PlayerDiesEvent& event);

    Property<unsigned int> nextLevel{"next_level", 4294967295u};
    std::string firstLevelName;
    bool loadProgress = true;
    unsigned countedFrames = 0;
    unsigned framesToCheckVSync = 5;
    float minFrameRateToCheck = 40.0f;
    std::weak_ptr<Entity> fadingObject;
    CoolDown restartDelay;
    bool restartDelayElapsed = false;
    // The check gives V-sync back only when it took it away: settings that turned it off stay.
    bool vsyncTurnedOff = false;
    // A level is finished once: without a fade, or towards a state that does not exist, the
    // fade-out would finish it again every frame.
    bool levelFinished = false;

private:
    void LoadEnter();
    void FadeOutEnter();
    void FadeOutUpdate();
    void CheckVSyncUpdate();
    void CheckVSyncExit();
    void PlayerIsDeadEnter();
    void PlayerIsDeadUpdate();
};

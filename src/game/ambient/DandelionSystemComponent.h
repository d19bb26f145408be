#pragma once
// Releases dandelion seeds from a fixed pool at the edges of the view, at intervals chosen per
// level, and steps them. While the game is paused it also runs itself and the seeds' bodies, so
// the seeds drift on behind the pause screen.
#include "foundation/CoolDown.h"
#include "foundation/MinMax.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "objects/StateMachineComponent.h"

#include <memory>
#include <string>
#include <vector>

class Camera;
class DandelionComponent;
class PauseEndedEvent;
class PauseStartedEvent;

class DandelionSystemComponent : public StateMachineComponent {
public:
    class LevelData : public IPersistable {
    public:
        // "level", "time_to_emit" ([min, max] or [value]), "emit".
        void Load(const Json::Value& value) override;
        Json::Value Save() const override;

        std::string level;
        Min_Max<float> time_to_emit{1.0f, 3.0f};
        bool emit = true;
        // Set by Load when the entry gave no "time_to_emit".
        bool time_missing = false;
    };

    DandelionSystemComponent() : StateMachineComponent("DandelionSystemComponent") {}
    DandelionSystemComponent(const DandelionSystemComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    // "pool_size", "percentageRL", "level_dependent_time_to_emit".
    void Load(const Json::Value& value) override;
    void Initialize() override;

    // The camera showing the seeds, taken again from the first seed once gone.
    std::shared_ptr<Camera> GetCamera();
    // A point on an edge of the view, in the world, and whether a seed there travels rightwards.
    Vector2 GetSpawnPoint(bool& fromLeft);
    void UpdateDandelions();

    void OnLogicUpdate(const LogicUpdateEvent& event);
    void OnPauseStarted(const PauseStartedEvent& event);
    void OnPauseEnded(const PauseEndedEvent& event);

    unsigned pool_size = 0;
    float percentageRL = 0.0f;
    std::vector<LevelData> level_dependent_time_to_emit;

    bool paused = false;
    Min_Max<float> time_to_emit;
    CoolDown emit_timer;
    std::vector<std::weak_ptr<DandelionComponent>> pool;
    std::weak_ptr<Camera> camera;

private:
    void MakePool();
    void IdleEnter();
    void IdleUpdate();
    void EmitEnter();
    void Warn(const std::string& what);

    bool warned = false;
};

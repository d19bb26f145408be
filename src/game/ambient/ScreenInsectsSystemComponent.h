#pragma once
// Now and then flies one or two insects in a straight line across the view, from beyond one
// edge to beyond the far side, with a buzz. Insects come from two fixed pools made at start:
// screen insects (view coordinates) and level insects (world coordinates, kept parked).
#include "foundation/CoolDown.h"
#include "foundation/Interpolator.h"
#include "foundation/MinMax.h"
#include "objects/StateMachineComponent.h"

#include <memory>
#include <vector>

class Camera;
class Entity;

class ScreenInsectsSystemComponent : public StateMachineComponent {
public:
    struct Insect {
        std::weak_ptr<Entity> entity;
        // One key frame written into the insect's translation; in flight while active.
        Interpolator<Vector2> path;
    };

    ScreenInsectsSystemComponent() : StateMachineComponent("ScreenInsectsSystemComponent") {}
    // The pools come along: their paths write into the same insect objects.
    ScreenInsectsSystemComponent(const ScreenInsectsSystemComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    // The key pairs "…_min"/"…_max" of the three ranges, "pecentage_spawn_two", "insec_pool".
    void Load(const Json::Value& value) override;
    void Initialize() override;

    // A new range and a new wait drawn in it at once.
    void SetScreenInsectTime(float min, float max);

    // Advances the screen insects in flight, parking the landed ones; true when none flew.
    bool UpdateScreenInsects(float dt);
    // A start on an edge of the 1280 x 720 view and the direction towards a point 100 to 200
    // units from its centre; false when there is no place to start from.
    bool ScreenSpawnPoint(Vector2& start, Vector2& dir);
    // The same start in the world round "MainCamera".
    bool LevelSpawnPoint(Vector2& start, Vector2& dir);

    Min_Max<float> screen_insect_time{8.0f, 16.0f};
    Min_Max<float> level_insect_time{6.0f, 12.0f};
    Min_Max<float> interp_screen{1.0f, 2.0f};
    float pecentage_spawn_two = 0.0f;
    unsigned insec_pool = 5;

    bool stop_when_done = false;
    bool spawning_enabled = true;
    std::vector<Insect> screen_pool;
    std::vector<Insect> level_pool;
    std::weak_ptr<Camera> camera;
    CoolDown screen_timer;
    CoolDown level_timer;

private:
    using SpawnPoint = bool (ScreenInsectsSystemComponent::*)(Vector2&, Vector2&);

    void FillPool(std::vector<Insect>& pool, const char* archetype);
    void SpawnInsect(std::vector<Insect>& pool, SpawnPoint point);
    void ParkedCheck();
    void IdleUpdate();
    void SpawnScreenEnter();
    void SpawnLevelEnter();
    void Warn(const std::string& what);

    bool warned = false;
};

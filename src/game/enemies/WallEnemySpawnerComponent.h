#pragma once
// Drops a wall crawler from its point every few seconds, for as long as it is active, handing
// each the direction and surface it starts from.
#include "foundation/CoolDown.h"
#include "foundation/Property.h"
#include "objects/StateMachineComponent.h"

#include <memory>
#include <string>

class WallEnemySpawnerComponent : public StateMachineComponent {
public:
    WallEnemySpawnerComponent();
    WallEnemySpawnerComponent(const WallEnemySpawnerComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    Json::Value Save() const override { return Json::Value(); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;

    const CoolDown& getSpawnTimer() const { return spawnTimer; }

    Property<std::string> initialDirection{"initial_dir", std::string()};
    Property<std::string> initialTerrain{"initial_terrain", std::string()};
    Property<float> spawnPeriod{"Spawn cooldown", 5.0f};

private:
    void ActiveUpdate();
    void Spawn();

    CoolDown spawnTimer;
};

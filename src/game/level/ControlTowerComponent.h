#pragma once
// The invisible director of the background traffic: at random intervals, paced per level, it
// sends a ship of a random archetype across one of the background layers, scaled to that layer's
// depth; "Transport" ships visit the layer's energy machine half of the time.
#include "foundation/MinMax.h"
#include "foundation/Persistence.h"
#include "objects/StateMachineComponent.h"

#include <memory>
#include <string>
#include <vector>

class Entity;
class SpriteLayer;

class ControlTowerComponent : public StateMachineComponent {
public:
    struct LayerData {
        float dron_size_factor = 1.0f;
        float max_y_offset = -200.0f;
        std::string name;
        std::weak_ptr<SpriteLayer> layer;
        std::vector<std::weak_ptr<Entity>> machines;
    };

    class LevelData : public IPersistable {
    public:
        void Load(const Json::Value& value) override;
        Json::Value Save() const override;

        std::string level;
        Min_Max<float> spawn_time{3600.0f, 3600.0f};
    };

    ControlTowerComponent() : StateMachineComponent("ControlTowerComponent") {}
    ControlTowerComponent(const ControlTowerComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    void Initialize() override;

    // Layer "rand" picks one at random. Empty when no ship could be made.
    std::shared_ptr<Entity> SpawnShip(const std::string& layerName, const std::string& archetype);

    Min_Max<float> spawnRange{3600.0f, 3600.0f};
    float spawnDelay = 0.0f;
    float spawnTimer = 0.0f;
    std::vector<LayerData> layers;
    std::vector<LevelData> levels;
    std::vector<std::string> archetypes;

private:
    void IdleEnter();
    void IdleUpdate();
    void SpawnShipEnter();
    LayerData* PickLayer(const std::string& layerName);
    void Warn(const std::string& what);

    bool warned = false;
};

#pragma once
// Transport ships crossing the menu's sky: ten sprites, one sent along a random route of the
// five at random intervals, each with the speed, size and depth of a random ship layer. The
// first frame runs fifty seconds of traffic at once, so ships are already under way.
#include "foundation/CoolDown.h"
#include "foundation/MinMax.h"
#include "foundation/Property.h"
#include "objects/CogPath.h"
#include "objects/StateMachineComponent.h"

#include <array>
#include <memory>
#include <vector>

class Entity;

class MenuMovingShipsComponent : public StateMachineComponent {
public:
    static constexpr std::size_t kShipCount = 10;

    class ShipLayer : public IPersistable {
    public:
        // "speed", "scale_factor", "z_variance", each only when present.
        void Load(const Json::Value& value) override;
        Json::Value Save() const override;

        float speed = 0.0f;
        float scale_factor = 0.0f;
        // Added to the ships' base z order of 5.
        int z_variance = 0;
    };

    struct Ship {
        std::weak_ptr<Entity> entity;
        Vector2 target;
        float speed = 0.0f;
        bool in_use = false;
    };

    MenuMovingShipsComponent() : StateMachineComponent("MenuMovingShipsComponent") {}
    // The copy's routes start unresolved.
    MenuMovingShipsComponent(const MenuMovingShipsComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    // "ships_layers" (appended), "spawn_time", "ship_scale" (stored times (2.56, 1.67)).
    void Load(const Json::Value& value) override;
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;
    // The machine, then the ships' flights.
    void Update(const LogicUpdateEvent& event) override;

    // Sends a parked ship along a random route; nothing when the route, a layer or a ship is
    // missing.
    void SpawnShip();
    void UpdateShips(float dt);

    std::vector<ShipLayer> ships_layers;
    Min_Max<float> spawn_time;
    Vector2 ship_scale;
    std::array<Property<Factory::CogPath>, 5> paths{Property<Factory::CogPath>{"path_0", Factory::CogPath()},
                                                    Property<Factory::CogPath>{"path_1", Factory::CogPath()},
                                                    Property<Factory::CogPath>{"path_2", Factory::CogPath()},
                                                    Property<Factory::CogPath>{"path_3", Factory::CogPath()},
                                                    Property<Factory::CogPath>{"path_4", Factory::CogPath()}};
    std::vector<Ship> ships;
    CoolDown spawn_timer;

private:
    void RedrawTimer();
    void IdleEnter();
    void IdleUpdate();
    void SpawnShipEnter();
    void FakeUpdateEnter();
    void Warn(const char* what);

    bool warned = false;
};

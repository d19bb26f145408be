#pragma once
// Sends energy capsules along the straight track between its children "left" and "right", one
// every spawn_time seconds, each taking interp_time seconds, drawn just behind the owner. A
// capsule that has arrived is hidden and kept for the next launch; the list grows only while
// every capsule travels.
#include "foundation/CoolDown.h"
#include "foundation/Interpolator.h"
#include "foundation/Property.h"
#include "game/ambient/PropReactionComponent.h"

#include <memory>
#include <vector>

class Entity;

class EnergyCapsulesComponent : public PropReactionComponent {
public:
    struct Capsule {
        // Writes the capsule object's translation; the ends are those of the launch that made it.
        Interpolator<Vector2> path;
        std::weak_ptr<Entity> entity;
    };

    EnergyCapsulesComponent() : PropReactionComponent("EnergyCapsulesComponent") {}
    EnergyCapsulesComponent(const EnergyCapsulesComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // "interp_time", then "spawn_time", each only when present.
    void Load(const Json::Value& value) override;
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;
    void Update(const LogicUpdateEvent& event) override;

    // Relaunches the first parked capsule whose object lives, or makes a new one. Without the
    // ends, the archetype or the renderables nothing is made, with one warning.
    void SpawnCapsule();

    Property<bool> to_the_right{"to_the_right", true};
    Property<float> interp_time{"interp_time", 0.0f};
    Property<float> spawn_time{"spawn_time", 0.6f};
    CoolDown spawn_timer;
    std::vector<Capsule> capsules;

private:
    bool MakeCapsule();
    void Warn(const char* what);

    bool warned = false;
};

#pragma once
// A recharge station: charged, it gives the hero standing in it a fixed amount of mana (unless
// its mana is full), then stays empty for its recharge time. Forest droppers show
// "particles_forest", city ones a "pipe" and their "fill_particles" and "tank_particles"; one
// placed facing left mirrors its children and collider once at start.
#include "foundation/CoolDown.h"
#include "game/level/PickupSupport.h"
#include "objects/StateMachineComponent.h"

class CollisionPersistedEvent;
class ParticleSystemComponent;

class ManaDropperComponent : public StateMachineComponent {
public:
    ManaDropperComponent();
    ManaDropperComponent(const ManaDropperComponent& other);

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // "recharged_mana", "recharge_time" and, when present, "city".
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(Json::objectValue); }
    void Initialize() override;

    void UnChargedEnter();
    void UnChargedUpdate();
    void ChargedEnter();
    void OnCollisionPersisted(const CollisionPersistedEvent& event);

    CoolDown rechargeTimer;
    int rechargedMana = 0;
    bool city = false;

private:
    std::shared_ptr<ParticleSystemComponent> ChildParticles(const char* name) const;
    void Mirror();

    OnceWarning warning;
};

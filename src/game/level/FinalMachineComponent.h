#pragma once
// The machine that ends the last level: an explosive arrow breaks its eye, bursts fire at a marked
// place, runs its energy bar up and, after a while, ends the level through "NextLevelLoader";
// meanwhile the rocks around it ("Rock_prop") light up along a curve. Before and after the hit its
// energy glow follows the bar and the pulse of its glow object.
#include "foundation/CoolDown.h"
#include "foundation/Interpolator.h"
#include "foundation/Property.h"
#include "game/level/PickupSupport.h"
#include "objects/CogPath.h"
#include "objects/StateMachineComponent.h"

#include <cstdint>
#include <memory>
#include <vector>

class CollisionStartedEvent;
class Entity;

class FinalMachineComponent : public StateMachineComponent {
public:
    FinalMachineComponent();
    FinalMachineComponent(const FinalMachineComponent& other);

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // "finish_level_cd", "rock_alpha_interpolator", "energy_down_interp_time", "start_glow_cd",
    // each only when present.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;

    // The hit: the broken eye, the burst, and the wait for the level's end.
    void Explode();

    void IdleUpdate();
    void WaitEnter();
    void WaitUpdate();
    void OnCollisionStarted(const CollisionStartedEvent& event);

    Property<Factory::CogPath> particlesPosition{"destruction_particles_position", Factory::CogPath()};
    CoolDown finishCountdown;
    CoolDown glowCountdown;
    std::vector<std::weak_ptr<Entity>> rocks;
    float energyDrainTime = 0.0f;
    std::uint8_t rockAlpha = 0;
    Interpolator<unsigned char> rockAlphaCurve;

private:
    // The glow bar takes the pulse's alpha and the energy bar's fill.
    void FollowEnergyGlow();
    void EndLevel();

    OnceWarning warning;
};

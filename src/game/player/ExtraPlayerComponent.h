#pragma once
// The scripted second archer of a cinematic: it waits, draws its bow, shoots when told, runs away
// to either side and dies in a flash when a shielded enemy touches it. The cinematic changes its
// states by name ("Aim", "ScapeRight", "ScapeLeft") and calls ShootArrow; only the death is its own.
#include "foundation/CoolDown.h"
#include "objects/StateMachineComponent.h"

#include <memory>
#include <string>

class AnimationComponent;
class CollisionStartedEvent;
class PhysicsComponent;

class ExtraPlayerComponent : public StateMachineComponent {
public:
    ExtraPlayerComponent();
    ExtraPlayerComponent(const ExtraPlayerComponent& other);

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // "move_acceleration", "move_velocity"; a missing key reads 0.
    void Load(const Json::Value& value) override;
    // Only "move_velocity".
    Json::Value Save() const override;
    void Initialize() override;

    // Plays "ShootArrow" and sends an "arrow" straight right from a quarter of the archer's width
    // ahead and a tenth of its height above its centre.
    void ShootArrow();
    void OnCollisionStarted(const CollisionStartedEvent& event);
    // Switches the animation; a sheet named with "_Dark" lends the glow its "_glow" twin.
    void PlayAnimation(const std::string& name, bool loop);

    // The glow texture for a sheet: the name up to its first "_Dark" and "_glow"; empty without
    // "_Dark".
    static std::string GlowNameOf(const std::string& sheet);

    std::weak_ptr<PhysicsComponent> physics;
    std::weak_ptr<AnimationComponent> animation;
    std::weak_ptr<Entity> deathFlash;
    CoolDown deathTimer;
    float deathTime = 1.0f;
    float moveAcceleration = 0.0f;
    float moveVelocity = 0.0f;

private:
    void WaitingEnter();
    void AimEnter();
    void ScapeRightEnter();
    void ScapeLeftEnter();
    void ScapeRightUpdate();
    void ScapeLeftUpdate();
    void ScapeExit();
    void DieEnter();
    void DieUpdate();
    void StandStill();
    void StartRunning();
    // The running speed after this update's push, never above the top speed.
    float RunSpeed() const;
    void PlaySound(const char* name);
};

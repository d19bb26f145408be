#pragma once
// The level's hidden collectible ("Collectible"): a glowing orb in a ring of rocks that bobs while
// its rocks spin. The hero's touch sets the hero's collectible flag and refreshes the pause
// menu's progress; the orb rises, bursts with a sound, and its rocks fly apart and fade.
#include "foundation/Interpolator.h"
#include "game/level/PickupSupport.h"
#include "objects/StateMachineComponent.h"

#include <cstdint>

class CollisionStartedEvent;

class CollectibleComponent : public StateMachineComponent {
public:
    CollectibleComponent();
    CollectibleComponent(const CollectibleComponent& other);

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // Each of the seven keys only when present.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(); }
    void Initialize() override;

    void IdleUpdate();
    void TakenEnter();
    void TakenUpdate();
    void DissapearUpdate();
    void OnCollisionStarted(const CollisionStartedEvent& event);

    Interpolator<float> bob;
    Interpolator<float> rise;
    float bobHeight = 0.0f;
    float bobTime = 0.0f;
    float riseHeight = 0.0f;
    float riseTime = 0.0f;
    float rocksRotationSpeed = 0.0f;
    float rocksSeparateSpeed = 0.0f;
    std::uint8_t rocksAlphaChange = 0;

private:
    void FollowLight();
    void SpinRocks();
    template <class F> void ForEachRock(F f);
    float* OwnY();

    OnceWarning warning;
};

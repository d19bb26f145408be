#pragma once
// An arrow that hits like the plain one and then releases mana: a ManaExplosionEvent for switches
// and platforms, a burst and a sound. It blasts at each wall crawler it flies through, too.
#include "game/player/ArrowLogicComponent.h"
#include "game/player/ExplosionLight.h"

class ManaArrowComponent : public ArrowLogicComponent {
public:
    ManaArrowComponent();
    ManaArrowComponent(const ManaArrowComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;

    void SetUp() override;
    void UpdateFlight(const LogicUpdateEvent& event) override;
    bool OnCollisionStarted(const CollisionStartedEvent& event) override;
    void ShowExplosionLight();

    float manaExplosionRange = 200.0f;
    ExplosionLight light;
};

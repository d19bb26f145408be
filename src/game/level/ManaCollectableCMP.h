#pragma once
// The mana orb: collected, it fills the hero's mana by its amount, up to the limit.
#include "game/level/CollectableComponent.h"

class ManaCollectableCMP : public CollectableComponent {
public:
    ManaCollectableCMP();
    ManaCollectableCMP(const ManaCollectableCMP& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    void OnCollected() override;

    int rechargeAmount = 0;
};

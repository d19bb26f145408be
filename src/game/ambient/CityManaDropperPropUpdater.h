#pragma once
// The feed pipe of a city mana dropper bobs up and down over its tank, each dropper at its own
// pace and phase.
#include "foundation/Interpolator.h"
#include "game/ambient/PropReactionComponent.h"

class CityManaDropperPropUpdater : public PropReactionComponent {
public:
    CityManaDropperPropUpdater() : PropReactionComponent("CityManaDropperPropUpdater") {}
    // The copy writes nowhere until it is initialised.
    CityManaDropperPropUpdater(const CityManaDropperPropUpdater& other);

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // Registers, then a loop of 0.65 to 0.95 s a leg started at a random point of its first leg.
    void Initialize() override;
    void Update(const LogicUpdateEvent& event) override;

    float value = 0.0f;
    Interpolator<float> bob;
};

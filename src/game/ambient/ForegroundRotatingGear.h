#pragma once
// A foreground gear that turns at a steady speed, clockwise unless told otherwise.
#include "foundation/Property.h"
#include "game/ambient/PropReactionComponent.h"

class ForegroundRotatingGear : public PropReactionComponent {
public:
    ForegroundRotatingGear() : PropReactionComponent("ForegroundRotatingGear") {}
    ForegroundRotatingGear(const ForegroundRotatingGear& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // "gear_speed" (degrees per second), only when present.
    void Load(const Json::Value& value) override;
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Update(const LogicUpdateEvent& event) override;

    Property<float> gear_speed{"gear_speed", 100.0f};
    Property<bool> clock_wise{"clock_wise", true};
};

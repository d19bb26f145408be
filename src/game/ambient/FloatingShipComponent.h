#pragma once
// A ship that bobs round its place: x and y each run their own loop of random offsets on their
// own clock, so the motion never settles into one figure.
#include "foundation/Interpolator.h"
#include "foundation/MinMax.h"
#include "game/ambient/PropReactionComponent.h"

class FloatingShipComponent : public PropReactionComponent {
public:
    FloatingShipComponent() : PropReactionComponent("FloatingShipComponent") {}
    // The copy writes nowhere until it is initialised on its own owner.
    FloatingShipComponent(const FloatingShipComponent& other);

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // "x_move_dist", "y_move_dist", "min_max_time", "key_frame_num", each only when present.
    void Load(const Json::Value& value) override;
    // Registers, then builds both loops from the translation now.
    void Initialize() override;
    void Update(const LogicUpdateEvent& event) override;

    float x_move_dist = 0.0f;
    float y_move_dist = 0.0f;
    Min_Max<float> min_max_time;
    unsigned key_frame_num = 4;
    Interpolator<float> path_x;
    Interpolator<float> path_y;
};

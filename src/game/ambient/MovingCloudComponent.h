#pragma once
// A cloud drifting towards smaller x; once it has passed the tile map's left end it comes back
// beyond the right end. The ends are compared through both cameras, so a cloud on a parallax
// layer wraps where it is seen. Its layer's camera is stepped here before the wrap: clouds
// belong on parallax layers only, never on the main camera's.
#include "foundation/Property.h"
#include "game/ambient/PropReactionComponent.h"

class MovingCloudComponent : public PropReactionComponent {
public:
    MovingCloudComponent() : PropReactionComponent("MovingCloudComponent") {}
    MovingCloudComponent(const MovingCloudComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // "cloud_speed" (into "speed") and "debug_speed", each only when present.
    void Load(const Json::Value& value) override;
    bool ReadEditable(const Json::Value& object) override { return speed.ReadEditable(object); }
    void WriteEditable(Json::Value& object) const override { speed.WriteEditable(object); }
    void Update(const LogicUpdateEvent& event) override;
    // Without the "TileMap" object, its components or a camera the cloud drifts on unwrapped,
    // with one warning.
    void WrapAround(const LogicUpdateEvent& event);

    Property<float> speed{"speed", 30.0f};
    float debug_speed = 1.0f;

private:
    bool warned = false;
};

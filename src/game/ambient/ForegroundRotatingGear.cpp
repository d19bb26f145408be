/*
 * Turns its owner by gear_speed times the frame time at each update, with clock_wise giving the
 * sign. Load takes only the speed; the direction can be set through ReadEditable.
 */
#include "game/ambient/ForegroundRotatingGear.h"

#include "foundation/JsonUtils.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"

void ForegroundRotatingGear::Load(const Json::Value& value) {
    PropReactionComponent::Load(value);
    Utils::LoadValue(value["gear_speed"], gear_speed.value);
}

bool ForegroundRotatingGear::ReadEditable(const Json::Value& object) {
    // Both reads are done before the results are joined, since || alone would skip the second
    // after a success.
    const bool speed = gear_speed.ReadEditable(object);
    const bool way = clock_wise.ReadEditable(object);
    return speed || way;
}

void ForegroundRotatingGear::WriteEditable(Json::Value& object) const {
    gear_speed.WriteEditable(object);
    clock_wise.WriteEditable(object);
}

void ForegroundRotatingGear::Update(const LogicUpdateEvent& event) {
    const std::shared_ptr<TransformComponent> transform = GetOwnerComponent<TransformComponent>();
    if (!transform)
        return;
    // Orientation grows counter-clockwise.
    const float sense = clock_wise.value ? -1.0f : 1.0f;
    // At speed 100 and a frame of 0.02 seconds, a clockwise gear changes by -2 degrees.
    transform->transform.value.orientation += sense * gear_speed.value * event.dt;
}

/*
 * Makes an object drift around its starting point by running one looping interpolator for x and
 * another for y. Initialize fills both with legs between random offsets and aims them straight at
 * the owner's translation, so Update only has to advance them. Each leg draws its duration
 * separately per axis, which lets the two loops drift out of step. The interpolators hold raw
 * pointers into the transform, which must stay alive while Update runs.
 */
#include "game/ambient/FloatingShipComponent.h"

#include "foundation/JsonUtils.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"
#include "platform/Random.h"

namespace {

float Draw() {
    return static_cast<float>(platform::Random()) / static_cast<float>(platform::kRandomMax);
}

// At least 35 % of the distance, either way.
float Offset(float distance) {
    // With a distance of 100 the size lies between 35 and 100 and the sign is then drawn
    // separately, so the result is never between -35 and 35. A distance of 0 gives 0 and leaves
    // that axis still.
    const float least = 0.35f * distance;
    float offset = least + static_cast<float>(platform::Random()) * (distance - least) /
                               static_cast<float>(platform::kRandomMax);
    if (Draw() > 0.5f)
        offset = -offset;
    return offset;
}

} // namespace

FloatingShipComponent::FloatingShipComponent(const FloatingShipComponent& other)
    : PropReactionComponent(other), x_move_dist(other.x_move_dist), y_move_dist(other.y_move_dist),
      min_max_time(other.min_max_time), key_frame_num(other.key_frame_num), path_x(other.path_x),
      path_y(other.path_y) {
    path_x.setTarget(nullptr);
    path_y.setTarget(nullptr);
}

void FloatingShipComponent::Load(const Json::Value& value) {
    PropReactionComponent::Load(value);
    Utils::LoadValue(value["x_move_dist"], x_move_dist);
    Utils::LoadValue(value["y_move_dist"], y_move_dist);
    if (!Utils::IsMissing(value["min_max_time"]))
        min_max_time.Load(value["min_max_time"]);
    Utils::LoadValue(value["key_frame_num"], key_frame_num);
}

void FloatingShipComponent::Initialize() {
    RegisterProp();
    const std::shared_ptr<TransformComponent> transform = GetOwnerComponent<TransformComponent>();
    if (!transform)
        return;
    Vector2& at = transform->transform.value.translation;
    path_x.frames.clear();
    path_y.frames.clear();
    for (Interpolator<float>* path : {&path_x, &path_y}) {
        path->loop = true;
        path->setInterpFunction(5);
        path->Restart();
    }
    path_x.setTarget(&at.x);
    path_y.setTarget(&at.y);
    // These are copies because the paths write through the reference; every target below is
    // measured from the fixed start, so offsets don't add up from leg to leg.
    const float x0 = at.x;
    const float y0 = at.y;
    float prevX = x0;
    float prevY = y0;
    for (unsigned i = 0; i < key_frame_num; ++i) {
        const float dx = Offset(x_move_dist);
        const float dy = Offset(y_move_dist);
        path_x.AddKeyFrame(prevX, x0 + dx, min_max_time.GetRandom());
        path_y.AddKeyFrame(prevY, y0 + dy, min_max_time.GetRandom());
        prevX = x0 + dx;
        prevY = y0 + dy;
    }
    // Each axis ends where it began, giving key_frame_num + 1 legs; with key_frame_num 0 the one
    // leg goes from the start to itself.
    path_x.AddKeyFrame(prevX, x0, min_max_time.GetRandom());
    path_y.AddKeyFrame(prevY, y0, min_max_time.GetRandom());
}

void FloatingShipComponent::Update(const LogicUpdateEvent& event) {
    path_x.Update(event.dt);
    path_y.Update(event.dt);
}

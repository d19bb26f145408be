/*
 * Moves an object along a closed chain of random points around the spot it held at initialisation.
 * Initialize draws the points and stores them as legs of path, which writes its current value into
 * offset; NormalUpdate advances path and then places the owner at origin plus offset. Origin is
 * read once, so the owner must already stand in its place when Initialize runs.
 */
#include "game/ambient/FloatingComponent.h"

#include "objects/Entity.h"
#include "objects/TransformComponent.h"
#include "platform/Random.h"

#include <cmath>

FloatingComponent::FloatingComponent(const FloatingComponent& other)
    : StateMachineComponent(other), position_number(other.position_number), time(other.time),
      radius(other.radius), origin(other.origin), offset(other.offset), path(other.path) {
    // The copied path would otherwise still point at the other object's offset; Initialize aims it
    // at this one's.
    path.setTarget(nullptr);
}

std::shared_ptr<IClonable> FloatingComponent::Clone() const {
    return CloneOf(*this);
}

void FloatingComponent::Load(const Json::Value& value) {
    StateMachineComponent::Load(value);
    position_number = value["position_number"].asUInt();
    Utils::LoadMinMax("time", time, value);
    Utils::LoadMinMax("radius", radius, value);
}

Json::Value FloatingComponent::Save() const {
    Json::Value out(Json::objectValue);
    out["position_number"] = position_number;
    Utils::SaveMinMax("time", time, out);
    Utils::SaveMinMax("radius", radius, out);
    return out;
}

Vector2 FloatingComponent::RandomOffset() const {
    // 32767 / 5215.03 is just over 2 pi.
    const float angle = static_cast<float>(platform::Random()) / 5215.03f;
    const float r = radius.GetRandom();
    return Vector2(std::cos(angle) * r, std::sin(angle) * r);
}

void FloatingComponent::Initialize() {
    AddState(this, "Normal", nullptr, &FloatingComponent::NormalUpdate, nullptr);
    SetInitialState("Normal");
    const std::shared_ptr<TransformComponent> own = GetOwnerComponent<TransformComponent>();
    transform = own;
    if (own)
        origin = own->transform.value.translation;
    const Vector2 first = RandomOffset();
    Vector2 prev = first;
    const float least = 0.4f * radius.max;
    const float leastSquared = least * least;
    path.frames.clear();
    for (unsigned i = 0; i < position_number; ++i) {
        const float legTime = time.GetRandom();
        Vector2 next = RandomOffset();
        // A point too close to the last one is redrawn. With radius.max 50 the least distance is
        // 20, compared as 400 to spare the root; with radius.max 0 the limit is 0, which no
        // squared length falls below.
        while ((next - prev).LengthSquared() < leastSquared)
            next = RandomOffset();
        path.AddKeyFrame(prev, next, legTime);
        prev = next;
    }
    // Returning to the first point lets the loop repeat without a jump. With position_number 0
    // this is the sole leg, from first to first, so the offset stays constant.
    path.AddKeyFrame(prev, first, time.GetRandom());
    path.setTarget(&offset);
    path.setInterpFunction(0);
    path.loop = true;
    path.Restart();
}

void FloatingComponent::NormalUpdate() {
    path.Update(lastUpdateEvent.dt);
    if (const std::shared_ptr<TransformComponent> own = transform.lock())
        own->transform.value.translation = origin + offset;
}

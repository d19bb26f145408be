/*
 * Moves the "pipe" child vertically by looping an interpolator over two equal legs, down and then
 * up. The interpolator writes into value, and Update copies value into the pipe's local y.
 * Initialize must run before the first Update, since it gives the interpolator its target and its
 * key frames.
 */
#include "game/ambient/CityManaDropperPropUpdater.h"

#include "foundation/events/LogicUpdateEvent.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "platform/Random.h"

namespace {

// The pipe's height over the tank, in the dropper's own units.
constexpr float kTop = 0.28f;
constexpr float kBottom = -0.2f;

} // namespace

CityManaDropperPropUpdater::CityManaDropperPropUpdater(const CityManaDropperPropUpdater& other)
    : PropReactionComponent(other), value(other.value), bob(other.bob) {
    // A copied interpolator must not go on writing into the other object's value.
    bob.setTarget(nullptr);
}

void CityManaDropperPropUpdater::Initialize() {
    RegisterProp();
    bob.setTarget(&value);
    const float leg = static_cast<float>(platform::Random()) / 109223.33f + 0.65f;
    // Keeps a second Initialize from stacking more legs on the loop.
    bob.frames.clear();
    bob.AddKeyFrame(kTop, kBottom, leg);
    bob.AddKeyFrame(kBottom, kTop, leg);
    bob.loop = true;
    bob.setInterpFunction(0);
    bob.Restart();
    // Scales the random number to 0..leg: with a leg of 0.8, half the random range starts the pipe
    // 0.4 s in.
    bob.time = static_cast<float>(platform::Random()) / (static_cast<float>(platform::kRandomMax) / leg);
}

void CityManaDropperPropUpdater::Update(const LogicUpdateEvent& event) {
    bob.Update(event.dt);
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    const std::shared_ptr<Entity> pipe = hierarchy ? hierarchy->FindChild("pipe") : nullptr;
    if (const auto transform = pipe ? pipe->GetComponent<TransformComponent>() : nullptr)
        transform->transform.get().translation.y = value;
}

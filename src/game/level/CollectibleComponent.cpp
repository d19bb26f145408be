/*
 * Drives an orb through Idle, Taken and Dissapear, animating its height, a child light and a group
 * of child rocks. A touch by the hero moves it to Taken, where a second interpolator lifts it;
 * when that ends, the visuals are hidden, particles and a sound start, and Dissapear spreads and
 * fades the rocks. Both interpolators write straight into the owner's translation through a raw
 * pointer, so they need a target of their own for each instance. Missing children or components
 * are skipped, so an incomplete object still runs through its states.
 */
#include "game/level/CollectibleComponent.h"

#include "foundation/JsonUtils.h"
#include "foundation/events/ListenerHandler.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleSystemComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionEvent.h"
#include "platform/Random.h"
#include "sound/SoundComponent.h"

namespace {

constexpr unsigned char kSmootherStep = 5;

} // namespace

CollectibleComponent::CollectibleComponent() : StateMachineComponent("CollectibleComponent") {}

CollectibleComponent::CollectibleComponent(const CollectibleComponent& other)
    : StateMachineComponent(other), bob(other.bob), rise(other.rise), bobHeight(other.bobHeight),
      bobTime(other.bobTime), riseHeight(other.riseHeight), riseTime(other.riseTime),
      rocksRotationSpeed(other.rocksRotationSpeed), rocksSeparateSpeed(other.rocksSeparateSpeed),
      rocksAlphaChange(other.rocksAlphaChange) {
    // The copied interpolators still point at the other object's height, and updating them would
    // move that object or write to freed memory. Initialize and TakenEnter set the copy's own
    // targets.
    bob.setTarget(nullptr);
    rise.setTarget(nullptr);
}

void CollectibleComponent::Load(const Json::Value& value) {
    Utils::LoadValue(value["distance_up"], bobHeight);
    Utils::LoadValue(value["interpolate_time"], bobTime);
    Utils::LoadValue(value["distance_up_taken"], riseHeight);
    Utils::LoadValue(value["interpolate_time_taken"], riseTime);
    Utils::LoadValue(value["rocks_rotation_speed"], rocksRotationSpeed);
    Utils::LoadValue(value["rocks_separate_speed"], rocksSeparateSpeed);
    const Json::Value& alpha = value["rocks_alpha_change"];
    // The cast keeps only the low eight bits, so useful values run from 0 to 255; 256 would turn
    // into 0 and the rocks would not fade.
    if (!Utils::IsMissing(alpha))
        rocksAlphaChange = static_cast<std::uint8_t>(alpha.asInt());
}

void CollectibleComponent::Initialize() {
    getOwner()->getEventListener().AddHandler<CollectibleComponent, const CollisionStartedEvent>(
        this, &CollectibleComponent::OnCollisionStarted);
    AddState(this, "Idle", nullptr, &CollectibleComponent::IdleUpdate, nullptr);
    AddState(this, "Taken", &CollectibleComponent::TakenEnter, &CollectibleComponent::TakenUpdate, nullptr);
    AddState(this, "Dissapear", nullptr, &CollectibleComponent::DissapearUpdate, nullptr);
    bob.setInterpFunction(kSmootherStep);
    bob.loop = true;
    float* y = OwnY();
    bob.setTarget(y);
    const float y0 = y ? *y : 0.0f;
    // A copy inherits the frames of its source, built around another height, so they are dropped
    // before new ones are added.
    bob.frames.clear();
    // Two frames make one closed cycle: from a height of 10 with a bob height of 4, the orb goes
    // from 10 to 14 and back to 10. Ending where it began keeps the loop free of a jump.
    bob.AddKeyFrame(y0, y0 + bobHeight, bobTime);
    bob.AddKeyFrame(y0 + bobHeight, y0, bobTime);
    SetInitialState("Idle");
}

// Points into the transform component, so it is usable only while that component lives. Null when
// the owner has no transform.
float* CollectibleComponent::OwnY() {
    const auto transform = GetOwnerComponent<TransformComponent>();
    return transform ? &transform->transform.get().translation.y : nullptr;
}

// Calls f with the children of "CollectibleDummy" and does nothing if that object or its hierarchy
// is missing. The search is repeated on each call, so no pointers to rocks are kept between
// frames.
template <class F> void CollectibleComponent::ForEachRock(F f) {
    const std::shared_ptr<Entity> dummy = FindDescendant(getOwner(), "CollectibleDummy");
    const auto rocks = dummy ? dummy->GetComponent<ObjectHierarchyComponent>() : nullptr;
    if (rocks)
        rocks->ForEachChild(f, true);
}

void CollectibleComponent::FollowLight() {
    const std::shared_ptr<Entity> light = FindDescendant(getOwner(), "orb_light");
    const auto look = light ? light->GetComponent<RenderableComponent>() : nullptr;
    const auto glow = GetOwnerComponent<GlowRenderableComponent>();
    if (!look || !glow) {
        warning.Say("CollectibleComponent", "no child \"orb_light\" or no glow of its own");
        return;
    }
    // Copies the alpha of the owner's glow on every call, so the light brightens and dims together
    // with the orb.
    look->color.value.a = glow->getGlowAlpha();
}

void CollectibleComponent::SpinRocks() {
    const std::shared_ptr<Entity> dummy = FindDescendant(getOwner(), "CollectibleDummy");
    const auto turn = dummy ? dummy->GetComponent<TransformComponent>() : nullptr;
    if (!turn) {
        warning.Say("CollectibleComponent", "no child \"CollectibleDummy\"");
        return;
    }
    // Per frame, not per second.
    turn->transform.get().orientation += rocksRotationSpeed;
    // On top of the turn of the whole ring, a rock with a transform gets its own random turn of 1
    // to 2 units per call, which keeps the rocks from rotating in step.
    ForEachRock([](const std::shared_ptr<Entity>& rock) {
        if (const auto transform = rock->GetComponent<TransformComponent>())
            transform->transform.get().orientation +=
                1.0f + static_cast<float>(platform::Random()) / static_cast<float>(platform::kRandomMax);
    });
}

void CollectibleComponent::IdleUpdate() {
    bob.Update(lastUpdateEvent.dt);
    FollowLight();
    SpinRocks();
}

void CollectibleComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    // Without the state test, a second contact during the rise would enter Taken again and restart
    // the lift from the current height.
    if (event.IsOtherNamed("red_davide") && !IsCurrentState("Taken"))
        ChangeState("Taken");
}

void CollectibleComponent::TakenEnter() {
    float* y = OwnY();
    // The rise begins at whatever height the bob had reached, so the orb does not jump. Taken at
    // 12 with a rise height of 30, it ends at 42.
    const float y0 = y ? *y : 0.0f;
    rise.setTarget(y);
    // A frame is added only if there is none; otherwise the first one is rewritten from the
    // current height, so repeated entries do not pile up frames.
    if (rise.frames.empty())
        rise.AddKeyFrame(y0, y0 + riseHeight, riseTime < 0.0f ? 0.0f : riseTime);
    else
        rise.SetFirstFrame(y0, y0 + riseHeight, riseTime, false);
    rise.loop = false;
    rise.Restart();
    const std::shared_ptr<Entity> player = Factory::FindObject("red_davide");
    if (const auto control = player ? player->GetComponent<PlayerControlComponent>() : nullptr) {
        // Set before the refresh, so the pause menu is updated with the flag already up.
        control->collectibleTaken = true;
        control->RefreshPauseMenuProgress();
    }
}

void CollectibleComponent::TakenUpdate() {
    rise.Update(lastUpdateEvent.dt);
    FollowLight();
    SpinRocks();
    // Everything below runs once per rise, because the state changes at the end. Until then only
    // the height, the light and the rocks move.
    if (!rise.isFinished())
        return;
    if (const auto look = GetOwnerComponent<RenderableComponent>())
        look->visible.value = false;
    const std::shared_ptr<Entity> owner = getOwner();
    if (const std::shared_ptr<Entity> light = FindDescendant(owner, "orb_light"))
        if (const auto look = light->GetComponent<RenderableComponent>())
            look->visible.value = false;
    // The emitters are switched on after the orb and its light are hidden, so the burst takes
    // their place.
    if (const std::shared_ptr<Entity> burst = FindDescendant(owner, "taken_particles"))
        if (const auto particles = burst->GetComponent<ParticleSystemComponent>())
            for (const auto& emitter : particles->getEmitters())
                emitter->active = true;
    if (const auto sounds = GetOwnerComponent<SoundComponent>())
        sounds->Play("manaExplosion");
    ChangeState("Dissapear");
}

// No state follows this one: it keeps running after the rocks have become invisible, and the owner
// is not destroyed here.
void CollectibleComponent::DissapearUpdate() {
    SpinRocks();
    const float grow = 1.0f + rocksSeparateSpeed;
    const std::uint8_t fade = rocksAlphaChange;
    ForEachRock([grow, fade](const std::shared_ptr<Entity>& rock) {
        // Multiplying makes the spread speed up: with a separate speed of 0.05, a rock at 10 moves
        // to 10.5, then 11.025. One at the origin stays there.
        if (const auto transform = rock->GetComponent<TransformComponent>())
            transform->transform.get().translation *= grow;
        if (const auto look = rock->GetComponent<RenderableComponent>()) {
            std::uint8_t& alpha = look->color.value.a;
            // Stops at 0 instead of wrapping round: an alpha of 3 with a fade of 5 would otherwise
            // become 254 and the rock would flash back into view.
            alpha = alpha > fade ? static_cast<std::uint8_t>(alpha - fade) : 0;
        }
    });
}

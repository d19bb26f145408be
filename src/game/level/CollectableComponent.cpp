/*
 * Runs a pick-up as a three-state machine that steers by one object looked up by name. CheckRange
 * waits until that object is near, GoToTarget moves the owner towards it with a growing speed, and
 * Collected calls the OnCollected hook, spawns an effect and destroys the owner. The states share
 * the cached target, and both thresholds are compared as squared distances. Load has to run before
 * Initialize, because the first lookup uses the loaded name.
 */
#include "game/level/CollectableComponent.h"

#include "foundation/JsonUtils.h"
#include "foundation/events/ListenerHandler.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionEvent.h"

#include <cfloat>
#include <cmath>

namespace {

// Closer than this there is no direction to fly in.
constexpr float kNoDirection = 1e-5f;

std::shared_ptr<TransformComponent> TransformOf(const std::shared_ptr<Entity>& entity) {
    return entity ? entity->GetComponent<TransformComponent>() : nullptr;
}

} // namespace

CollectableComponent::CollectableComponent(std::string typeName) : StateMachineComponent(std::move(typeName)) {}

// The cached target and the warning are left out, so a copy resolves its own target. The ranges
// arrive already squared and must not be squared again here.
CollectableComponent::CollectableComponent(const CollectableComponent& other)
    : StateMachineComponent(other), collectRange(other.collectRange), range(other.range), speed(other.speed),
      speedGrowth(other.speedGrowth), followedName(other.followedName),
      configuredCollectRange(other.configuredCollectRange) {}

void CollectableComponent::Load(const Json::Value& value) {
    speed = 0.0f;
    range.value = 0.0f;
    configuredCollectRange = 0.0f;
    followedName.clear();
    Utils::LoadValue(value["collectable_speed"], speed);
    Utils::LoadValue(value["range"], range.value);
    Utils::LoadValue(value["collectable_range"], configuredCollectRange);
    Utils::LoadValue(value["object_to_follow"], followedName);
    // Squared once here so that the range check needs no square root: a configured 100 becomes
    // 10000 and is compared with dx² + dy².
    range.value *= range.value;
    collectRange = configuredCollectRange * configuredCollectRange;
}

Json::Value CollectableComponent::Save() const {
    Json::Value out(Json::objectValue);
    out["collectable_speed"] = speed;
    // The configured value goes out, not the squared one. Load squares what it reads, so writing
    // 25 for a range of 5 would come back as 625.
    out["collectable_range"] = configuredCollectRange;
    out["object_to_follow"] = followedName;
    return out;
}

bool CollectableComponent::ReadEditable(const Json::Value& object) {
    if (range.ReadEditable(object))
        range.value *= range.value;
    return false;
}

void CollectableComponent::WriteEditable(Json::Value& object) const {
    range.WriteEditable(object);
}

void CollectableComponent::Initialize() {
    getOwner()->getEventListener().AddHandler<CollectableComponent, const CollisionStartedEvent>(
        this, &CollectableComponent::OnCollisionStarted);
    AddState(this, "CheckRange", nullptr, &CollectableComponent::CheckRangeUpdate, nullptr);
    AddState(this, "GoToTarget", nullptr, &CollectableComponent::GoToTargetUpdate, nullptr);
    AddState(this, "Collected", &CollectableComponent::CollectedEnter, nullptr, nullptr);
    SetInitialState("CheckRange");
    // This lookup may find nothing if the object does not exist yet; Followed() repeats it on
    // later updates.
    followed = Factory::FindObject(followedName);
}

// Answers from the weak pointer while the object is alive and still bears the name, and searches
// by name otherwise. The result can be null, so each caller has to test it.
std::shared_ptr<Entity> CollectableComponent::Followed() {
    std::shared_ptr<Entity> target = followed.lock();
    if (!target || !target->isAlive() || target->getName() != followedName) {
        target = Factory::FindObject(followedName);
        followed = target;
        if (!target)
            warning.Say(getTypeName(), "no object \"" + followedName + "\" to follow yet");
    }
    return target;
}

void CollectableComponent::CheckRangeUpdate() {
    const auto own = GetOwnerComponent<TransformComponent>();
    const auto target = TransformOf(Followed());
    if (!own || !target)
        return;
    const Vector2 d = target->transform.get().translation - own->transform.get().translation;
    if (range.value >= d.x * d.x + d.y * d.y)
        ChangeState("GoToTarget");
}

void CollectableComponent::GoToTargetUpdate() {
    const auto own = GetOwnerComponent<TransformComponent>();
    const auto target = TransformOf(Followed());
    if (!own || !target)
        return;
    // A reference into the owner's transform: assigning to it below moves the pick-up.
    Vector2& position = own->transform.get().translation;
    const Vector2 goal = target->transform.get().translation;
    const Vector2 d = goal - position;
    // Kept finite: the growth never stops while the chase lasts.
    speed = std::fmin(speed * speedGrowth, FLT_MAX);
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    // The speed has already grown for this frame, so growth depends on the number of updates, not
    // on time. From 100 with a growth of 1.05, the first step uses 105 and the second 110.25.
    const float step = lastUpdateEvent.dt * speed;
    if (distance > kNoDirection) {
        // A step that would pass the target ends on it, or a fast orb swings across it for good.
        if (step >= distance)
            position = goal;
        else
            position += d * (step / distance);
    }
    // Tests the distance from before the move. With a collect range of 5, a distance of 20 and a
    // step of 30, the pick-up lands on the target but 25 >= 400 fails; the next update measures 0
    // and collects.
    if (collectRange >= distance * distance)
        ChangeState("Collected");
}

void CollectableComponent::CollectedEnter() {
    // The hook runs first, while the owner still exists and has not been told to destroy itself.
    OnCollected();
    const auto target = TransformOf(Followed());
    const auto own = GetOwnerComponent<TransformComponent>();
    const Vector2 at = target ? target->transform.get().translation
                              : (own ? own->transform.get().translation : Vector2());
    Factory::CreateArchetypeAt("ManaCollectEffect", at);
    getOwner()->Destroy();
}

// Destroys the owner directly instead of entering Collected, so neither OnCollected nor the effect
// runs.
void CollectableComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    if (!event.other && event.contactKind == 2)
        getOwner()->Destroy();
}

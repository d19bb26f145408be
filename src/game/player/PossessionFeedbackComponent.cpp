/*
 * Drives one flying effect through three states: idle until MoveToPoint or Follow asks for Moving,
 * then stepping towards targetPoint, then Arrived until the trailing points are gone. The flag
 * follow is used twice: while moving it decides whether targetPoint is refreshed from
 * targetEntity, and after arrival a false value asks for one burst of end particles. Initialize
 * must run before either request, because it registers the states and records the scale that the
 * shrinking starts from.
 */
#include "game/player/PossessionFeedbackComponent.h"

#include "foundation/Utils.h"
#include "foundation/events/ListenerHandler.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "game/enemies/EnemyRoutines.h"
#include "game/ui/PauseEvents.h"
#include "graphics/ParticleSystemComponent.h"
#include "graphics/TailRenderableComponent.h"
#include "objects/DestroyEntityCallBack.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kNearZero = 0.00001f;
// A following tail's strands start scattered within this share of its size and wave between
// these bounds.
constexpr float kStrandScatter = 0.3f;
constexpr float kWaveNumDivisor = 409.5875f;
constexpr float kWaveNumBase = 100.0f;
constexpr float kSinSizeDivisor = 6553.4f;
constexpr float kSinSizeBase = 3.0f;

} // namespace

// The distance is squared once here so that MovingUpdate can compare it with LengthSquared and
// take no root each frame; 3 is held as 9, and Save turns it back into 3.
void PossessionFeedbackComponent::Load(const Json::Value& value) {
    speed = value["speed"].asFloat();
    const float arrived = value["arrived_distance"].asFloat();
    arrivedDistanceSquared = arrived * arrived;
}

Json::Value PossessionFeedbackComponent::Save() const {
    Json::Value value(Json::objectValue);
    value["speed"] = speed;
    value["arrived_distance"] = std::sqrt(arrivedDistanceSquared);
    return value;
}

void PossessionFeedbackComponent::Initialize() {
    const std::shared_ptr<Entity> owner = getOwner();
    if (!owner)
        return;
    kesh::ListenerHandler& listener = owner->getEventListener();
    listener.Subscribe<PossessionFeedbackComponent, const PauseStartedEvent>(
        this, &PossessionFeedbackComponent::OnPauseStarted);
    listener.Subscribe<PossessionFeedbackComponent, const PauseEndedEvent>(
        this, &PossessionFeedbackComponent::OnPauseEnded);
    using P = PossessionFeedbackComponent;
    AddState(this, "Inactive", nullptr, nullptr, nullptr);
    AddState(this, "Moving", &P::MovingEnter, &P::MovingUpdate, nullptr);
    AddState(this, "Arrived", &P::ArrivedEnter, &P::ArrivedUpdate, nullptr);
    SetInitialState("Inactive");
    // MovingUpdate multiplies this recorded scale rather than the current one; otherwise the
    // shrinking would compound from frame to frame.
    if (const auto transform = owner->GetComponent<TransformComponent>())
        restScale = transform->transform.get().scale;
}

void PossessionFeedbackComponent::MoveToPoint(const Vector2& target) {
    ChangeState("Moving");
    follow = false;
    targetPoint = target;
}

// The target is held weakly, so this effect does not keep it alive. With followTarget false the
// entity is ignored and the effect heads for the targetPoint already stored.
void PossessionFeedbackComponent::Follow(bool followTarget, const std::shared_ptr<Entity>& target) {
    ChangeState("Moving");
    follow = followTarget;
    targetEntity = target;
}

void PossessionFeedbackComponent::MovingEnter() {
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    if (!follow || !hierarchy)
        return;
    hierarchy->ForEachChild(
        [](const std::shared_ptr<Entity>& child) {
            if (const auto transform = child->GetComponent<TransformComponent>())
                transform->transform.get().translation = Utils::GetRandomVector2(
                    Vector2(-kStrandScatter, -kStrandScatter), Vector2(kStrandScatter, kStrandScatter));
            if (const auto tail = child->GetComponent<TailRenderableComponent>()) {
                tail->tail.wave_num = static_cast<float>(platform::Random()) / kWaveNumDivisor + kWaveNumBase;
                tail->tail.sin_size = static_cast<float>(platform::Random()) / kSinSizeDivisor + kSinSizeBase;
            }
        },
        false);
}

void PossessionFeedbackComponent::MovingUpdate() {
    const auto transform = GetOwnerComponent<TransformComponent>();
    if (!transform)
        return;
    Transform& own = transform->transform.get();
    // If the target is gone or has no transform, Arrived is requested but the method carries on,
    // so this frame still uses the last known targetPoint.
    if (follow) {
        const std::shared_ptr<Entity> target = targetEntity.lock();
        const auto followed = target ? target->GetComponent<TransformComponent>() : nullptr;
        if (followed)
            targetPoint = followed->transform.get().translation;
        else
            ChangeState("Arrived");
    }
    const Vector2 d = targetPoint - own.translation;
    const float distanceSquared = d.LengthSquared();
    // With speed 50 and dt 0.1 the step is 5, so a target 4 away is reached at once because 25 >=
    // 16. A frame with a zero step can arrive only through the distance test.
    const float step = speed * lastUpdateEvent.dt;
    // A step that reaches or passes the target lands on it; otherwise a fast tail with a small
    // arrival distance would swing across its target for ever.
    if (arrivedDistanceSquared > distanceSquared || (step > 0.0f && step * step >= distanceSquared)) {
        own.translation = targetPoint;
        ChangeState("Arrived");
        return;
    }
    // k grows from near 0 far away to 1 at the arrival distance: with 10 held and a squared
    // distance of 40 it is 0.25, leaving three quarters of restScale. A squared distance near zero
    // gets here only with a tiny arrival distance and step, and k = 0 then avoids dividing by
    // zero.
    const float k = std::fabs(distanceSquared) < kNearZero ? 0.0f : arrivedDistanceSquared / distanceSquared;
    own.scale = restScale * std::max(0.0f, 1.0f - k);
    own.translation += d.GetNormalized() * step;
}

// Emission has to stop first, because ArrivedUpdate waits for the tails to run empty.
void PossessionFeedbackComponent::ArrivedEnter() {
    if (const auto particles = GetOwnerComponent<ParticleSystemComponent>())
        particles->setEmit(false);
    if (const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>())
        ForEachDescendant(
            *hierarchy,
            [](const std::shared_ptr<Entity>& node) {
                if (const auto tail = node->GetComponent<TailRenderableComponent>())
                    tail->tail.emit_plots = false;
            },
            true);
}

void PossessionFeedbackComponent::ArrivedUpdate() {
    const std::shared_ptr<Entity> owner = getOwner();
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    if (owner && hierarchy) {
        // Starts true, so an owner whose children have no tails finishes on the first update; one
        // tail with points left is enough to wait.
        bool tailsEmpty = true;
        hierarchy->ForEachChild(
            [&tailsEmpty](const std::shared_ptr<Entity>& child) {
                if (const auto tail = child->GetComponent<TailRenderableComponent>())
                    tailsEmpty = tailsEmpty && tail->tail.points.empty();
            },
            false);
        if (tailsEmpty) {
            // Leaving Arrived keeps this block from running again, so the callback that destroys
            // the entity is added once while the particles play out.
            ChangeState("Inactive");
            if (const auto particles = GetOwnerComponent<ParticleSystemComponent>()) {
                particles->setEmit(false);
                particles->setPersistent(false);
                particles->AddCallBack(std::make_shared<DestroyEntityCallBack>(owner));
            } else {
                owner->Destroy(false);
            }
        }
    }
    // The burst comes on the first Arrived update, without waiting for the tails. Setting follow
    // to true marks it as done, since this method can run again on later updates.
    if (!follow) {
        follow = true;
        const auto transform = GetOwnerComponent<TransformComponent>();
        Factory::CreateArchetypeAt("posses_fail_end_particles",
                                   transform ? transform->transform.get().translation : Vector2());
    }
}

void PossessionFeedbackComponent::OnPauseStarted(const PauseStartedEvent&) {
    if (const auto particles = GetOwnerComponent<ParticleSystemComponent>())
        particles->SetActive(false);
}

void PossessionFeedbackComponent::OnPauseEnded(const PauseEndedEvent&) {
    if (const auto particles = GetOwnerComponent<ParticleSystemComponent>())
        particles->SetActive(true);
}

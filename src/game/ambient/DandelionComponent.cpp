/*
 * Runs one seed through a cycle of states. "Active" shows it and asks for "Impulse", which sets
 * velocity, drag and tilt and asks for "Idle". "Idle" waits for a random time, plays the puff
 * sheet up to its release frame and asks for "Impulse" again. Entering "Idle" is also where a seed
 * long out of view is sent to "Inactive", which hides it. Initialize has to come first, since it
 * registers the states and finds the body they work on.
 */
#include "game/ambient/DandelionComponent.h"

#include "foundation/CallBack.h"
#include "graphics/AnimationComponent.h"
#include "graphics/Camera.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/ParticleSystemComponent.h"
#include "graphics/RenderableComponent.h"
#include "graphics/RendererCulling.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/PhysicsComponent.h"

#include <cmath>

namespace {

constexpr const char* kIdleSheet = "Idle";
constexpr const char* kImpulseSheet = "Impulse";
// The frame of the puff sheet at which the seed lets go.
constexpr int kReleaseFrame = 5;

} // namespace

std::shared_ptr<IClonable> DandelionComponent::Clone() const {
    return CloneOf(*this);
}

void DandelionComponent::Load(const Json::Value& value) {
    Utils::LoadMinMax("impulse", impulse, value);
    Utils::LoadMinMax("impulse_time", impulse_time, value);
    Utils::LoadValue(value["drag_up"], drag_up);
    Utils::LoadValue(value["out_of_range_max_time"], out_of_range_max_time);
}

void DandelionComponent::Initialize() {
    AddState(this, "Active", &DandelionComponent::ActiveEnter, nullptr, nullptr);
    AddState(this, "Inactive", &DandelionComponent::InactiveEnter, nullptr, nullptr);
    AddState(this, "Idle", &DandelionComponent::IdleEnter, &DandelionComponent::IdleUpdate, nullptr);
    AddState(this, "Impulse", &DandelionComponent::ImpulseEnter, nullptr, nullptr);
    SetInitialState("Inactive");
    const std::shared_ptr<PhysicsComponent> body = GetOwnerComponent<PhysicsComponent>();
    physics = body;
    // Taken before the first impulse puts drag_up in its place; IdleUpdate restores it once the
    // seed sinks.
    if (body)
        base_drag = body->drag;
    // The end of the puff sheet is what brings the seed back to its idle look, through
    // OnImpulseAnimationEnd.
    if (const std::shared_ptr<AnimationComponent> animation = GetOwnerComponent<AnimationComponent>())
        animation->AddCallBack(kImpulseSheet, MakeMemberCallBack<DandelionComponent>(
                                                  this, &DandelionComponent::OnImpulseAnimationEnd));
}

void DandelionComponent::SetShown(bool shown) {
    if (const std::shared_ptr<RenderableComponent> look = GetOwnerComponent<RenderableComponent>())
        look->setVisible(shown);
    const std::shared_ptr<ObjectHierarchyComponent> hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    // Without a hierarchy only the seed's own renderable has been switched.
    if (!hierarchy)
        return;
    hierarchy->ForEachChild(
        [shown](const std::shared_ptr<Entity>& child) {
            if (const std::shared_ptr<ParticleSystemComponent> particles =
                    child->GetComponent<ParticleSystemComponent>()) {
                particles->setEmit(shown);
                particles->SetActive(shown);
            }
        },
        true);
}

// The count grows in IdleUpdate whether or not the seed is in view, and this check clears it when
// it finds the seed on screen. It therefore measures the time since the last such check or since
// release. With a limit of 5 s, a count of 5.0 keeps the seed and 5.1 retires it.
bool DandelionComponent::IsOutOfRangeTooLong() {
    const std::shared_ptr<TransformComponent> place = GetOwnerComponent<TransformComponent>();
    const std::shared_ptr<RenderableComponent> look = GetOwnerComponent<RenderableComponent>();
    const std::shared_ptr<Camera> camera = look ? look->getCamera() : nullptr;
    const std::shared_ptr<Entity> cameraOwner = camera ? camera->getOwner() : nullptr;
    const std::shared_ptr<TransformComponent> cameraPlace =
        cameraOwner ? cameraOwner->GetComponent<TransformComponent>() : nullptr;
    // With no place or no camera to judge by, the seed counts as in range and stays in flight.
    if (!place || !cameraPlace)
        return false;
    // Seeds are judged against the view even where the renderer does not cull.
    const bool culling = Renderer::isCullingEnabled();
    Renderer::setCullingEnabled(true);
    const bool onScreen =
        Renderer::IsOnScreen(place->transform.value, cameraPlace->transform.value.GetInverseMatrix());
    // The switch is shared by the whole renderer, so it goes back to what it was before anything
    // else relies on it.
    Renderer::setCullingEnabled(culling);
    if (onScreen) {
        out_of_range_time = 0.0f;
        return false;
    }
    return out_of_range_time > out_of_range_max_time;
}

void DandelionComponent::InactiveEnter() {
    SetShown(false);
}

void DandelionComponent::ActiveEnter() {
    // A pooled seed still carries the count of its last flight, which could retire it at its first
    // check.
    out_of_range_time = 0.0f;
    SetShown(true);
    ChangeState("Impulse");
    if (const std::shared_ptr<PhysicsComponent> body = physics.lock())
        body->velocity = Vector2();
}

void DandelionComponent::ImpulseEnter() {
    Vector2 v = impulse.GetRandom();
    // The configured impulse is written for a seed travelling rightwards; one from the right gets
    // it mirrored.
    if (!from_left)
        v.x = -v.x;
    // Kept so that IdleUpdate can reapply the sideways speed at each step.
    drift_x = v.x;
    if (const std::shared_ptr<PhysicsComponent> body = physics.lock()) {
        body->velocity = v;
        body->drag = drag_up;
    }
    // Turns the seed to point along its flight, with 0 degrees meaning straight up: an impulse of
    // (0, 1) gives 90 - 90 = 0, and (1, 1) gives 45 - 90 = -45.
    if (const std::shared_ptr<TransformComponent> place = GetOwnerComponent<TransformComponent>())
        place->transform.value.orientation = std::atan2(v.y, v.x) * 180.0f / 3.1415927f - 90.0f;
    const std::shared_ptr<ObjectHierarchyComponent> hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    if (const std::shared_ptr<ParticleSystemComponent> burst =
            hierarchy ? hierarchy->GetChildComponent<ParticleSystemComponent>("impulse_particles")
                      : nullptr) {
        // The burst has to start over for each impulse, so it is reset before it is switched on.
        burst->Reset();
        burst->SetActive(true);
    }
    ChangeState("Idle");
}

// Draws a fresh wait before the next puff. The range check sits here, so a seed can only be
// retired right after an impulse, not in the middle of a puff.
void DandelionComponent::IdleEnter() {
    impulse_timer.ready = false;
    impulse_timer.elapsed = 0.0f;
    impulse_timer.duration = impulse_time.GetRandom();
    if (IsOutOfRangeTooLong())
        ChangeState("Inactive");
}

void DandelionComponent::IdleUpdate() {
    const float dt = lastUpdateEvent.dt;
    out_of_range_time += dt;
    const std::shared_ptr<PhysicsComponent> body = physics.lock();
    const std::shared_ptr<TransformComponent> place = GetOwnerComponent<TransformComponent>();
    const std::shared_ptr<AnimationComponent> animation = GetOwnerComponent<AnimationComponent>();
    if (body && place) {
        float& orientation = place->transform.value.orientation;
        // The first sinking step after a tilted impulse. The tilt doubles as a flag: ImpulseEnter
        // sets it and clearing it here keeps the block from running again until the next impulse.
        // The seed's own drag returns, and the puff sheet, held at its release frame during the
        // rise, plays on.
        if (body->velocity.y < 0.0f && (orientation <= -0.00001f || orientation >= 0.00001f)) {
            body->drag = base_drag;
            orientation = 0.0f;
            if (animation && animation->currentAnimation == kImpulseSheet)
                animation->play = true;
        }
        // Drag would wear the sideways drift down.
        body->velocity.x = drift_x;
    }
    impulse_timer.Update(dt);
    // Once the wait is over, the first step to get past here starts the puff sheet, and later ones
    // watch for its release frame.
    if (!impulse_timer.ready || !animation)
        return;
    if (animation->currentAnimation == kImpulseSheet) {
        if (animation->getCurrFrame() == kReleaseFrame) {
            // Holds the sheet at this frame while the seed rises; the sinking branch above lets it
            // go on.
            animation->play = false;
            ChangeState("Impulse");
        }
        return;
    }
    // The glow has its own texture for each sheet, so the two are changed together here and in
    // OnImpulseAnimationEnd.
    animation->ChangeAnimation(kImpulseSheet, false, true);
    if (const std::shared_ptr<GlowRenderableComponent> glow = GetOwnerComponent<GlowRenderableComponent>())
        glow->SetGlowTexture("DandelionGlowImpulse");
}

// Puts back the idle sheet and glow. Until then IdleUpdate still sees the puff sheet as current
// and cannot start a new puff.
void DandelionComponent::OnImpulseAnimationEnd() {
    const std::shared_ptr<AnimationComponent> animation = GetOwnerComponent<AnimationComponent>();
    if (!animation)
        return;
    animation->ChangeAnimation(kIdleSheet, true, true);
    if (const std::shared_ptr<GlowRenderableComponent> glow = GetOwnerComponent<GlowRenderableComponent>())
        glow->SetGlowTexture("DandelionGlow");
}

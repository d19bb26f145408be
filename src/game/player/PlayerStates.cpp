// The states of walking, jumping, falling and the scripted walks; the bow's and death's states
// are in PlayerBow.cpp and PlayerProgress.cpp.
#include "app/Input.h"
#include "engine/Engine.h"
#include "game/player/PlayerControlComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsComponent.h"
#include "platform/Audio.h"
#include "sound/SoundComponent.h"
#include "sound/Voice.h"

#include <algorithm>
#include <cmath>

namespace {

// The bow's rest angles after a walk, facing right and left (35 and 145 degrees).
constexpr float kRestAimRight = 0.6108653f;
// This is pi minus the right-hand angle, 3.1415927 - 0.6108653, so the two rest poses mirror each
// other.
constexpr float kRestAimLeft = 2.5307274f;
// Horizontal input counts from this stick deflection.
constexpr float kStickThreshold = 0.00001f;
// Updates "Idle" waits before walking, so a tap does not start a walk at once.
constexpr unsigned kIdleUpdatesBeforeMove = 3;
// The share of the top speed left when a short walk ends over a ledge.
constexpr float kClampedFallSpeed = 0.2f;
// The scripted walk goes at this share of the top speed.
constexpr float kWalkForwardSpeed = 0.7f;

} // namespace

void PlayerControlComponent::IdleEnter() {
    hardLanding = false;
    shotAllowed = false;
    if (IsGrounded()) {
        // After a fall the "Land" animation is wanted, and OnLandEnd goes on to "Idle" when it
        // ends. Starting "Idle" here would cut it short.
        if (!WasPreviousState("Fall"))
            PlayAnimation("Idle", true);
        if (const auto body = physics.lock())
            body->velocity.x = 0.0f;
    } else {
        ChangeState("Fall");
    }
    idleFrames = 0;
}

void PlayerControlComponent::IdleUpdate() {
    UpdateCooldowns();
    UpdateDashAimFeedback();
    ++idleFrames;
    const float stick = GetLeftStick(true).x;
    const bool moving = IsActionPressed("player_left", false) || IsActionPressed("player_right", false) ||
                        stick <= -kStickThreshold || stick >= kStickThreshold;
    // Counted from 0 on entry, the wait ends on the third update. The return then skips aiming,
    // jumping and possession for that update.
    if (moving && idleFrames >= kIdleUpdatesBeforeMove) {
        idleFrames = 0;
        ChangeState("Move");
        return;
    }
    if (IsActionPressed("PellamMode", true) && IsActionPressed("Control", false))
        ToggleInvulnerability();
    if (UpdateAiming())
        ChangeState("Aim");
    TryJump();
    UpdatePossession();
    if (!IsGrounded())
        ChangeState("Fall");
}

void PlayerControlComponent::MoveEnter() {
    hardLanding = false;
    if (const auto sounds = OwnSounds()) {
        const std::shared_ptr<Voice> voice = sounds->PlayLooped(CitySound("walk"), true, -1.0f);
        // The exit handlers only pause the walk sound, so the voice and its channel are both set
        // going again here.
        if (voice && voice->channel) {
            voice->paused = false;
            platform::ResumeChannel(voice->channel);
        }
    }
    // A run already playing is not restarted from its first frame.
    if (!IsAnimation("Run"))
        PlayAnimation("Run", true);
    if (const auto body = physics.lock())
        body->velocity.y = 0.0f;
    // Reaching "Move" ends the jump's collider change early. Marking the timer ready as well keeps
    // UpdateCooldowns from running it further.
    if (jumpColliderCooldown.stopped || !jumpColliderCooldown.ready) {
        jumpColliderCooldown.ready = true;
        if (const auto collider = OwnCollider())
            collider->collisionTransform.get().scale = colliderRestScale;
    }
}

void PlayerControlComponent::MoveUpdate() {
    UpdateCooldowns();
    UpdateDashAimFeedback();
    UpdateHorizontalMovement();
    UpdatePossession();
    TryJump();
    // A landing contact may have started "Land" during the walk; this puts the run back.
    if (!IsAnimation("Run"))
        PlayAnimation("Run", true);
    if (UpdateAiming())
        ChangeState("Aim");
}

void PlayerControlComponent::MoveExit() {
    // The dash arrow keeps its aim through a walk, while other arrows go back to the rest angle
    // for the side faced.
    if (selectedArrow != "dash_arrow")
        aimAngle = facingRight ? kRestAimRight : kRestAimLeft;
    // Both sounds are paused because the hero may have entered or left the city since MoveEnter
    // chose one.
    PauseSound("walk_city");
    PauseSound("walk");
}

void PlayerControlComponent::JumpEnter() {
    // Must be cleared, because IsGrounded takes this flag alone as ground and would hold the hero
    // in "Jump" after take-off.
    standing = false;
    const std::shared_ptr<PhysicsComponent> body = physics.lock();
    // A jump out of a walk starts at full speed, however short the walk was.
    if (body && WasPreviousState("Move"))
        body->velocity.x = facingRight ? moveVelocity : -moveVelocity;
    PlayAnimation("Jump", false);
    // The take-off speed grows with jumpHeight: 100 gives 149.5 / 0.3, about 498 upwards.
    if (body)
        body->velocity.y = (jumpHeight + 49.500004f) / 0.3f;
    // No jump from the fall this jump leads to.
    airJumpCooldown.ready = true;
    if (const auto collider = OwnCollider())
        collider->collisionTransform.get().scale = jumpColliderScale;
    // Starts the time for which the collider keeps the jump size. JumpUpdate does not advance it;
    // FallUpdate does, through UpdateCooldowns.
    jumpColliderCooldown.Reset();
    PlaySound(CitySound("jump"));
}

void PlayerControlComponent::JumpUpdate() {
    UpdateDashAimFeedback();
    // In the frame of the jump the contacts still say ground.
    if (timeInState > -0.00001f && timeInState < 0.00001f)
        return;
    UpdateHorizontalMovement();
    const std::shared_ptr<PhysicsComponent> body = physics.lock();
    // Covers a hero that is already sinking while a contact still counts as ground, which
    // UpdateHorizontalMovement does not turn into a fall.
    if (body && body->velocity.y < 0.0f)
        ChangeState("Fall");
}

void PlayerControlComponent::FallEnter() {
    standing = false;
    PlayAnimation("Jump", false);
    const std::shared_ptr<PhysicsComponent> body = physics.lock();
    // A short walk off a ledge keeps little of its speed.
    if (body && WasPreviousState("Move") && maxTimeForClampingForceWhenFalling > lastStateDuration)
        body->velocity.x = moveVelocity * (facingRight ? kClampedFallSpeed : -kClampedFallSpeed);
}

void PlayerControlComponent::FallUpdate() {
    UpdatePossession();
    UpdateHorizontalMovement();
    UpdateCooldowns();
    UpdateDashAimFeedback();
    const std::shared_ptr<PhysicsComponent> body = physics.lock();
    if (hardLanding) {
        if (body)
            body->velocity.y = -300.0f;
        PlayAnimation("Idle", true);
        ChangeState("Idle");
    }
    if (IsTileBelowFeet())
        landingProbe = true;
    // The input held at touchdown picks the next state. "Land" is asked for after the change, and
    // IdleEnter leaves it alone after a fall.
    if (IsGrounded()) {
        ChangeState(IsHorizontalHeld() ? "Move" : "Idle");
        PlayAnimation("Land", false);
    }
    // For a short time after the fall begins, up still starts a jump without ground. The chance
    // ends once the cooldown is ready, and JumpEnter sets it ready so that a jump cannot be
    // repeated in the air.
    if ((airJumpCooldown.stopped || !airJumpCooldown.ready) && IsActionPressed("player_up", true)) {
        ChangeState("Jump");
        airJumpCooldown.ready = true;
    }
    airJumpCooldown.Update(lastUpdateEvent.dt);
}

void PlayerControlComponent::FallExit() {
    // Reset on every way out, so the next fall gets its own late-jump time.
    airJumpCooldown.Reset();
    // Going on to a jump or a shot is not a landing, so there is no dust and no sound.
    if (IsNextState("Jump") || IsNextState("Shoot"))
        return;
    if (const auto transform = OwnTransform()) {
        const auto& placement = transform->transform.get();
        // The dust appears at the feet, half the height below the centre: y 150 for a centre at
        // 200 and a height of 100.
        Factory::CreateArchetypeAt(
            "landing_particles",
            Vector2(placement.translation.x, placement.translation.y - 0.5f * placement.scale.y));
    }
    PlaySound(CitySound("Landing"));
}

void PlayerControlComponent::ArrowMenuEnter() {
    // Only the sideways speed is cleared; vertical motion goes on.
    if (const auto body = physics.lock())
        body->velocity.x = 0.0f;
    PlayAnimation("Idle", true);
}

void PlayerControlComponent::InactiveEnter() {
    PlayAnimation("Idle", true);
    if (const auto body = physics.lock())
        body->velocity.x = 0.0f;
}

void PlayerControlComponent::WalkForwardEnter() {
    RefreshPauseMenuProgress();
    // Borrows the walk's sound, run animation and collider reset. WalkForwardExit has to pause the
    // sound, as MoveExit does not run for this state.
    MoveEnter();
    SetFacingRight(true);
}

void PlayerControlComponent::WalkForwardUpdate() {
    const std::shared_ptr<PhysicsComponent> body = physics.lock();
    if (!levelExit) {
        // The entry walk always goes right, as the absolute value drops the sign. With a top speed
        // of 400 it levels off at 280.
        if (body)
            body->velocity.x = std::min(std::fabs(body->velocity.x) + moveAcceleration * lastUpdateEvent.dt,
                                        kWalkForwardSpeed * moveVelocity);
        return;
    }
    // Walking out: the hero leaves the level where its box leaves the map's.
    const std::shared_ptr<CollisionComponent> collider = OwnCollider();
    const CollisionSystem* collision = Engine::find<CollisionSystem>();
    // While the box still touches the map the walk goes on. Without a collider or a collision
    // system there is nothing to wait for, and the hero is switched off at once.
    if (collider && collision && collision->CollidesWithTileMap(collider))
        return;
    if (body)
        body->SetActive(false);
    if (collider)
        collider->SetActive(false);
    SetActive(false);
}

void PlayerControlComponent::WalkForwardExit() {
    // Contacts are ignored without control, so this lets the contact handlers work again after the
    // scripted walk.
    hasControl = true;
    PauseSound(CitySound("walk"));
}

// The small operations the player's states and handlers are made of: the ground test, left,
// right and jump input, horizontal speed, facing, cooldowns, hiding and the body parts.
#include "app/Input.h"
#include "game/enemies/EnemyRoutines.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/PhysicsComponent.h"
#include "physics/TileMapComponent.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this vertical speed a contact alone is not trusted as ground.
constexpr float kFastFall = -750.0f;
// The ground step is per update, at the game's fixed 60 updates a second.
constexpr float kGroundStep = 0.016666668f;

bool IsSolidAt(const TileMapComponent& map, const Vector2& point) {
    int row = 0;
    int column = 0;
    map.getCellIndices(point, row, column);
    // The signs are tested before the casts, because a row of -1 would turn into 4294967295 as an
    // unsigned index. A point at a negative index counts as empty.
    return row >= 0 && column >= 0 &&
           map.getCollisionTile(static_cast<unsigned>(row), static_cast<unsigned>(column)) !=
               TileMapComponent::kEmpty;
}

void SetVisible(const std::shared_ptr<Entity>& entity, bool visible) {
    if (const auto renderable = entity ? entity->GetComponent<RenderableComponent>() : nullptr)
        renderable->setVisible(visible);
}

// Every descendant but an entity named "light" (whose own children still count).
void ShowDescendants(const ObjectHierarchyComponent& hierarchy, bool show) {
    // The walk goes down through all levels, and a child without a hierarchy of its own ends its
    // branch.
    for (const std::shared_ptr<Entity>& child : hierarchy.children) {
        if (child->getName() != "light")
            SetVisible(child, show);
        if (const auto below = child->GetComponent<ObjectHierarchyComponent>())
            ShowDescendants(*below, show);
    }
}

} // namespace

bool IsRightHeld() {
    // Any deflection to the right counts here, with no dead zone added. Right and left can both be
    // held, by key and stick together; UpdateHorizontalMovement then takes right.
    return IsActionPressed("player_right", false) || GetLeftStick(true).x > 0.0f;
}

bool IsLeftHeld() {
    return IsActionPressed("player_left", false) || GetLeftStick(true).x < 0.0f;
}

bool IsHorizontalHeld() {
    return IsRightHeld() || IsLeftHeld();
}

bool PlayerControlComponent::IsGrounded() const {
    const std::shared_ptr<CollisionComponent> collider = OwnCollider();
    const std::shared_ptr<PhysicsComponent> body = physics.lock();
    // The tile probe matters only in a fast fall. At -800 the ground flag needs a tile below the
    // feet as well, while at -700 the flag is enough. The standing flag bypasses both, so the
    // states that leave the ground must clear it.
    bool probe = true;
    if (body && body->velocity.y < kFastFall)
        probe = IsTileBelowFeet();
    return (collider && (collider->sideFlags & CollisionComponent::kGround) && probe) || standing;
}

bool PlayerControlComponent::IsTileBelowFeet() const {
    const std::shared_ptr<TileMapComponent> map = tileMap.lock();
    const std::shared_ptr<TransformComponent> transform = OwnTransform();
    // Without a map, or with cells of no height, the walk down the column would never end.
    if (!map || !transform || !std::isfinite(map->cellHeight) || !(map->cellHeight > 0.0f))
        return false;
    const Vector2 position = transform->transform.get().translation;
    const float bottom = position.y - 0.6f * transform->transform.get().scale.y;
    // The step is shorter than a cell, so the walk down the column cannot jump over a row. With
    // cells 50 high, a hero 100 high and its centre at 0, it tests 40, 0 and -40, and then the
    // bottom at -60.
    const float step = 0.8f * map->cellHeight;
    for (float y = position.y + step; y >= bottom;) {
        if (IsSolidAt(*map, Vector2(position.x, y)))
            return true;
        const float next = y - step;
        // So far out that the step is lost in rounding: the column ends here.
        if (!(next < y))
            break;
        y = next;
    }
    // The steps seldom land exactly on the bottom, so that point gets its own test.
    return IsSolidAt(*map, Vector2(position.x, bottom));
}

void PlayerControlComponent::TryJump() {
    if (IsActionPressed("player_up", true) && IsGrounded())
        ChangeState("Jump");
}

void PlayerControlComponent::UpdateHorizontalMovement() {
    const std::shared_ptr<PhysicsComponent> body = physics.lock();
    const bool grounded = IsGrounded();
    // Leaving the ground switches to "Fall" before any speed is changed, so a jump carries its
    // rise into the fall. This is also how "Jump" normally ends, since JumpUpdate calls this
    // method.
    if (!grounded && !IsCurrentState("Fall")) {
        ChangeState("Fall");
        return;
    }
    if (!body)
        return;
    // A reference, so the assignments below write straight into the physics body.
    Vector2& v = body->velocity;
    float direction = 0.0f;
    if (IsRightHeld()) {
        direction = 1.0f;
        SetFacingRight(true);
    } else if (IsLeftHeld()) {
        direction = -1.0f;
        SetFacingRight(false);
    } else if (grounded) {
        // Standing with no input stops both axes. The ground formula at the end keeps x at zero,
        // because direction is still 0.
        v = Vector2(0.0f, 0.0f);
        ChangeState("Idle");
    }
    if (IsCurrentState("Fall") || IsCurrentState("Jump")) {
        // Pushing keeps a speed between the reachable one and the limit; above the limit it decays,
        // and pushing the other way turns the hero round.
        const float vx = v.x;
        // Both assignments start from the old vx, so the second replaces the first and does not
        // add to it. Say reachable is 300, the limit 400, deceleration 10 and acceleration 20: at
        // 350, pushing right keeps 350, no input gives 340 and pushing left gives 330. At 450,
        // pushing right gives 440.
        if (vx > airMovementReachable) {
            if (vx > airMovement || direction != 1.0f)
                v.x = vx - airDeceleration;
            if (direction == -1.0f)
                v.x = vx - airAcceleration;
        } else if (vx < -airMovementReachable) {
            // The mirror image for leftward speed: adding brings the negative value nearer to
            // zero.
            if (vx < -airMovement || direction != -1.0f)
                v.x = vx + airDeceleration;
            if (direction == 1.0f)
                v.x = vx + airAcceleration;
        } else {
            // Without input direction is 0 and the speed stays as it was, so there is no drag in
            // this range.
            v.x = vx + airAcceleration * direction;
        }
        return;
    }
    // Taking the absolute value first lets a turn keep its speed and only flip the sign. At -200,
    // with right held and an acceleration of 600, the result is 200 + 10 = 210 to the right,
    // capped at moveVelocity.
    v.x = std::min(std::fabs(v.x) + moveAcceleration * kGroundStep, moveVelocity) * direction;
}

void PlayerControlComponent::SetFacingRight(bool value) {
    // The flag is set even without a sprite, since jump, fall and aim code read it. Only bit 0 of
    // flip_axis is changed below, so other flips survive.
    facingRight = value;
    if (const auto renderable = OwnRenderable()) {
        if (value)
            renderable->flip_axis.value &= ~1;
        else
            renderable->flip_axis.value |= 1;
    }
}

void PlayerControlComponent::UpdateCooldowns() {
    const float dt = lastUpdateEvent.dt;
    shootCooldown.Update(dt);
    // Once this timer is stopped or ready the collider has its rest size, so it is left alone.
    // While it runs, the size set by JumpEnter stays until the timer becomes ready.
    if (jumpColliderCooldown.stopped || jumpColliderCooldown.ready)
        return;
    jumpColliderCooldown.Update(dt);
    if (jumpColliderCooldown.ready)
        if (const auto collider = OwnCollider())
            collider->collisionTransform.get().scale = colliderRestScale;
}

void PlayerControlComponent::PlayAnimation(const std::string& name, bool loop) {
    const auto body = animation.lock();
    if (!body)
        return;
    body->ChangeAnimation(name, loop, true);
    // The glow texture is chosen by the same animation name, so both change together. Changing the
    // animation elsewhere would leave the glow on the old one.
    if (const auto glow = GetOwnerComponent<GlowRenderableComponent>())
        UpdateGlowTexture(glowTextures, name, *glow, *body);
}

bool PlayerControlComponent::IsAnimation(const std::string& name) const {
    const auto body = animation.lock();
    return body && body->currentAnimation == name;
}

void PlayerControlComponent::ReturnToPreviousState(const char* fallback) {
    // The fallback serves only when there is no previous state at all.
    if (const auto previous = getPreviousState())
        ChangeState(previous->getName());
    else
        ChangeState(fallback);
}

void PlayerControlComponent::SetHidden(bool hidden) {
    // This has to come first: hiding the parts turns the hero's own sprite on, and the code below
    // then turns it off. Showing the hero again brings back the whole sprite, not the separate
    // parts.
    if (hidden)
        ShowBodyParts(false);
    if (!alive)
        return;
    const bool visible = !hidden;
    // The light needs its own call because ShowDescendants skips it.
    SetLightVisible(visible);
    if (const auto collider = OwnCollider())
        collider->SetActive(visible);
    if (const auto renderable = OwnRenderable())
        renderable->setVisible(visible);
    // The body is switched off with the collider, so the hidden hero neither moves by physics nor
    // touches things until SetHidden(false).
    if (const auto body = physics.lock())
        body->SetActive(visible);
}

void PlayerControlComponent::ShowBodyParts(bool showParts) {
    if (!alive)
        return;
    const std::shared_ptr<Entity> owner = getOwner();
    if (!owner)
        return;
    if (const auto hierarchy = owner->GetComponent<ObjectHierarchyComponent>())
        ShowDescendants(*hierarchy, showParts);
    // The hero is drawn either as separate parts or as one sprite, so the owner's visibility is
    // the opposite of the parts'.
    SetVisible(owner, !showParts);
}

void PlayerControlComponent::SetLightVisible(bool visible) {
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    if (const auto light = hierarchy ? hierarchy->GetChildComponent<RenderableComponent>("light") : nullptr)
        light->setVisible(visible);
}

/*
 * Drags the shooter along a straight key-framed dash and lets go of it when the dash ends. SetUp
 * points the path at the owner's translation and Activate adds the frame; UpdateFlight then sets
 * the hero on the arrow, advances the path and decides whether to stop. OnCollisionStarted leaves
 * its verdict in stuck and tileHit, which the next UpdateFlight reads to choose the hero's resting
 * place. EndDash empties shooter, after which UpdateFlight only waits for the tails to run out and
 * destroys the owner. previousPosition marks the start of the last step, and the placement and
 * obstacle tests measure from it.
 */
#include "game/player/DashArrowComponent.h"

#include "foundation/LineSegment.h"
#include "foundation/Utils.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "game/enemies/EnemyRoutines.h"
#include "game/level/MovingPlatformComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/TailRenderableComponent.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
// The tails scatter this far around the arrow.
constexpr float kTailScatter = 12.0f;
// After a wall the hero stands this share of its height back from the arrow.
constexpr float kWallBackOff = 0.6f;
// Becomes the hero's vertical velocity after a tile contact; y grows upwards here, so the negative
// sign sends it down.
constexpr float kWallBounceSpeed = -100.0f;

std::shared_ptr<TransformComponent> PlacementOf(const std::shared_ptr<Entity>& entity) {
    return entity ? entity->GetComponent<TransformComponent>() : nullptr;
}

// The name alone is not enough: a "moving_platform" without the component, or with its flag off,
// counts as an ordinary platform and ends the dash.
bool IsHackyPlatform(const Entity& entity) {
    if (entity.getName() != "moving_platform")
        return false;
    const auto platform = entity.GetComponent<MovingPlatformComponent>();
    return platform && platform->hackyPlatform.get();
}

// With no owner or no hierarchy f never runs, so callers must give a sensible result for zero
// tails.
template <class F> void ForEachTail(const std::shared_ptr<Entity>& owner, F f) {
    const auto hierarchy = owner ? owner->GetComponent<ObjectHierarchyComponent>() : nullptr;
    if (!hierarchy)
        return;
    ForEachDescendant(
        *hierarchy,
        [&f](const std::shared_ptr<Entity>& entity) {
            if (const auto tail = entity->GetComponent<TailRenderableComponent>())
                f(*tail);
        },
        true);
}

} // namespace

DashArrowComponent::DashArrowComponent() : ArrowLogicComponent("DashArrowComponent") {}

void DashArrowComponent::Load(const Json::Value& value) {
    ArrowLogicComponent::Load(value);
    dashDistance = value.get("dash_distance", 0.0).asFloat();
    dashTime = value.get("dash_time", 0.0).asFloat();
}

Json::Value DashArrowComponent::Save() const {
    Json::Value value = ArrowLogicComponent::Save();
    value["dash_distance"] = static_cast<double>(dashDistance);
    value["dash_time"] = static_cast<double>(dashTime);
    return value;
}

void DashArrowComponent::SetUp() {
    ArrowLogicComponent::SetUp();
    const auto placement = GetOwnerComponent<TransformComponent>();
    // The path holds a raw pointer into the owner's transform and writes the arrow's position
    // through it, so that component has to outlive the path's updates.
    dashPath.setTarget(placement ? &placement->transform.value.translation : nullptr);
    // Seeds the last step, so that a contact before the first update does not measure its way back
    // from a default vector.
    previousPosition = Translation();
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    if (!hierarchy)
        return;
    hierarchy->ForEachChild(
        [](const std::shared_ptr<Entity>& child) {
            const auto tail = child->GetComponent<TailRenderableComponent>();
            if (!tail)
                return;
            // Only the translation of this copy is replaced; the rest of the child's offset goes
            // back as it was.
            Transform offset = tail->getOffsetTransform();
            offset.translation = Utils::GetRandomVector2(Vector2(-kTailScatter, -kTailScatter),
                                                         Vector2(kTailScatter, kTailScatter));
            tail->setOffsetTransform(offset);
        },
        false);
}

void DashArrowComponent::Activate() {
    const auto placement = GetOwnerComponent<TransformComponent>();
    if (!placement)
        return;
    const Transform& at = placement->transform.get();
    // The orientation is in degrees, the trigonometry in radians. At 90 degrees, a dash of 200
    // from (10, 20) ends at (10, 220).
    const float o = at.orientation * kPi / 180.0f;
    dashPath.AddKeyFrame(at.translation, at.translation + Vector2(std::cos(o), std::sin(o)) * dashDistance,
                         dashTime);
}

void DashArrowComponent::UpdateFlight(const LogicUpdateEvent& event) {
    // Must come before the path moves, or the step would have no length and neither its direction
    // nor its crossings could be found.
    previousPosition = Translation();
    // Held for the whole update: the end of the dash lets go of the hero.
    const std::shared_ptr<Entity> hero = shooter.lock();
    // EndDash has emptied the pointer: the arrow stays alive, without moving, until the last tail
    // point is gone.
    if (!hero) {
        if (TailsEmpty())
            if (const std::shared_ptr<Entity> owner = getOwner())
                owner->Destroy();
        return;
    }
    const auto heroPlacement = PlacementOf(hero);
    if (!heroPlacement)
        return;
    Transform& heroAt = heroPlacement->transform.value;
    // The hero takes the position from before this update's step, so during the dash it trails the
    // arrow by one step.
    heroAt.translation = Translation();
    // Until Activate adds a frame the path is left alone, and the arrow just holds the hero in
    // place.
    if (!dashPath.frames.empty()) {
        dashPath.Update(event.dt);
        currentPosition = Translation();
    }
    // A tile contact arrives here through stuck, one update after the collision handler set it,
    // and gets the wall placement. Otherwise the hero keeps the start of the last step, raised by
    // half its height if the step went down: for a step of (3, -4) the angle is about -53 degrees,
    // and a hero 80 high goes up by 40.
    if (dashPath.isFinished() || stuck) {
        if (tileHit) {
            PlaceShooter(hero);
        } else {
            const Vector2 d = currentPosition - previousPosition;
            // A dash that went down ends with the feet where the arrow was.
            if (std::atan2(d.y, d.x) * 180.0f / kPi < 0.0f)
                heroAt.translation.y += 0.5f * heroAt.scale.y;
        }
        EndDash();
    }
    // Also runs when the dash has just ended above, and then its placement wins. The local hero
    // pointer is still valid although EndDash emptied shooter; a second EndDash finds no shooter
    // and only stops the tails again. For a step from (0, 0) to (10, 0) and a hero 40 wide, the
    // hero is put at (-20, 0).
    if (CrossesDynamicObstacle()) {
        heroAt.translation =
            previousPosition - (currentPosition - previousPosition).GetNormalized() * (0.5f * heroAt.scale.x);
        EndDash();
    }
}

bool DashArrowComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    if (event.IsOtherNamed("red_davide"))
        return false;
    const std::shared_ptr<Entity> hero = shooter.lock();
    // A contact without another entity is one with the tile map; contact kind 2 also kills the
    // hero before the arrow is stopped.
    if (!event.other) {
        if (event.contactKind == 2 && hero)
            if (const auto control = hero->GetComponent<PlayerControlComponent>())
                control->Die();
        tileHit = true;
        if (hero)
            PlaceShooter(hero);
    } else {
        if (event.IsOtherGhost())
            return false;
        tileHit = false;
        // A moving platform ends the dash unless it is a hacky one; anything else ends it unless
        // its name contains "enemy", so "enemy_shield" is passed through.
        const bool endsDash = event.IsOtherNamed("moving_platform") ? !IsHackyPlatform(*event.other)
                                                                    : !event.OtherNameContains("enemy");
        if (!endsDash)
            return false;
    }
    stuck = true;
    StopTails();
    if (const auto collider = GetOwnerComponent<CollisionComponent>())
        collider->SetActive(false);
    // A solid entity releases the hero at once, where the last update left it. After a tile
    // contact the release waits for the next UpdateFlight, which needs shooter still set to place
    // the hero again.
    if (event.other && hero)
        EndDash();
    return false;
}

void DashArrowComponent::PlaceShooter(const std::shared_ptr<Entity>& hero) {
    const auto heroPlacement = PlacementOf(hero);
    if (!heroPlacement)
        return;
    if (const auto body = hero->GetComponent<PhysicsComponent>())
        body->velocity.y = kWallBounceSpeed;
    // From an arrow at (100, 0) that came from (90, 0), back is (-1, 0); a hero 50 high aims for
    // 0.6 * 50 = 30 units behind the arrow, at (70, 0).
    const Vector2 a = Translation();
    const Vector2 back = (previousPosition - a).GetNormalized();
    Transform& heroAt = heroPlacement->transform.value;
    // The hero is first returned to the start of the step, the same point the tile-corrected move
    // below is given as its origin.
    heroAt.translation = previousPosition;
    const Vector2 target = a + back * (kWallBackOff * heroAt.scale.y);
    heroAt.translation = MoveWithTileMapCollision(target, previousPosition, hero);
}

// Only the emission of new points ends; those already laid remain, which is why TailsEmpty turns
// true some time later.
void DashArrowComponent::StopTails() {
    ForEachTail(getOwner(), [](TailRenderableComponent& tail) { tail.tail.emit_plots = false; });
}

// True as well for an arrow with no tails at all, which can then be destroyed on the first update
// without a shooter.
bool DashArrowComponent::TailsEmpty() const {
    bool empty = true;
    ForEachTail(getOwner(),
                [&empty](TailRenderableComponent& tail) { empty = empty && tail.tail.points.empty(); });
    return empty;
}

void DashArrowComponent::EndDash() {
    StopTails();
    if (const std::shared_ptr<Entity> hero = shooter.lock())
        if (const auto control = hero->GetComponent<PlayerControlComponent>())
            control->ClearArrowReferences();
    // Without its hero the arrow only waits for its tails to fade.
    shooter.reset();
}

// Expired entries, hacky platforms, inactive colliders and ghosts are skipped, so this agrees with
// the contacts that OnCollisionStarted lets pass, except that names containing "enemy" get no
// exemption here.
bool DashArrowComponent::CrossesDynamicObstacle() const {
    const Vector2 to = Translation();
    const LineSegment step(previousPosition, to);
    for (const std::weak_ptr<Entity>& entry : GetDynamicCollideObjects()) {
        const std::shared_ptr<Entity> object = entry.lock();
        if (!object || IsHackyPlatform(*object))
            continue;
        const auto collider = object->GetComponent<CollisionComponent>();
        if (!collider || !collider->isActive() || collider->ghost.get())
            continue;
        const Transform box = collider->getWorldTransform();
        const Vector2 c = box.translation;
        // Half sizes give the arms of the cross: a box at (100, 50), 40 wide and 20 high, is
        // tested from (100, 60) to (100, 40) and from (80, 50) to (120, 50).
        const Vector2 half(0.5f * box.scale.x, 0.5f * box.scale.y);
        Vector2 crossing;
        if (step.Intersect(Vector2(c.x, c.y + half.y), Vector2(c.x, c.y - half.y), crossing) > 0.0f ||
            step.Intersect(Vector2(c.x - half.x, c.y), Vector2(c.x + half.x, c.y), crossing) > 0.0f)
            return true;
    }
    return false;
}

Vector2 DashArrowComponent::Translation() const {
    const auto placement = GetOwnerComponent<TransformComponent>();
    return placement ? placement->transform.get().translation : Vector2();
}

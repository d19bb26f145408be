// The shield-bearer's walk, its rests, its charge and its look-around.
#include "game/enemies/EnemyRoutines.h"
#include "game/enemies/ShieldBehaviorComponent.h"
#include "game/level/PathComponent.h"
#include "graphics/AnimationComponent.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/PhysicsComponent.h"
#include "physics/TileMapComponent.h"
#include "sound/SoundComponent.h"

#include <cmath>

namespace {

// Flags of the sides the tile map touched.
constexpr std::uint32_t kWallRight = CollisionComponent::kWallRight;
constexpr std::uint32_t kWallLeft = CollisionComponent::kWallLeft;
// Below this speed the charge has stopped; below the second its dust settles.
constexpr float kStopped = 0.5f;
constexpr float kDustless = 15.0f;

} // namespace

void ShieldBehaviorComponent::IdleEnter() {
    idleWait.Reset();
    // Ends the longer view that an alarm, a charge or a look-around left behind.
    viewLength = normalViewLength.value;
    PlayAnimation("Idle", true, true);
}

void ShieldBehaviorComponent::IdleUpdate() {
    if (inCinematic)
        ChangeState("Inactive");
    idleWait.Update(Dt());
    // Seeing the player outranks a spotted arrow, and both outrank the end of the rest.
    if (playerSeen) {
        advanceNode = false;
        ChangeState("Attack");
    } else if (arrowSpotted) {
        ChangeState("Damaged");
    } else if (idleWait.isReady()) {
        ChangeState("Patrol");
    }
}

void ShieldBehaviorComponent::PatrolEnter() {
    PlayAnimation("Walk", true, true);
    if (const auto collider = Need<CollisionComponent>("CollisionComponent"))
        collider->ghost.value = true;
    // advanceNode is set when a leg was walked to its end. After an interruption it is false, and
    // the walk goes on to the same node.
    if (advanceNode)
        NextPatrolNode();
}

void ShieldBehaviorComponent::PatrolUpdate() {
    if (playerSeen) {
        if (inCinematic) {
            ChangeState("Inactive");
            inCinematic = false;
        } else {
            advanceNode = false;
            ChangeState("Attack");
        }
        return;
    }
    patrolInterpolator.Update(Dt());
    if (patrolInterpolator.isFinished()) {
        ChangeState("Idle");
        advanceNode = true;
    } else if (arrowSpotted) {
        ChangeState("Damaged");
    }
    // The request is cleared as it is used, so one request sends it to Inactive once.
    if (cinematicProperty.value) {
        ChangeState("Inactive");
        cinematicProperty.value = false;
    }
}

void ShieldBehaviorComponent::NextPatrolNode() {
    const std::shared_ptr<PathComponent> path = Path();
    if (!path)
        return;
    ++nodeIndex;
    // Wraps to the first node, so three nodes are visited as 0, 1, 2, 0.
    if (nodeIndex >= path->GetNodeCount())
        nodeIndex = 0;
    PlanLegToCurrentNode();
}

void ShieldBehaviorComponent::PlanLegToCurrentNode() {
    const std::shared_ptr<PathComponent> path = Path();
    if (!path)
        return;
    const std::shared_ptr<Entity> map = Factory::FindObject("TileMap");
    const auto tiles = map ? map->GetComponent<TileMapComponent>() : nullptr;
    const float cell = tiles ? tiles->getCellSize().x : 0.0f;
    // The cell size becomes a divisor below, so without a usable tile map no leg is planned.
    if (cell <= 0.0f) {
        WarnMissing("\"TileMap\" to pace its walk");
        return;
    }
    const float x = Position().x;
    const float target = path->GetNodePosition(nodeIndex).x;
    // The time grows with the distance, which keeps the pace at two cells per unit of time: 192
    // units with cells of 32 take 192 / 64 = 3.
    const float duration = std::fabs(target - x) / (2.0f * cell);
    patrolInterpolator.SetFirstFrame(x, target, duration, true);
    patrolInterpolator.setActive(true);
    SetFacing(x <= target);
}

void ShieldBehaviorComponent::AttackEnter() {
    PlayAnimation("Charge", true, true);
    SetFacing(facingRight);
    // The physics body runs for the charge alone and starts from rest; AttackExit switches it off
    // again.
    if (const auto body = Need<PhysicsComponent>("PhysicsComponent")) {
        body->SetActive(true);
        body->velocity = Vector2();
    }
    // Undoes the ghost setting of PatrolEnter for the charge, which watches the collider's side
    // flags for walls.
    if (const auto collider = Need<CollisionComponent>("CollisionComponent"))
        collider->ghost.value = false;
    reactionDelay.Reset();
    viewLength = alertViewLength;
    SetEmitting(true);
    if (const auto sound = Need<SoundComponent>("SoundComponent"))
        sound->Play("shield_charge");
}

void ShieldBehaviorComponent::AttackUpdate() {
    // The update that completes the delay still returns, so the charge begins on the next one.
    if (!reactionDelay.isReady()) {
        reactionDelay.Update(Dt());
        return;
    }
    const auto body = Need<PhysicsComponent>("PhysicsComponent");
    const auto collider = Need<CollisionComponent>("CollisionComponent");
    const auto transform = OwnTransform();
    if (!body || !collider || !transform)
        return;
    Vector2& translation = transform->transform.get().translation;
    const float x = translation.x;
    // A reference, so setting v drives the body directly.
    float& v = body->velocity.x;
    const std::uint32_t wall = facingRight ? kWallRight : kWallLeft;
    // The target may be overrun by one chargeReach. Facing left with a target of 60 and a reach of
    // 40, it stops below 20.
    const bool past = facingRight ? x > attackTarget.x + chargeReach : x < attackTarget.x - chargeReach;
    // Only a wall on the side it faces ends the charge; a touch at its back does not.
    if (past || (collider->sideFlags & wall) != 0) {
        if ((collider->sideFlags & wall) != 0)
            translation = MoveWithTileMapCollision(body->position, body->previousPosition, getOwner());
        ChangeState("Idle");
    } else if (facingRight ? attackTarget.x > x : x > attackTarget.x) {
        // Full speed is set anew on each update while the target lies ahead. Beyond it nothing
        // here pushes any more, and the charge ends when v has dropped to kStopped.
        v = facingRight ? chargeSpeed : -chargeSpeed;
    } else if (facingRight ? v <= kStopped : v >= -kStopped) {
        ChangeState("Idle");
    }
    // Dust stops before the movement does: at a speed of 12 to the right it is off, yet the glide
    // goes on.
    if (facingRight ? v <= kDustless : v >= -kDustless)
        SetEmitting(false);
}

void ShieldBehaviorComponent::AttackExit() {
    if (const auto body = GetOwnerComponent<PhysicsComponent>()) {
        body->SetActive(false);
        body->velocity = Vector2();
    }
    // Back on the leg it left, to the node it was walking to.
    if (Path()) {
        // The charge has moved it, so the leg is planned afresh from the present x, and the
        // interpolator is rewound to begin at its start.
        PlanLegToCurrentNode();
        patrolInterpolator.time = 0.0f;
        patrolInterpolator.currentFrame = 0;
    }
    advanceNode = false;
    SetEmitting(false);
}

void ShieldBehaviorComponent::DamagedEnter() {
    viewLength = alertViewLength;
    advanceNode = false;
    // The look-around ends facing the way it walked, not the way of an older arrow strike.
    savedFacing = facingRight;
    turnInterval.Reset();
    lookAroundTime.Reset();
}

void ShieldBehaviorComponent::DamagedUpdate() {
    lookAroundTime.Update(Dt());
    turnInterval.Update(Dt());
    // Checked before the turn, so the last update cannot turn it once more. Turning every 0.8 for
    // 3 makes three turns and would leave it backwards, which savedFacing puts right.
    if (lookAroundTime.isReady()) {
        ChangeState("Idle");
        SetFacing(savedFacing);
        return;
    }
    if (playerSeen)
        ChangeState("Attack");
    if (turnInterval.isReady()) {
        TurnAround();
        turnInterval.Reset();
    }
}

// The patroler's walk, its rests and its searches.
#include "game/enemies/EnemySight.h"
#include "game/enemies/EnemyViewRenderableComponent.h"
#include "game/enemies/PatrolNodes.h"
#include "game/enemies/PatrolerBehaviorComponent.h"
#include "game/level/PathComponent.h"
#include "game/player/StickyArrowComponent.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/TileMapComponent.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The level map's cell width; 0 without a map.
float CellWidth() {
    // Looks the map up by entity name on each call and keeps no cached copy. Callers use the
    // result as a divisor, so they must test it for being above 0 first.
    const std::shared_ptr<Entity> map = Factory::FindObject("TileMap");
    const auto tiles = map ? map->GetComponent<TileMapComponent>() : nullptr;
    return tiles ? tiles->getCellSize().x : 0.0f;
}

} // namespace

// Rests in place. The facing is set again so that the view direction matches the sprite after
// states that turned the enemy or aimed its view elsewhere.
void PatrolerBehaviorComponent::IdleEnter() {
    idleWait.Reset();
    viewLength = normalViewLength.value;
    PlayAnimation("Idle", true, true);
    SetFacing(lookingRight.value);
    viewDivisors = vp_offset_idle;
}

void PatrolerBehaviorComponent::IdleUpdate() {
    if (playerSeen) {
        // Seen while resting means the last leg is over, so the next "Patrol" should plan a new
        // one. PatrolUpdate stores false instead, because there a leg is still under way.
        advanceNode = true;
        ChangeState("Shoot");
        return;
    }
    if (arrowSpotted)
        ChangeState("ArrowSpotted");
    idleWait.Update(Dt());
    if (!idleWait.isReady())
        return;
    // Without a path the wait starts over, so the enemy keeps resting and looks for a path again
    // after each full wait.
    if (Path())
        ChangeState("Patrol");
    else
        idleWait.Reset();
}

void PatrolerBehaviorComponent::PatrolEnter() {
    if (!Path()) {
        ChangeState("Idle");
        SetFacing(lookingRight.value);
        return;
    }
    // A finished leg leads to a new node. An interrupted one keeps its interpolator, so the walk
    // goes on from there and only the facing has to be restored.
    if (advanceNode)
        PickNextPathNode();
    else
        SetFacing(towardNodeFacing);
    PlayAnimation("Walk", true, true);
}

void PatrolerBehaviorComponent::PatrolUpdate() {
    if (playerSeen) {
        advanceNode = false;
        ChangeState("Shoot");
        return;
    }
    if (arrowSpotted) {
        ChangeState("ArrowSpotted");
        return;
    }
    patrolInterpolator.Update(Dt());
    if (patrolInterpolator.isFinished()) {
        ChangeState("Idle");
        advanceNode = true;
    }
}

// Plans the walk from the current x to the next node. Only x is interpolated; the node's height
// plays no part.
void PatrolerBehaviorComponent::PickNextPathNode() {
    const std::shared_ptr<PathComponent> path = Path();
    const unsigned count = path ? path->GetNodeCount() : 0;
    const float cell = CellWidth();
    if (count == 0 || cell <= 0.0f) {
        // No leg to walk: the next update of "Patrol" finds it over and rests.
        patrolInterpolator.active = false;
        patrolInterpolator.finished = true;
        return;
    }
    nodeIndex = PickPatrolNode(count, nodeIndex);
    const float from = Position().x;
    const float to = path->GetNodePosition(nodeIndex).x;
    // The duration grows with the distance, so legs of different length are walked at one pace.
    // Here "speed" is time per cell: 320 units with cells of 32 and a speed of 0.5 take 10 * 0.5 =
    // 5, and a larger value walks slower.
    patrolInterpolator.SetFirstFrame(from, to, std::fabs(to - from) / cell * speed, true);
    patrolInterpolator.Restart();
    towardNodeFacing = from <= to;
    SetFacing(towardNodeFacing);
}

// Sends the enemy toward the last aim target, unless it comes from "Shoot" or sees the player
// already. The longer view applies in either case.
void PatrolerBehaviorComponent::AwareEnter() {
    if (!WasPreviousState("Shoot") && !playerSeen) {
        float low = Position().x;
        float high = low;
        if (const std::shared_ptr<PathComponent> path = Path(); path && path->GetNodeCount() > 0) {
            low = path->GetNodePosition(0).x;
            high = path->GetNodePosition(path->GetNodeCount() - 1).x;
            // A path may run right to left, and std::clamp is undefined when its lower bound
            // exceeds the upper one.
            if (low > high)
                std::swap(low, high);
        }
        const float x = Position().x;
        // Keeps the search between the first and last node. With nodes at 100 and 500, a target at
        // 650 is searched for at 500.
        const float target = std::clamp(aimTarget.x, low, high);
        SetFacing(target >= x);
        const float cell = CellWidth();
        if (!patrolInterpolator.frames.empty() && cell > 0.0f) {
            patrolInterpolator.SetFirstFrame(x, target, std::fabs(target - x) / cell, false);
            patrolInterpolator.Restart();
        }
    }
    viewLength = alertViewLength;
}

void PatrolerBehaviorComponent::AwareUpdate() {
    // The alert time runs only once the walk to the target is over, so a long way there doesn't
    // shorten the search.
    if (patrolInterpolator.isFinished())
        alertTime.Update(Dt());
    const Vector2 to = aimTarget - Position();
    // Angle in degrees from the enemy to the target: an offset of (100, 100) gives 45, one of
    // (-100, 0) gives 180.
    viewDirection = std::atan2(to.y, to.x) * 180.0f / 3.1415927f;
    patrolInterpolator.Update(Dt());
    if (alertTime.isReady())
        ChangeState("Idle");
    if (playerSeen)
        ChangeState("Shoot");
}

void PatrolerBehaviorComponent::AwareExit() {
    // The search moved the enemy off its old leg, so a new one is planned from where it stands.
    // "Shoot" gets no new leg.
    if (!IsNextState("Shoot"))
        PickNextPathNode();
}

void PatrolerBehaviorComponent::DamagedEnter() {
    coneSight = false;
    advanceNode = false;
}

void PatrolerBehaviorComponent::DamagedUpdate() {
    alertTime.Update(Dt());
    if (alertTime.isReady())
        ChangeState("Idle");
    if (playerSeen)
        ChangeState("Shoot");
}

void PatrolerBehaviorComponent::DamagedExit() {
    // Going on to "Shoot" keeps cone sight off and the current facing. Any other way out restores
    // both, though a sniper's cone sight stays off.
    if (IsNextState("Shoot"))
        return;
    coneSight = !isSniper.value;
    SetFacing(savedFacing);
}

void PatrolerBehaviorComponent::ArrowSpottedEnter() {
    PlayAnimation("Idle", true, true);
    if (const auto cone = GetOwnerComponent<EnemyViewRenderableComponent>())
        cone->SetAlert(false);
    viewLength = alertViewLength;
    // Entering again from this same state must not save a facing that the look-around has already
    // turned. With a path the current facing is kept, without one the initial facing.
    if (!WasPreviousState("ArrowSpotted"))
        savedFacing = Path() ? lookingRight.value : initialFacing;
    advanceNode = false;
    turnInterval.Reset();
    lookAroundTime.Reset();
    viewDivisors = vp_offset_idle;
}

// Turns around each time the turn interval runs out, until the look-around time ends. Another
// spotted arrow restarts both timers and so prolongs the search.
void PatrolerBehaviorComponent::ArrowSpottedUpdate() {
    lookAroundTime.Update(Dt());
    turnInterval.Update(Dt());
    if (!lookAroundTime.isReady()) {
        if (playerSeen) {
            ChangeState("Shoot");
        } else if (arrowSpotted) {
            turnInterval.Reset();
            lookAroundTime.Reset();
        }
        if (turnInterval.isReady()) {
            SetFacing(!lookingRight.value);
            turnInterval.Reset();
        }
        return;
    }
    ChangeState("ShootArrows");
    SetFacing(savedFacing);
}

void PatrolerBehaviorComponent::ShootArrowsEnter() {
    arrowShotInterval.duration = 0.5f;
    arrowShotInterval.Reset();
    savedFacing = lookingRight.value;
}

void PatrolerBehaviorComponent::ShootArrowsUpdate() {
    if (spottedArrows.empty())
        ChangeState("Idle");
    bool inView = false;
    const auto transform = GetOwnerComponent<TransformComponent>();
    const auto cone = GetOwnerComponent<EnemyViewRenderableComponent>();
    // The first arrow in view is taken and the rest are ignored for this update.
    for (const std::weak_ptr<Entity>& arrow : spottedArrows) {
        Vector2 front;
        if (!transform || !StickyArrowInView(sightSegments, arrow, transform->transform.get(), front))
            continue;
        // The enemy aims at the back stick point, the beam spans both.
        Vector2 stickFront;
        Vector2 stickBack;
        if (const std::shared_ptr<Entity> live = arrow.lock())
            if (const auto sticky = live->GetComponent<StickyArrowComponent>())
                sticky->GetStickColliderPositions(stickFront, stickBack);
        if (cone) {
            cone->SetLaserPoints(stickFront, stickBack);
            cone->SetAlert(true);
        }
        aimTarget = stickBack;
        showViewLine = false;
        inView = true;
        break;
    }
    arrowShotInterval.Update(Dt());
    if (!arrowShotInterval.isReady())
        return;
    if (inView) {
        // The barrel position has to be set first, because the shot's direction is measured from
        // it to the target.
        barrelPosition = AimPoint(barrel_aiming_positions, true);
        FireBullet(false, aimTarget - barrelPosition);
        arrowShotInterval.duration = 0.5f;
    } else {
        if (!isAbleToFlip.value) {
            ChangeState("Idle");
            return;
        }
        // Facing away from the saved side means both sides have been tried. With no arrow in view,
        // the enemy waits 0.5, turns, waits 1.5, then turns back and rests, 2.0 in all.
        if (lookingRight.value != savedFacing) {
            SetFacing(savedFacing);
            ChangeState("Idle");
            return;
        }
        SetFacing(!lookingRight.value);
        arrowShotInterval.duration = 1.5f;
    }
    arrowShotInterval.Reset();
}

// Undoes what aiming at an arrow changed, however the state ends: the cone's alert look and the
// hidden view line.
void PatrolerBehaviorComponent::ShootArrowsExit() {
    if (const auto cone = GetOwnerComponent<EnemyViewRenderableComponent>())
        cone->SetAlert(false);
    showViewLine = true;
}

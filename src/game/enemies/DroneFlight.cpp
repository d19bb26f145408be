// The drone's flights: the patrol loop through the inner nodes, the search leg to the end of the
// path on the hero's side, the way back, and the waits between.
#include "foundation/Log.h"
#include "game/enemies/DroneBehaviorComponent.h"
#include "game/level/PathComponent.h"

#include <cmath>

// Clears the time, frame and finished flag left by the previous leg; otherwise states that test
// isFinished would take the new leg as already flown.
void DroneBehaviorComponent::FlyLeg(const Vector2& from, const Vector2& to, float duration,
                                    unsigned char easing) {
    // A leg of no length (or 0 / 0 from an empty loop) keeps the time it had.
    flight.SetFirstFrame(from, to, duration > 0.0f ? duration : 0.0f, false);
    flight.setInterpFunction(easing);
    flight.time = 0.0f;
    flight.currentFrame = 0;
    flight.active = true;
    flight.finished = false;
}

void DroneBehaviorComponent::NextPatrolLeg() {
    const std::shared_ptr<PathComponent> path = Path();
    if (!path)
        return;
    const int n = static_cast<int>(path->GetNodeCount());
    // Nodes 0 and n - 1 are left out of the loop. With five nodes the legs run 1 to 2, 2 to 3 and
    // 3 to 1, because index 4 wraps back to 1.
    const int from = nodeIndex;
    ++nodeIndex;
    if (nodeIndex >= n - 1)
        nodeIndex = 1;
    const Vector2 start = path->GetNodePosition(static_cast<unsigned>(from));
    const Vector2 end = path->GetNodePosition(static_cast<unsigned>(nodeIndex));
    const float distance = (end - start).Length();
    // Without a travel time the leg flies at flightSpeed; otherwise it takes its share of the
    // loop's time. A leg of 100 in a loop of 400 with a travel time of 8 takes 2.
    const float duration = std::fabs(travelTime.value) <= 1e-5f
                               ? distance / flightSpeed.value
                               : distance / patrolLoopLength * travelTime.value;
    FlyLeg(start, end, duration, 4);
    if (enableFlip.value) {
        // Kept so that PatrolEnter and AwareEnter can restore it. A vertical leg counts as facing
        // right.
        patrolFacing = start.x <= end.x;
        SetFacing(patrolFacing);
    }
}

void DroneBehaviorComponent::StartAwareLeg() {
    const std::shared_ptr<PathComponent> path = Path();
    Vector2 hero;
    if (!path || !HeroPosition(hero))
        return;
    const Vector2 own = Position();
    const Vector2 first = path->GetNodePosition(0);
    const Vector2 last = path->GetNodePosition(path->GetNodeCount() - 1);
    const bool right = hero.x - own.x > 0.0f;
    const float dx = first.x - own.x;
    // Takes the first node if it lies on the hero's side or level with the drone, else the last
    // one unchecked. From x 100 with ends at 0 and 500, a hero at 300 gives the last, one at 50
    // the first.
    const Vector2 goal = (right ? dx > 0.0f : dx < 0.0f) || std::fabs(dx) < 1e-5f ? first : last;
    SetFacing(right);
    FlyLeg(own, goal, (goal - own).Length() / flightSpeed.value, 0);
}

void DroneBehaviorComponent::InitEnter() {
    PlayAnimation("Idle", true, true);
    ChangeState("Patrol");
}

void DroneBehaviorComponent::IdleEnter() {
    idleWait.Reset();
    // Aware and Return_Patrol leave the longer, wider cone in place; the calm one comes back here.
    viewLength = normalViewLength.value;
    viewAngle = normalViewAngle.value;
}

void DroneBehaviorComponent::IdleUpdate() {
    if (playerSeen) {
        ChangeState("Shoot");
        return;
    }
    idleWait.Update(Dt());
    if (idleWait.isReady())
        ChangeState("Patrol");
}

void DroneBehaviorComponent::PatrolEnter() {
    if (const std::shared_ptr<PathComponent> path = Path()) {
        const unsigned n = path->GetNodeCount();
        patrolLoopLength = 0.0f;
        // Adds up the inner legs, then the closing one: with five nodes 1 to 2, 2 to 3 and 3 to 1.
        // Path grants at least two nodes, so the unsigned n - 2 cannot wrap.
        for (unsigned i = 1; i + 2 < n; ++i)
            patrolLoopLength += (path->GetNodePosition(i + 1) - path->GetNodePosition(i)).Length();
        patrolLoopLength += (path->GetNodePosition(1) - path->GetNodePosition(n - 2)).Length();
    }
    viewLength = normalViewLength.value;
    viewAngle = normalViewAngle.value;
    SetFacing(patrolFacing);
}

void DroneBehaviorComponent::PatrolUpdate() {
    if (playerSeen)
        ChangeState("Shoot");
    flight.Update(Dt());
    // The next leg is set in the same update, so the drone does not pause at a node.
    if (flight.isFinished())
        NextPatrolLeg();
}

void DroneBehaviorComponent::AwareEnter() {
    GetLogStream() << "Im aware" << std::endl;
    // Without aware nodes the drone searches on the spot: Damaged turns it to the hero and waits
    // out lookAroundTime.
    if (!useAwareNodes.value) {
        ChangeState("Damaged");
        return;
    }
    // Only a fallback: StartAwareLeg turns the drone to the hero, unless the path or the hero is
    // missing.
    SetFacing(patrolFacing);
    StartAwareLeg();
    viewLength = alertViewLength;
    viewAngle = awareViewAngle.value;
    lookAroundTime.Reset();
}

void DroneBehaviorComponent::AwareUpdate() {
    if (flight.isFinished())
        ChangeState("Aware_Idle");
    else if (playerSeen)
        ChangeState("Shoot");
    else
        flight.Update(Dt());
}

void DroneBehaviorComponent::AwareIdleEnter() {
    // The wait is shared with Idle, so it has to start afresh here.
    idleWait.Reset();
}

void DroneBehaviorComponent::AwareIdleUpdate() {
    if (idleWait.isReady())
        ChangeState("Return_Patrol");
    else if (playerSeen)
        ChangeState("Shoot");
    else
        idleWait.Update(Dt());
}

void DroneBehaviorComponent::ReturnPatrolEnter() {
    const std::shared_ptr<PathComponent> path = Path();
    if (!path)
        return;
    const Vector2 own = Position();
    // This is the node the broken-off patrol leg was heading for. The next patrol leg starts from
    // it, so the loop resumes without a jump.
    const Vector2 node = path->GetNodePosition(static_cast<unsigned>(nodeIndex));
    SetFacing(node.x - own.x > 0.0f);
    // The easing stays as the aware leg left it.
    FlyLeg(own, node, (own - node).Length() / flightSpeed.value, flight.getInterpFunction());
}

void DroneBehaviorComponent::ReturnPatrolUpdate() {
    if (flight.isFinished())
        ChangeState("Idle");
    else if (playerSeen)
        ChangeState("Shoot");
    else
        flight.Update(Dt());
}

void DroneBehaviorComponent::DamagedEnter() {
    Vector2 hero;
    if (HeroPosition(hero))
        SetFacing(hero.x - Position().x > 0.0f);
    viewLength = alertViewLength;
}

void DroneBehaviorComponent::DamagedUpdate() {
    lookAroundTime.Update(Dt());
    if (lookAroundTime.isReady())
        ChangeState("Patrol");
    if (playerSeen)
        ChangeState("Shoot");
}

void DroneBehaviorComponent::DamagedExit() {
    // On the way to Shoot the drone keeps facing the hero.
    if (!IsNextState("Shoot"))
        SetFacing(savedFacing);
}

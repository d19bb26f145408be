/*
 * Moves its owner along one key frame, over and over, with a random wait before each run. The
 * "Initialize" state looks up the path and builds the frame, "WaitForNextTrip" counts the wait
 * down, and "Move" plays the frame from its start. The interpolator writes the position directly
 * into the owner's transform through a pointer set in Initialize(). The pause events only set a
 * flag, which decides whether OnLogicUpdate steps the machine itself.
 */
#include "game/level/TrainComponent.h"

#include "foundation/Log.h"
#include "foundation/events/ListenerHandler.h"
#include "game/level/PathComponent.h"
#include "game/ui/PauseEvents.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"
#include "platform/Random.h"

#include <cmath>

// The fields are listed by hand, so a new one has to be added here or clones lose its value. The
// copied trip would still point at the other train's translation; Initialize() gives it the
// clone's own.
TrainComponent::TrainComponent(const TrainComponent& other)
    : StateMachineComponent(other), paused(other.paused), waitTimer(other.waitTimer),
      pathObject(other.pathObject), speed(other.speed), shortestWait(other.shortestWait),
      longestWait(other.longestWait), trip(other.trip) {
    // Written only once the copy knows its own transform.
    trip.setTarget(nullptr);
}

void TrainComponent::Load(const Json::Value& value) {
    StateMachineComponent::Load(value);
    if (value.isMember("speed"))
        speed.Load(value["speed"]);
    if (value.isMember("time_to_spawn_min"))
        shortestWait.Load(value["time_to_spawn_min"]);
    if (value.isMember("time_to_spawn_max"))
        longestWait.Load(value["time_to_spawn_max"]);
}

bool TrainComponent::ReadEditable(const Json::Value& object) {
    pathObject.ReadEditable(object);
    speed.ReadEditable(object);
    shortestWait.ReadEditable(object);
    longestWait.ReadEditable(object);
    return false;
}

void TrainComponent::WriteEditable(Json::Value& object) const {
    pathObject.WriteEditable(object);
    speed.WriteEditable(object);
    shortestWait.WriteEditable(object);
    longestWait.WriteEditable(object);
}

void TrainComponent::Initialize() {
    kesh::ListenerHandler& listener = getOwner()->getEventListener();
    listener.Subscribe<TrainComponent, const PauseStartedEvent>(this, &TrainComponent::OnPauseStarted);
    listener.Subscribe<TrainComponent, const PauseEndedEvent>(this, &TrainComponent::OnPauseEnded);
    listener.Subscribe<TrainComponent, const LogicUpdateEvent>(this, &TrainComponent::OnLogicUpdate);
    AddState(this, "Initialize", nullptr, &TrainComponent::InitializeUpdate, nullptr);
    AddState(this, "Move", &TrainComponent::MoveEnter, &TrainComponent::MoveUpdate, nullptr);
    AddState(this, "WaitForNextTrip", &TrainComponent::WaitEnter, &TrainComponent::WaitUpdate, nullptr);
    SetInitialState("Initialize");
    trip.setInterpFunction(0);
    const auto transform = GetOwnerComponent<TransformComponent>();
    trip.setTarget(transform ? &transform->transform.value.translation : nullptr);
}

// The state-machine system stands still during a pause; the train runs its machine itself then.
void TrainComponent::OnLogicUpdate(const LogicUpdateEvent& event) {
    // Without the check for a pause the machine would be stepped twice per update during normal
    // play.
    if (paused && isActive())
        Update(event);
}

void TrainComponent::SnapToCurrentKeyFrame() {
    const auto transform = GetOwnerComponent<TransformComponent>();
    // The trip has no frames until InitializeUpdate has found the path.
    if (transform && !trip.frames.empty())
        transform->transform.value.translation = trip.getCurrFrame().start;
}

// While the path is missing the state is not left, so the lookup and its warning repeat with each
// update. Once it succeeds, no state leads back here, which keeps the trip at a single key frame.
void TrainComponent::InitializeUpdate() {
    const std::shared_ptr<Entity> path = pathObject.get().getEntity();
    const auto nodes = path ? path->GetComponent<PathComponent>() : nullptr;
    if (!nodes) {
        GetLogStream() << "WARNING The path object of a TrainComponent is nullptr." << std::endl;
        return;
    }
    ChangeState("WaitForNextTrip");
    const Vector2 from = nodes->GetNodePosition(0);
    const Vector2 to = nodes->GetNodePosition(1);
    // Duration is distance over speed: nodes 500 units apart at speed 100 take 5 seconds. The
    // speed must be above zero.
    trip.AddKeyFrame(from, to, std::sqrt((to - from).LengthSquared()) / speed.get());
}

void TrainComponent::WaitEnter() {
    // Uniform between the bounds, also when they are equal.
    const float r = static_cast<float>(platform::Random()) / static_cast<float>(platform::kRandomMax);
    // With bounds of 15 and 25, r = 0.5 gives 15 + 0.5 * 10 = 20 seconds.
    waitTimer.duration = shortestWait.get() + r * (longestWait.get() - shortestWait.get());
    waitTimer.Reset();
}

void TrainComponent::WaitUpdate() {
    waitTimer.Update(lastUpdateEvent.dt);
    if (waitTimer.isReady()) {
        waitTimer.Reset();
        ChangeState("Move");
    }
}

void TrainComponent::MoveEnter() {
    // Rewinds the same key frame, so the jump back to node 0 comes when a run begins and not on
    // arrival.
    trip.Restart();
}

void TrainComponent::MoveUpdate() {
    trip.Update(lastUpdateEvent.dt);
    if (trip.isFinished())
        ChangeState("WaitForNextTrip");
}

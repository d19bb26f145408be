/*
 * Sets the drone up, runs its hover and sight at each update while it lives, and holds the helpers
 * its states share. The settings from Load and ReadEditable must be in place before Initialize,
 * which derives the alert range and the idle wait from them, registers the states and points the
 * interpolators at the parts they move. Update runs the current state first and refreshes the cone
 * and playerSeen afterwards, so a state acts on what was seen one update earlier. A missing part
 * does not stop the drone: its lookup returns null, logs that once, and the caller skips the step.
 */
#include "game/enemies/DroneBehaviorComponent.h"

#include "foundation/JsonUtils.h"
#include "foundation/Log.h"
#include "foundation/events/ListenerHandler.h"
#include "game/enemies/EnemyRoutines.h"
#include "game/enemies/EnemySight.h"
#include "game/enemies/EnemyViewRenderableComponent.h"
#include "game/level/CheckpointEvents.h"
#include "game/level/PathComponent.h"
#include "game/player/ExplosionEvents.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionEvent.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>

namespace {

// Degrees per radian: dividing an angle in degrees by it gives the radians that std::cos and
// std::sin take.
constexpr float kDegrees = 180.0f / 3.1415927f;

} // namespace

DroneBehaviorComponent::DroneBehaviorComponent() : StateMachineComponent("DroneBehaviorComponent") {}

// A copy needs its own Initialize before its first Update, as only that points hover, flight and
// colourFade at the copy's own parts.
DroneBehaviorComponent::DroneBehaviorComponent(const DroneBehaviorComponent& other) = default;

DroneBehaviorComponent::~DroneBehaviorComponent() = default;

void DroneBehaviorComponent::Load(const Json::Value& value) {
    Utils::ReadValue(value["View_Range"], viewLength);
    Utils::ReadValue(value["Coldown"], shotInterval.duration);
    Utils::ReadValue(value["Health"], health);
    // Hits lower health alone, so this keeps the full amount for the life bar: 3 left of 4 shows
    // as 0.75.
    maxHealth = health;
    Utils::ReadValue(value["shoot_precision"], shoot_precision);
    Utils::ReadValue(value["time_idle"], idleTime);
    Utils::ReadValue(value["aware_time"], lookAroundTime.duration);
    Utils::LoadValue(value["player_head_offset"], player_head_offset);
    Utils::LoadValue(value["vp_offset"], vp_offset);
}

Json::Value DroneBehaviorComponent::Save() const {
    Json::Value out(Json::objectValue);
    out["View_Range"] = static_cast<double>(viewLength);
    return out;
}

bool DroneBehaviorComponent::ReadEditable(const Json::Value& object) {
    pathObject.ReadEditable(object);
    enableFlip.ReadEditable(object);
    awareViewAngle.ReadEditable(object);
    normalViewAngle.ReadEditable(object);
    normalViewLength.ReadEditable(object);
    flightSpeed.ReadEditable(object);
    travelTime.ReadEditable(object);
    useAwareNodes.ReadEditable(object);
    return false;
}

// Has to name the same properties as ReadEditable, or a setting would be written and not read
// back.
void DroneBehaviorComponent::WriteEditable(Json::Value& object) const {
    pathObject.WriteEditable(object);
    enableFlip.WriteEditable(object);
    awareViewAngle.WriteEditable(object);
    normalViewAngle.WriteEditable(object);
    normalViewLength.WriteEditable(object);
    flightSpeed.WriteEditable(object);
    travelTime.WriteEditable(object);
    useAwareNodes.WriteEditable(object);
}

void DroneBehaviorComponent::Initialize() {
    kesh::ListenerHandler& listener = getOwner()->getEventListener();
    listener.Subscribe<DroneBehaviorComponent, const ArrowExplosionEvent>(
        this, &DroneBehaviorComponent::OnArrowExplosion);
    listener.AddHandler<DroneBehaviorComponent, const CollisionStartedEvent>(
        this, &DroneBehaviorComponent::OnCollisionStarted);
    listener.Subscribe<DroneBehaviorComponent, const CheckpointTakenEvent>(
        this, &DroneBehaviorComponent::OnCheckpointTaken);
    listener.Subscribe<DroneBehaviorComponent, const CheckpointLoadEvent>(
        this, &DroneBehaviorComponent::OnCheckpointLoad);

    using D = DroneBehaviorComponent;
    // The names are the keys that ChangeState, IsCurrentState and IsNextState are called with, so
    // renaming a state means changing those calls too.
    AddState(this, "Init", &D::InitEnter, nullptr, nullptr);
    AddState(this, "Idle", &D::IdleEnter, &D::IdleUpdate, nullptr);
    AddState(this, "Patrol", &D::PatrolEnter, &D::PatrolUpdate, nullptr);
    AddState(this, "Shoot", &D::ShootEnter, &D::ShootUpdate, nullptr);
    AddState(this, "Aware", &D::AwareEnter, &D::AwareUpdate, nullptr);
    AddState(this, "Aware_Idle", &D::AwareIdleEnter, &D::AwareIdleUpdate, nullptr);
    AddState(this, "Return_Patrol", &D::ReturnPatrolEnter, &D::ReturnPatrolUpdate, nullptr);
    AddState(this, "Damaged", &D::DamagedEnter, &D::DamagedUpdate, &D::DamagedExit);
    AddState(this, "Dying", &D::DyingEnter, &D::DyingUpdate, nullptr);
    AddState(this, "Dead", &D::DeadEnter, &D::DeadUpdate, nullptr);
    SetInitialState("Init");

    // The children are held as weak pointers: one that is destroyed later reads as null through
    // Barrel, Image or Dummy instead of being kept alive by the drone.
    const auto hierarchy = OwnComponent<ObjectHierarchyComponent>("ObjectHierarchyComponent");
    dummy = hierarchy ? hierarchy->FindChild("dummy") : nullptr;
    barrel = hierarchy ? hierarchy->FindChild("barrel") : nullptr;
    image = hierarchy ? hierarchy->FindChild("image") : nullptr;

    const std::shared_ptr<Entity> body = Image();
    const auto imageTransform = PartComponent<TransformComponent>(body, "\"image\" transform");
    // The hover writes straight into the image's local translation, so the body drifts while the
    // drone's own position, moved by the flight, stays on course.
    hover.setTarget(imageTransform ? &imageTransform->transform.get().translation : nullptr);
    hover.SetFirstFrame(hoverStart, hoverStart, 1.0f, true);
    hover.setInterpFunction(4);

    initialPosition = Position();
    // Both ends are the present position, so the drone stays put until FlyLeg gives the flight a
    // real course.
    flight.SetFirstFrame(initialPosition, initialPosition, 0.0f, true);
    const auto transform = OwnComponent<TransformComponent>("TransformComponent");
    flight.setTarget(transform ? &transform->transform.get().translation : nullptr);
    flight.active = true;
    flight.finished = false;
    flight.setInterpFunction(4);

    // Aware and Damaged look twice as far as Idle and Patrol: a normal 200 gives 400. It is worked
    // out once here, so a later change of normalViewLength does not reach it.
    alertViewLength = 2.0f * normalViewLength.value;
    viewAngle = normalViewAngle.value;
    ShowLifeBar(1.0f);
    idleWait.duration = idleTime;

    const auto renderable = PartComponent<RenderableComponent>(body, "\"image\" renderable");
    // Emptied first, so that running Initialize again does not pile a second fade onto the first.
    colourFade.frames.clear();
    colourFade.AddKeyFrame(kEnemyWhite, dark_colour, 1.0f);
    // DeadUpdate switches the component off once the fade has finished, so the fade needs
    // something to write to even without a body.
    colourFade.setTarget(renderable ? &renderable->color.get() : &spareColour);
}

// The drone owns its path: the path goes with it here, and already in DeadEnter when it dies
// first. Two drones must therefore not share one.
void DroneBehaviorComponent::Terminate() {
    if (const std::shared_ptr<Entity> path = pathObject.get().getEntity())
        path->Destroy();
}

void DroneBehaviorComponent::Update(const LogicUpdateEvent& event) {
    StateMachineComponent::Update(event);
    // Tested after the state has run, so a death requested in this same update already stops the
    // hover and the sight. playerSeen then keeps its last value.
    if (IsDyingOrDead())
        return;
    hover.Update(event.dt);
    const auto transform = OwnComponent<TransformComponent>("TransformComponent");
    if (!transform)
        return;
    // The horizontal offset is mirrored with the facing: an x of 5 is used as 5 to the right and
    // as -5 to the left.
    const Vector2 divisors(goingRight.value ? vp_offset.x : -vp_offset.x, vp_offset.y);
    // The segments have to be rebuilt before CanSeePlayer tests the hero against them. The states
    // set the length and angle used here, which is how Aware widens the search.
    sightSegments = ComputeViewCone(transform->transform.get(), viewAngle, viewLength, divisors,
                                    viewDirection, sightBlockers);
    playerSeen = CanSeePlayer(sightSegments, aimPoint, player_head_offset, sightBlockers);
    if (const auto cone = OwnComponent<EnemyViewRenderableComponent>("EnemyViewRenderableComponent")) {
        // World position of the eye relative to the drone's centre, so that the cone is drawn from
        // the eye. Without the eye the last offset stays.
        if (const auto eye = PartComponent<TransformComponent>(Dummy(), "\"dummy\" transform"))
            cone->drawing_offset =
                eye->getWorldTransform().translation - transform->transform.get().translation;
        cone->SetViewCone(sightSegments, viewDirection);
    }
    Hover();
}

// Called at each update, but picks a new goal only when the last drift has ended. The new one
// starts where the body is now, so it does not jump.
void DroneBehaviorComponent::Hover() {
    if (!hover.isFinished())
        return;
    const auto part = PartComponent<TransformComponent>(Image(), "\"image\" transform");
    const auto transform = GetOwnerComponent<TransformComponent>();
    if (!part || !transform)
        return;
    hoverStart = part->transform.get().translation;
    // Turns the random number into an angle: 8192 / 91.01945 is about 90 degrees or 1.57 radians,
    // which puts the goal at x near 0 and y at hover_radius / scale.y.
    const float a = static_cast<float>(platform::Random()) / 91.01945f / kDegrees;
    const Vector2& scale = transform->transform.get().scale;
    // The image's offset is in the parent's units: the goal lies a radius from the centre in the world.
    const Vector2 goal(scale.x == 0.0f ? 0.0f : hover_radius * std::cos(a) / scale.x,
                       scale.y == 0.0f ? 0.0f : hover_radius * std::sin(a) / scale.y);
    hover.SetFirstFrame(hoverStart, goal, 1.0f, true);
    hover.Restart();
}

// The next state counts as well: a death that is requested but not yet entered must already keep
// further hits and blasts from starting another.
bool DroneBehaviorComponent::IsDyingOrDead() const {
    return IsCurrentState("Dead") || IsCurrentState("Dying") || IsNextState("Dead") || IsNextState("Dying");
}

void DroneBehaviorComponent::SetFacing(bool right) {
    const float angle = right ? 0.0f : 180.0f;
    const std::shared_ptr<Entity> gun = Barrel();
    const auto gunTransform = PartComponent<TransformComponent>(gun, "\"barrel\" transform");
    // Mirrored only when the side really changes, since negating x on a repeated call would put
    // the barrel back on the wrong side. This needs the old goingRight, so the assignment comes
    // after it.
    if (right != goingRight.value && gunTransform)
        gunTransform->transform.get().translation.x = -gunTransform->transform.get().translation.x;
    goingRight.value = right;
    // Barrel and body use different bits with opposite sense: the barrel's 2 is set when facing
    // left, the body's 1 when facing right. Masking leaves the other bits alone.
    if (const auto gunRenderable = PartComponent<RenderableComponent>(gun, "\"barrel\" renderable")) {
        if (right)
            gunRenderable->flip_axis.value &= ~2;
        else
            gunRenderable->flip_axis.value |= 2;
    }
    if (const auto body = PartComponent<RenderableComponent>(Image(), "\"image\" renderable")) {
        if (right)
            body->flip_axis.value |= 1;
        else
            body->flip_axis.value &= ~1;
    }
    // 0 looks right and 180 left. The cone and the gun get the same angle, which replaces a finer
    // aim taken before.
    viewDirection = angle;
    if (gunTransform)
        gunTransform->transform.get().orientation = angle;
}

void DroneBehaviorComponent::PlayAnimation(const std::string& name, bool play, bool loop) {
    const auto animation = PartComponent<AnimationComponent>(Image(), "\"image\" animation");
    if (!animation)
        return;
    StartAnimation(*animation, name, play, loop);
}

void DroneBehaviorComponent::ShowLifeBar(float fraction) {
    if (const auto life = LifeBar())
        life->SetPercentage(fraction);
}

// The bar hangs under the body, not directly under the drone, so a break anywhere in that chain
// ends in null.
std::shared_ptr<LifeBarRenderableComponent> DroneBehaviorComponent::LifeBar() {
    const std::shared_ptr<Entity> body = Image();
    const auto hierarchy = body ? body->GetComponent<ObjectHierarchyComponent>() : nullptr;
    const std::shared_ptr<Entity> bar = hierarchy ? hierarchy->FindChild("life_bar") : nullptr;
    const auto life = bar ? bar->GetComponent<LifeBarRenderableComponent>() : nullptr;
    if (!life)
        WarnMissing("\"life_bar\"");
    return life;
}

// A drone without a path gets null silently; only a path that is too short is logged. Callers may
// rely on nodes 0 and 1 when the result is not null.
std::shared_ptr<PathComponent> DroneBehaviorComponent::Path() {
    const std::shared_ptr<Entity> entity = pathObject.get().getEntity();
    const auto path = entity ? entity->GetComponent<PathComponent>() : nullptr;
    if (!path)
        return nullptr;
    // Node 1 is the first leg's end: with fewer nodes the legs would fly to the origin.
    if (path->GetNodeCount() < 2) {
        Warn("its path has fewer than two nodes, so it hovers where it is.");
        return nullptr;
    }
    return path;
}

std::shared_ptr<Entity> DroneBehaviorComponent::Child(const std::shared_ptr<Entity>& kept, const char* name) {
    if (!kept)
        WarnMissing(std::string("child \"") + name + "\"");
    return kept;
}

Vector2 DroneBehaviorComponent::Position() {
    const auto transform = GetOwnerComponent<TransformComponent>();
    return transform ? transform->transform.get().translation : Vector2();
}

// Looks him up by name on each call, so no stale pointer is kept. On false, out is left untouched.
bool DroneBehaviorComponent::HeroPosition(Vector2& out) {
    const std::shared_ptr<Entity> hero = Factory::FindObject("red_davide");
    const auto transform = hero ? hero->GetComponent<TransformComponent>() : nullptr;
    if (!transform) {
        WarnMissing("\"red_davide\" in the level");
        return false;
    }
    out = transform->transform.get().translation;
    return true;
}

void DroneBehaviorComponent::WarnMissing(const std::string& what) {
    Warn("has no " + what + ", its step is skipped.");
}

// Steps that fail at each update would flood the log, so a text already in warned is dropped. The
// comparison is on the whole text, which must not contain changing values.
void DroneBehaviorComponent::Warn(const std::string& text) {
    if (std::find(warned.begin(), warned.end(), text) != warned.end())
        return;
    warned.push_back(text);
    const std::shared_ptr<Entity> owner = getOwner();
    GetLogStream() << "WARNING DroneBehaviorComponent: " << (owner ? owner->getName() : std::string("?"))
                   << " " << text << std::endl;
}

/*
 * Runs a switch that opens a door, often with a camera show on the way, as a state machine.
 * Contacts, mana explosions and loaded checkpoints meet in Activate, which either starts the show
 * or opens the door at once. With stayOpened off the switch can be used again, once
 * OnDoorMoveEnded has returned it to Inactive; with it on, the activated flag marks it as used.
 * The checkpoint handlers and RecordShow keep one record per switch, keyed by scene id. Initialize
 * prepares either the city look or the particle look, and SetLooks relies on that setup.
 */
#include "game/level/SwitchComponent.h"

#include "foundation/JsonUtils.h"
#include "foundation/Log.h"
#include "foundation/events/ListenerHandler.h"
#include "game/level/CheckpointComponent.h"
#include "game/level/CheckpointEvents.h"
#include "game/level/DoorComponent.h"
#include "game/level/PickupSupport.h"
#include "game/player/ExplosionEvents.h"
#include "game/player/PlayerControlComponent.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "graphics/CircularParticleEmitter.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/ParticleSystemComponent.h"
#include "graphics/PrettyCameraBehaviorCMP.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionEvent.h"

#include <string>

namespace {

// The countdown's elapsed time while the hero stands on an active switch.
constexpr float kHeldElapsed = 0.1f;

template <class T> std::shared_ptr<T> ComponentOf(const std::shared_ptr<Entity>& entity) {
    return entity ? entity->GetComponent<T>() : nullptr;
}

} // namespace

SwitchComponent::SwitchComponent() : StateMachineComponent("SwitchComponent") {}

// The fields are copied one by one, so a new field has to be added here to reach a clone. The
// particle curve gets its target later, in SetUpParticles, because that target lies in the copy's
// own child.
SwitchComponent::SwitchComponent(const SwitchComponent& other)
    : StateMachineComponent(other), stayOpened(other.stayOpened), doorToOpen(other.doorToOpen),
      openingTime(other.openingTime), timeBeforeClosing(other.timeBeforeClosing), glideTime(other.glideTime),
      skipDoorShow(other.skipDoorShow), reactWithPlatform(other.reactWithPlatform),
      percentageToDoor(other.percentageToDoor), cameraStayTime(other.cameraStayTime),
      particlesInterpDistance(other.particlesInterpDistance), particlesInterpTime(other.particlesInterpTime),
      cityGearSpeed(other.cityGearSpeed), isCitySwitch(other.isCitySwitch), cameraCurve(other.cameraCurve),
      savedCameraPosition(other.savedCameraPosition), cameraMoving(other.cameraMoving),
      showing(other.showing), activated(other.activated), playerOff(other.playerOff),
      openCountdown(other.openCountdown), stayCountdown(other.stayCountdown),
      particlesCurve(other.particlesCurve), authoredParticleRadius(other.authoredParticleRadius),
      gearCurve(other.gearCurve), gearSpeed(other.gearSpeed), warned(other.warned) {
    // The copy's gear curve drives the copy's speed.
    gearCurve.setTarget(&gearSpeed);
}

SwitchComponent::~SwitchComponent() = default;

void SwitchComponent::Load(const Json::Value& value) {
    cameraStayTime = value["camera_stay_time"].asFloat();
    // Halved because SetUpParticles moves the particles by this much to each side of their rest
    // height: 10 in the data becomes 5, a swing from y - 5 to y + 5.
    particlesInterpDistance = value["particles_interp_dist"].asFloat() * 0.5f;
    particlesInterpTime = value["particles_interp_time"].asFloat();
    Utils::LoadValue(value["city_gear_speed"], cityGearSpeed);
    Utils::LoadValue(value["is_city_switch"], isCitySwitch);
}

bool SwitchComponent::ReadEditable(const Json::Value& object) {
    stayOpened.ReadEditable(object);
    doorToOpen.ReadEditable(object);
    openingTime.ReadEditable(object);
    timeBeforeClosing.ReadEditable(object);
    glideTime.ReadEditable(object);
    skipDoorShow.ReadEditable(object);
    reactWithPlatform.ReadEditable(object);
    percentageToDoor.ReadEditable(object);
    return false;
}

void SwitchComponent::WriteEditable(Json::Value& object) const {
    stayOpened.WriteEditable(object);
    doorToOpen.WriteEditable(object);
    openingTime.WriteEditable(object);
    timeBeforeClosing.WriteEditable(object);
    glideTime.WriteEditable(object);
    skipDoorShow.WriteEditable(object);
    reactWithPlatform.WriteEditable(object);
    percentageToDoor.WriteEditable(object);
}

void SwitchComponent::Initialize() {
    kesh::ListenerHandler& listener = getOwner()->getEventListener();
    listener.AddHandler<SwitchComponent, const CollisionStartedEvent>(this,
                                                                      &SwitchComponent::OnCollisionStarted);
    listener.AddHandler<SwitchComponent, const CollisionEndedEvent>(this, &SwitchComponent::OnCollisionEnded);
    listener.Subscribe<SwitchComponent, const ManaExplosionEvent>(this, &SwitchComponent::OnManaExplosion);
    listener.Subscribe<SwitchComponent, const CheckpointTakenEvent>(this,
                                                                    &SwitchComponent::OnCheckpointTaken);
    listener.Subscribe<SwitchComponent, const CheckpointLoadEvent>(this, &SwitchComponent::OnCheckpointLoad);

    using S = SwitchComponent;
    AddState(this, "Initialize", &S::InitializeEnter, nullptr, nullptr);
    AddState(this, "Inactive", &S::InactiveEnter, &S::InactiveUpdate, nullptr);
    AddState(this, "Active", &S::ActiveEnter, &S::ActiveUpdate, &S::ActiveExit);
    AddState(this, "MoveCamera", &S::MoveCameraEnter, &S::MoveCameraUpdate, &S::MoveCameraExit);
    AddState(this, "CameraStay", &S::CameraStayEnter, &S::CameraStayUpdate, nullptr);
    AddState(this, "Wait", nullptr, &S::WaitUpdate, nullptr);
    SetInitialState("Initialize");

    // The countdown covers the opening itself as well: 2 s to open and 3 s before closing make 5
    // s. Both properties have to be read before this runs.
    openCountdown.duration = openingTime.value + timeBeforeClosing.value;
    if (isCitySwitch)
        SetUpCityLook();
    else
        SetUpParticles();
    SetLooks(false);
}

void SwitchComponent::SetUpCityLook() {
    const std::shared_ptr<Entity> gear = Child("switch_gear");
    const std::shared_ptr<Entity> bar = Child("switch_bar");
    // Warn speaks once, so with both children missing the gear alone is named.
    if (!gear || !bar)
        Warn(gear ? "child \"switch_bar\"" : "child \"switch_gear\"");
    if (const auto renderable = ComponentOf<RenderableComponent>(bar))
        renderable->setVisible(false);
    const auto look = GetOwnerComponent<RenderableComponent>();
    // The value 1 mirrors x, 2 mirrors y and 3 both, so a part at (4, -2) goes to (-4, 2) with 3.
    // Running this twice on the same children would mirror them back.
    const int flip = look ? look->flip_axis.value : 0;
    for (const auto& part : {gear, bar}) {
        const auto transform = ComponentOf<TransformComponent>(part);
        if (!transform)
            continue;
        Vector2& translation = transform->transform.get().translation;
        if (flip & 1)
            translation.x = -translation.x;
        if (flip & 2)
            translation.y = -translation.y;
    }
    gearCurve.setActive(false);
    gearCurve.frames.clear();
    // A placeholder frame, which SetLooks fills with the real speeds.
    gearCurve.AddKeyFrame(0.0f, 0.0f, 1.0f);
    gearCurve.setTarget(&gearSpeed);
}

void SwitchComponent::SetUpParticles() {
    const auto look = GetOwnerComponent<RenderableComponent>();
    if (const auto back = ComponentOf<RenderableComponent>(Child("back")))
        if (look)
            back->setVisible(look->visible.value);
    const std::shared_ptr<Entity> top = Child("particles_top");
    const auto transform = ComponentOf<TransformComponent>(top);
    if (!transform)
        return;
    // A reference into the child's transform: the curve writes the height there directly, so it
    // may run only while that transform exists.
    float& y = transform->transform.get().translation.y;
    const float h = particlesInterpDistance;
    particlesCurve.frames.clear();
    // The two frames join end to end, so the loop has no jump: at rest height 100 and h 5 it goes
    // from 105 to 95, then from 95 to 105.
    particlesCurve.AddKeyFrame(y + h, y - h, particlesInterpTime);
    particlesCurve.AddKeyFrame(y - h, y + h, particlesInterpTime);
    particlesCurve.loop = true;
    particlesCurve.setTarget(&y);
    particlesCurve.Restart();
    // The radius is kept for Activate, which sets it again. With several circular emitters the
    // last one's value counts, and SetParticleRadius then gives it to them all.
    if (const auto particles = ComponentOf<ParticleSystemComponent>(top))
        for (const auto& emitter : particles->getEmitters())
            if (const auto circular = std::dynamic_pointer_cast<CircularParticleEmitter>(emitter))
                authoredParticleRadius = circular->circle_radius.max;
}

void SwitchComponent::SetLooks(bool on) {
    if (isCitySwitch) {
        // Spins up from 0 to cityGearSpeed when on and runs down from it when off; TurnGear picks
        // up the result through gearSpeed.
        gearCurve.SetFirstFrame(on ? 0.0f : cityGearSpeed, on ? cityGearSpeed : 0.0f, 0.0f, false);
        gearCurve.Restart();
        if (const auto bar = ComponentOf<RenderableComponent>(Child("switch_bar")))
            bar->setVisible(on);
        return;
    }
    const auto glow = GetOwnerComponent<GlowRenderableComponent>();
    if (glow)
        glow->render_glow = on;
    const auto look = GetOwnerComponent<RenderableComponent>();
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    if (!look || !look->visible.value || !hierarchy)
        return;
    hierarchy->ForEachChild(
        [on](const std::shared_ptr<Entity>& child) {
            if (const auto particles = child->GetComponent<ParticleSystemComponent>())
                particles->setEmit(on);
        },
        true);
}

// The curve writes gearSpeed first, and the orientation then grows by speed times time: a speed of
// 2 over 0.5 s adds 1.
void SwitchComponent::TurnGear() {
    gearCurve.Update(lastUpdateEvent.dt);
    if (const auto gear = ComponentOf<TransformComponent>(Child("switch_gear")))
        gear->transform.get().orientation += gearSpeed * lastUpdateEvent.dt;
}

void SwitchComponent::SetParticleRadius(float radius) {
    const auto particles = ComponentOf<ParticleSystemComponent>(Child("particles_top"));
    if (!particles)
        return;
    for (const auto& emitter : particles->getEmitters())
        if (const auto circular = std::dynamic_pointer_cast<CircularParticleEmitter>(emitter)) {
            circular->circle_radius.min = 0.0f;
            circular->circle_radius.max = radius;
        }
}

void SwitchComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    const bool player = event.IsOtherNamed("red_davide");
    // Outside Inactive the hero's touch does not activate again; it sets the countdown to 0.1, so
    // one of 5 s has 4.9 s left. A platform's touch is ignored here.
    if (!IsCurrentState("Inactive")) {
        if (player) {
            openCountdown.elapsed = kHeldElapsed;
            openCountdown.ready = false;
            playerOff = false;
        }
        return;
    }
    if (player) {
        Activate(true);
        playerOff = false;
    } else if (reactWithPlatform.value && event.IsOtherNamed("moving_platform")) {
        Activate(false);
    }
}

void SwitchComponent::OnCollisionEnded(const CollisionEndedEvent& event) {
    // In every state: a hero who leaves during the show must not hold the door open for good.
    if (event.IsOtherNamed("red_davide"))
        playerOff = true;
}

void SwitchComponent::OnManaExplosion(const ManaExplosionEvent& event) {
    const auto transform = GetOwnerComponent<TransformComponent>();
    if (!transform)
        return;
    // Squared lengths are compared, so no root is needed, and the edge itself is outside: with
    // radiusSquared 25, an offset of (3, 3) gives 18 and activates, while (3, 4) gives 25 and does
    // not.
    const Vector2 offset = transform->transform.get().translation - event.position;
    if (event.radiusSquared > offset.LengthSquared())
        Activate(true);
}

// The order of the tests matters. A running show blocks everything; a switch with stayOpened off
// then goes to its show on each use; one with it on goes no further once activated is set, and
// takes a checkpoint first if byPlayer is true and its owner has a CheckpointComponent.
void SwitchComponent::Activate(bool byPlayer) {
    // Once more during the show would start a show that never ends.
    if (IsCurrentState("MoveCamera") || IsCurrentState("CameraStay"))
        return;
    const std::shared_ptr<DoorComponent> door = Door();
    if (door)
        door->SetOpener(getOwner());
    if (!stayOpened.value) {
        RecordShow();
        ChangeState("MoveCamera");
        showing = true;
        return;
    }
    if (activated)
        return;
    const auto checkpoint = GetOwnerComponent<CheckpointComponent>();
    if (byPlayer && checkpoint) {
        // OnCheckpointTaken writes these two fields, so they are set as if the door were open
        // already: a game loaded from this checkpoint finds the switch on and skips the show. The
        // old values then return, because leaving skipDoorShow set would make the branch below
        // open the door without its show now.
        const bool wasActivated = activated;
        const bool wasSkipping = skipDoorShow.value;
        activated = true;
        skipDoorShow.value = true;
        CheckpointComponent::TakeCheckpoint(*checkpoint);
        activated = wasActivated;
        skipDoorShow.value = wasSkipping;
    }
    if (skipDoorShow.value) {
        activated = true;
        SetLooks(true);
        OpenDoor();
    } else {
        ChangeState("MoveCamera");
        showing = true;
    }
    SetParticleRadius(authoredParticleRadius);
}

void SwitchComponent::OpenDoor() {
    if (const std::shared_ptr<DoorComponent> door = Door())
        door->Open(openingTime.value, true);
}

// Changes the checkpoint file in place, without taking a checkpoint, and keeps the other switches'
// records.
void SwitchComponent::RecordShow() {
    Json::Value file = CheckpointComponent::LoadCheckpointFile();
    // A damaged file or record of another kind counts as none.
    if (!file.isObject()) {
        file = Json::Value(Json::objectValue);
        // A file begun here holds nothing but this record, so it asks for no checkpoint load
        // event.
        file["send_checkpoint_load_event"] = false;
    }
    // The non-const lookup adds a missing key as null, which fails the test too, so one branch
    // covers missing and wrong kinds. The key's spelling is part of the file format and must match
    // the one in both checkpoint handlers.
    if (!file["swiches"].isObject())
        file["swiches"] = Json::Value(Json::objectValue);
    Json::Value record(Json::objectValue);
    // This switch does not stay open, so what lasts is that its door has been shown.
    record["activated"] = false;
    record["exposure_done"] = true;
    file["swiches"][SceneIdText()] = record;
    CheckpointComponent::SaveCheckpointFile(file);
}

// A switch with stayOpened on remains in Wait when its door stops, and a move that ends in another
// state changes nothing.
void SwitchComponent::OnDoorMoveEnded() {
    if (IsCurrentState("Wait") && !stayOpened.value)
        ChangeState("Inactive");
}

void SwitchComponent::OnCheckpointTaken(const CheckpointTakenEvent& event) {
    Json::Value record(Json::objectValue);
    record["activated"] = activated;
    record["exposure_done"] = skipDoorShow.value;
    // Switches share this object, so whichever comes first creates it and later ones add to it.
    // With scene id 12 the record lies under the key "12".
    if (!event.payload["swiches"].isObject())
        event.payload["swiches"] = Json::Value(Json::objectValue);
    event.payload["swiches"][SceneIdText()] = record;
}

void SwitchComponent::OnCheckpointLoad(const CheckpointLoadEvent& event) {
    if (!event.payload)
        return;
    const Json::Value& record = MemberOf(MemberOf(*event.payload, "swiches"), SceneIdText());
    const Json::Value& exposure = MemberOf(record, "exposure_done");
    // A missing value or one that is not a boolean leaves the property as it was.
    if (exposure.isBool())
        skipDoorShow.value = exposure.asBool();
    const Json::Value& wasActivated = MemberOf(record, "activated");
    if (!wasActivated.isBool() || !wasActivated.asBool())
        return;
    // Has to be set before Activate, which would otherwise start the show.
    skipDoorShow.value = true;
    if (stayOpened.value) {
        // False, so that loading takes no new checkpoint. SetLooks follows because Activate
        // returns early, without touching the looks, when activated is already set.
        Activate(false);
        SetLooks(true);
        ChangeState("Wait");
    }
}

std::shared_ptr<Entity> SwitchComponent::Child(const std::string& name) const {
    return FindDescendant(getOwner(), name);
}

std::shared_ptr<DoorComponent> SwitchComponent::Door() {
    const std::shared_ptr<Entity> door = doorToOpen.value.getEntity();
    const auto component = ComponentOf<DoorComponent>(door);
    if (!component)
        Warn("door (\"Door to open\")");
    return component;
}

std::shared_ptr<PrettyCameraBehaviorCMP> SwitchComponent::Camera() {
    const auto renderable = GetOwnerComponent<RenderableComponent>();
    // A camera of another kind counts as missing, since the cast gives null.
    const auto camera =
        renderable ? std::dynamic_pointer_cast<PrettyCameraBehaviorCMP>(renderable->getCamera()) : nullptr;
    if (!camera)
        Warn("game camera on its layer");
    return camera;
}

std::shared_ptr<PlayerControlComponent> SwitchComponent::Player() {
    const auto player = ComponentOf<PlayerControlComponent>(Factory::FindObject("red_davide"));
    if (!player)
        Warn("\"red_davide\"");
    return player;
}

std::string SwitchComponent::SceneIdText() const {
    return std::to_string(CheckpointId(getOwner()));
}

// One warning per switch: the first lack hides later ones, and a copy inherits the flag.
void SwitchComponent::Warn(const std::string& missing) {
    if (warned)
        return;
    warned = true;
    GetLogStream() << "WARNING SwitchComponent: no " << missing << "; the steps that need it are skipped"
                   << std::endl;
}

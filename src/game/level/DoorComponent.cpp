/*
 * Moves two door halves through a small state machine. Open switches to Opening and starts the
 * curve itself; Close only requests TryClosing, whose update waits until no live crawler is in the
 * touching list and then starts the curve for Closing. In both moving states MoveUpdate turns the
 * curve's openness (0 closed, 1 open) into the halves' heights, and MoveExit settles colliders,
 * glow, sound and the opener. The collision handlers fill the touching list that Open and
 * TryClosingUpdate read, so Initialize must run first to connect them and find the halves.
 */
#include "game/level/DoorComponent.h"

#include "foundation/Log.h"
#include "foundation/events/ListenerHandler.h"
#include "game/level/PickupSupport.h"
#include "game/level/SwitchComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleSystemComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"
#include "platform/Random.h"
#include "sound/SoundComponent.h"

#include <algorithm>

namespace {

constexpr unsigned char kEaseOut = 2;
constexpr unsigned char kEaseIn = 3;
// Bits of "flip_axis" that combine: 3 mirrors both ways.
constexpr int kFlipX = 1;
constexpr int kFlipY = 2;

// Gives null for an expired entity as well as for a missing component, so callers need a single
// test.
template <class T> std::shared_ptr<T> ComponentOf(const std::weak_ptr<Entity>& entity) {
    const std::shared_ptr<Entity> locked = entity.lock();
    return locked ? locked->GetComponent<T>() : nullptr;
}

// Changes one bit and keeps the other: with kFlipX, 2 becomes 3 when switched on, and 3 becomes 2
// when switched off.
void SetFlip(RenderableComponent& renderable, int bit, bool on) {
    renderable.flip_axis.value =
        on ? (renderable.flip_axis.value | bit) : (renderable.flip_axis.value & ~bit);
}

// A crawler touching the door lets go of it.
void DropCrawler(const std::shared_ptr<Entity>& crawler, const std::shared_ptr<Entity>& door) {
    DoorOpenedEvent event;
    event.door = door;
    crawler->SendEvent(event);
}

} // namespace

DoorComponent::DoorComponent() : StateMachineComponent("DoorComponent") {}

// Written out because the curve holds a pointer to openness, and a memberwise copy would leave it
// aimed at the source door. A new field must be added to this list too, or copies start with its
// default value.
DoorComponent::DoorComponent(const DoorComponent& other)
    : StateMachineComponent(other), cityDoor(other.cityDoor), cityDoorFlipY(other.cityDoorFlipY),
      switchToDisable(other.switchToDisable), topTransform(other.topTransform),
      bottomTransform(other.bottomTransform), topHalf(other.topHalf), bottomHalf(other.bottomHalf),
      closing(other.closing), closed(other.closed), closingTime(other.closingTime), opener(other.opener),
      openness(other.openness), doorCurve(other.doorCurve), touching(other.touching), warned(other.warned) {
    // The copy's curve drives the copy.
    doorCurve.setTarget(&openness);
}

DoorComponent::~DoorComponent() = default;

bool DoorComponent::ReadEditable(const Json::Value& object) {
    cityDoor.ReadEditable(object);
    cityDoorFlipY.ReadEditable(object);
    switchToDisable.ReadEditable(object);
    return false;
}

void DoorComponent::WriteEditable(Json::Value& object) const {
    cityDoor.WriteEditable(object);
    cityDoorFlipY.WriteEditable(object);
    switchToDisable.WriteEditable(object);
}

void DoorComponent::Initialize() {
    const std::shared_ptr<Entity> owner = getOwner();
    kesh::ListenerHandler& listener = owner->getEventListener();
    listener.AddHandler<DoorComponent, const CollisionStartedEvent>(this, &DoorComponent::OnCollisionStarted);
    listener.AddHandler<DoorComponent, const CollisionEndedEvent>(this, &DoorComponent::OnCollisionEnded);

    using D = DoorComponent;
    AddState(this, "Opening", nullptr, &D::MoveUpdate, &D::MoveExit);
    AddState(this, "Closing", nullptr, &D::MoveUpdate, &D::MoveExit);
    AddState(this, "TryClosing", nullptr, &D::TryClosingUpdate, nullptr);
    AddState(this, "Idle", nullptr, nullptr, nullptr);
    SetInitialState("Idle");

    // Holds references, so filling a slot in the loop writes straight into the door's own members.
    struct HalfSlot {
        const char* name;
        std::weak_ptr<Entity>& entity;
        std::weak_ptr<TransformComponent>& transform;
    };
    for (const HalfSlot& slot :
         {HalfSlot{"Door_Top", topHalf, topTransform}, HalfSlot{"Door_Bot", bottomHalf, bottomTransform}}) {
        const std::shared_ptr<Entity> half = FindDescendant(owner, slot.name);
        // A missing half is no failure: its weak pointers stay as they are and the other half is
        // still connected.
        if (!half) {
            Warn(std::string("half \"") + slot.name + "\"");
            continue;
        }
        kesh::ListenerHandler& halfListener = half->getEventListener();
        halfListener.AddHandler<DoorComponent, const CollisionStartedEvent>(
            this, &DoorComponent::OnCollisionStarted);
        // Contacts that end on a half leave the list too, or a crawler that brushed a moving half
        // would hold every later close.
        halfListener.AddHandler<DoorComponent, const CollisionEndedEvent>(
            this, &DoorComponent::OnHalfCollisionEnded);
        slot.entity = half;
        slot.transform = half->GetComponent<TransformComponent>();
    }

    doorCurve.setInterpFunction(kEaseOut);
    doorCurve.setTarget(&openness);

    const auto top = ComponentOf<GlowRenderableComponent>(topHalf);
    const auto bottom = ComponentOf<GlowRenderableComponent>(bottomHalf);
    // City doors get their own texture, no glow and a bottom half mirrored horizontally. Other
    // doors are mirrored at random, except "trampilla", which keeps the flip it was loaded with.
    if (cityDoor.value) {
        for (const auto& half : {top, bottom}) {
            if (!half)
                continue;
            half->SetTexture("door_city");
            half->render_glow = false;
            if (cityDoorFlipY.value)
                SetFlip(*half, kFlipY, true);
        }
        if (bottom)
            SetFlip(*bottom, kFlipX, true);
    } else if (owner->getName() != "trampilla") {
        // One draw serves both halves, so they are mirrored alike. A draw of 0.7 sets the
        // horizontal bit on both, 0.3 clears it on both.
        const bool flip =
            static_cast<float>(platform::Random()) / static_cast<float>(platform::kRandomMax) > 0.5f;
        for (const auto& half : {top, bottom})
            if (half)
                SetFlip(*half, kFlipX, flip);
    }
}

void DoorComponent::Open(float time, bool playSound) {
    const std::shared_ptr<Entity> toDisable = switchToDisable.value.getEntity();
    // The linked object is switched off only when the opener's switch keeps the door open for
    // good; with any other opener it stays active.
    if (toDisable && toDisable->isAlive() && OpenerStaysOpen())
        toDisable->DeactivateComponents();
    ChangeState("Opening");
    if (closed && playSound)
        if (const auto sounds = GetOwnerComponent<SoundComponent>())
            sounds->Play(MoveSound());
    closing = false;
    doorCurve.setInterpFunction(kEaseIn);
    StartCurve(0.0f, 1.0f, time);
    // The colliders swap for the length of the movement; MoveExit undoes the halves' part, so both
    // calls belong together with it.
    SetOwnCollider(false);
    SetHalvesColliders(true);
    if (!cityDoor.value) {
        SetHalvesGlow(true);
        RestartParticles();
    }
    const std::shared_ptr<Entity> owner = getOwner();
    // Entries are weak, so objects that have gone since they touched the door are skipped.
    for (const std::weak_ptr<Entity>& entry : touching) {
        const std::shared_ptr<Entity> entity = entry.lock();
        if (!entity)
            continue;
        if (entity->getName() == "sticky_arrow")
            entity->Destroy();
        else if (entity->getName() == "wall_enemy")
            DropCrawler(entity, owner);
    }
    // Emptied so that the crawlers just dropped do not hold back the next close.
    touching.clear();
}

// Starts no movement: the easing and the duration are stored here, and TryClosingUpdate uses them
// once the door is free, which may be many updates later.
void DoorComponent::Close(float time, bool mode) {
    doorCurve.setInterpFunction(mode ? kEaseIn : kEaseOut);
    ChangeState("TryClosing");
    closingTime = time;
}

void DoorComponent::PlaySlamSound() {
    if (const auto sounds = GetOwnerComponent<SoundComponent>())
        sounds->Play("door_slam");
}

void DoorComponent::SetOpener(const std::shared_ptr<Entity>& entity) {
    opener = entity;
}

void DoorComponent::TryClosingUpdate() {
    // Only living crawlers count. Sticky arrows, expired entries and dead crawlers remain in the
    // list without blocking the door.
    const bool held = std::any_of(touching.begin(), touching.end(), [](const std::weak_ptr<Entity>& entry) {
        const std::shared_ptr<Entity> entity = entry.lock();
        return entity && entity->isAlive() && entity->getName() == "wall_enemy";
    });
    if (held)
        return;
    ChangeState("Closing");
    // A door that is already closed goes through the movement without the sound.
    if (!closed)
        if (const auto sounds = GetOwnerComponent<SoundComponent>())
            sounds->Play(MoveSound());
    closing = true;
    if (!cityDoor.value)
        RestartParticles();
    // Always runs from fully open to fully closed, with the duration Close left in closingTime.
    StartCurve(1.0f, 0.0f, closingTime);
    SetHalvesColliders(true);
}

void DoorComponent::MoveUpdate() {
    // Tested before the curve advances, so the last value is written to the halves in one update
    // and the change to Idle comes in the next.
    if (doorCurve.isFinished()) {
        ChangeState("Idle");
        return;
    }
    doorCurve.Update(lastUpdateEvent.dt);
    if (const auto top = topTransform.lock()) {
        Transform& placement = top->transform.get();
        // The halves move by their own height in opposite directions: with scale.y 4 and openness
        // 0.25 the top sits at 1 and the bottom at -1. At openness 0 both return to 0.
        placement.translation.y = placement.scale.y * openness;
    }
    if (const auto bottom = bottomTransform.lock()) {
        Transform& placement = bottom->transform.get();
        placement.translation.y = -(placement.scale.y * openness);
    }
}

// Shared by Opening and Closing; `closing` tells which one ended. After an opening both the
// halves' colliders and the door's own stay off, which leaves the way free. After a closing the
// door's own collider blocks it again.
void DoorComponent::MoveExit() {
    SetHalvesColliders(false);
    // Comes before `closed` is updated, so during this call isClosed() still gives the value from
    // before the movement ended.
    TellOpener();
    closed = false;
    if (closing) {
        SetOwnCollider(true);
        SetHalvesGlow(false);
        closed = true;
    }
    if (const auto sounds = GetOwnerComponent<SoundComponent>())
        sounds->Pause(MoveSound());
}

void DoorComponent::StartCurve(float from, float to, float time) {
    doorCurve.SetFirstFrame(from, to, time, true);
    doorCurve.setTarget(&openness);
    // The elapsed time stays: a reversed movement starts from the time already spent.
    doorCurve.active = true;
    // MoveUpdate goes to Idle as soon as the curve reports that it is finished, so a flag left
    // from the previous movement would end this one before it moved anything.
    doorCurve.finished = false;
}

void DoorComponent::SetHalvesColliders(bool on) {
    for (const auto& half : {topHalf, bottomHalf})
        if (const auto collider = ComponentOf<CollisionComponent>(half))
            collider->SetActive(on);
}

void DoorComponent::SetHalvesGlow(bool on) {
    for (const auto& half : {topHalf, bottomHalf})
        if (const auto glow = ComponentOf<GlowRenderableComponent>(half))
            glow->render_glow = on;
}

void DoorComponent::SetOwnCollider(bool on) {
    if (const auto collider = GetOwnerComponent<CollisionComponent>())
        collider->SetActive(on);
}

// The child is looked up on every call, and a door without one simply has no particles.
void DoorComponent::RestartParticles() {
    const auto particles = ComponentOf<ParticleSystemComponent>(FindDescendant(getOwner(), "particles"));
    if (!particles)
        return;
    for (const std::shared_ptr<ParticleEmitter>& emitter : particles->getEmitters()) {
        emitter->Reset();
        emitter->emit = true;
    }
}

// False when no opener was set, when it is gone, or when it has no SwitchComponent.
bool DoorComponent::OpenerStaysOpen() const {
    const auto openerSwitch = ComponentOf<SwitchComponent>(opener);
    return openerSwitch && openerSwitch->stayOpened.value;
}

void DoorComponent::TellOpener() {
    if (const auto openerSwitch = ComponentOf<SwitchComponent>(opener))
        openerSwitch->OnDoorMoveEnded();
}

// MoveExit pauses by this same name, so it must give the same answer at the start and at the end
// of a movement.
const char* DoorComponent::MoveSound() const {
    return cityDoor.value ? "door_city_open" : "door_open";
}

// Serves the door and both halves, so one object can be reported more than once.
void DoorComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    const std::shared_ptr<Entity>& other = event.other;
    if (!other)
        return;
    const std::string& name = other->getName();
    if (name == "sticky_arrow" || name == "wall_enemy") {
        // Open has already cleared the list of arrows, so one that hits during the opening is
        // destroyed here instead of waiting in the list for the next Open.
        if (name == "sticky_arrow" && IsCurrentState("Opening")) {
            other->Destroy();
            return;
        }
        AddTouching(other);
        return;
    }
    if (name == "red_davide" && IsCurrentState("Idle")) {
        // This is the door's own collider even when the contact came from a half. A ghost collider
        // gives the hero no drag.
        const auto collider = GetOwnerComponent<CollisionComponent>();
        if (collider && !collider->ghost.value)
            if (const auto body = other->GetComponent<PhysicsComponent>())
                body->applyDrag = true;
    }
}

// The drag is taken off in whatever state the door is, since it may have left Idle while the hero
// was touching it. Sticky arrows are not removed here; they stay listed until Open destroys them.
void DoorComponent::OnCollisionEnded(const CollisionEndedEvent& event) {
    if (event.IsOtherNamed("red_davide")) {
        if (const auto body = event.other->GetComponent<PhysicsComponent>())
            body->applyDrag = false;
        return;
    }
    if (event.IsOtherNamed("wall_enemy"))
        RemoveTouching(event.other);
}

// Leaves the hero's drag alone, unlike the handler for the door's own contacts.
void DoorComponent::OnHalfCollisionEnded(const CollisionEndedEvent& event) {
    if (event.IsOtherNamed("wall_enemy"))
        RemoveTouching(event.other);
}

// Keeps one entry per entity, so a single RemoveTouching is enough to release a crawler that
// touched both the door and a half.
void DoorComponent::AddTouching(const std::shared_ptr<Entity>& entity) {
    const bool listed =
        std::any_of(touching.begin(), touching.end(),
                    [&](const std::weak_ptr<Entity>& entry) { return entry.lock() == entity; });
    if (!listed)
        touching.push_back(entity);
}

void DoorComponent::RemoveTouching(const std::shared_ptr<Entity>& entity) {
    std::erase_if(touching, [&](const std::weak_ptr<Entity>& entry) { return entry.lock() == entity; });
}

// Logs just the first missing part: with both halves absent, only "Door_Top" is named.
void DoorComponent::Warn(const std::string& missing) {
    if (warned)
        return;
    warned = true;
    GetLogStream() << "WARNING DoorComponent: no " << missing << "; the steps that need it are skipped"
                   << std::endl;
}

/*
 * Turns the first arrow contact into a fade, a notice to the player's control component and a
 * lasting hit flag. The state machine rests in "Idle"; a hit moves it to "Dissapear", whose update
 * drives the sprite's alpha and whose exit calls Vanish. The hit flag links play to checkpoints: a
 * taken checkpoint collects the ids of hit targets, and a loaded one makes the listed targets
 * vanish directly, without fade, sound or notice.
 */
#include "game/level/BullseyeComponent.h"

#include "foundation/JsonUtils.h"
#include "foundation/events/ListenerHandler.h"
#include "game/level/CheckpointEvents.h"
#include "game/level/PickupSupport.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "sound/SoundComponent.h"

BullseyeComponent::BullseyeComponent() : StateMachineComponent("BullseyeComponent") {}

BullseyeComponent::BullseyeComponent(const BullseyeComponent& other)
    : StateMachineComponent(other), hit(other.hit), fade(other.fade), disappearingTime(other.disappearingTime) {
    // The copied interpolator may still point at the other entity's alpha, so it is detached until
    // Initialize aims it at this entity's own.
    fade.setTarget(nullptr);
}

void BullseyeComponent::Load(const Json::Value& value) {
    Utils::LoadValue(value["dissapearing_time"], disappearingTime);
}

void BullseyeComponent::Initialize() {
    kesh::ListenerHandler& listener = getOwner()->getEventListener();
    listener.AddHandler<BullseyeComponent, const CollisionStartedEvent>(this,
                                                                        &BullseyeComponent::OnCollisionStarted);
    listener.Subscribe<BullseyeComponent, const CheckpointTakenEvent>(this, &BullseyeComponent::OnCheckpointTaken);
    listener.Subscribe<BullseyeComponent, const CheckpointLoadEvent>(this, &BullseyeComponent::OnCheckpointLoad);
    AddState(this, "Idle", nullptr, nullptr, nullptr);
    AddState(this, "Dissapear", &BullseyeComponent::DissapearEnter, &BullseyeComponent::DissapearUpdate,
             &BullseyeComponent::Vanish);
    SetInitialState("Idle");
    const auto look = GetOwnerComponent<RenderableComponent>();
    fade.setTarget(look ? &look->color.value.a : nullptr);
    fade.frames.clear();
    fade.AddKeyFrame(255, 0, disappearingTime);
    fade.setInterpFunction(0);
    // The fade stays still until DissapearEnter activates it.
    fade.active = false;
    fade.finished = false;
}

void BullseyeComponent::Vanish() {
    if (const auto collider = GetOwnerComponent<CollisionComponent>())
        collider->active = false;
    if (const auto look = GetOwnerComponent<RenderableComponent>())
        look->visible.value = false;
}

void BullseyeComponent::DissapearEnter() {
    fade.setActive(true);
}

void BullseyeComponent::DissapearUpdate() {
    fade.Update(lastUpdateEvent.dt);
    if (fade.isFinished())
        ChangeState("Idle");
}

void BullseyeComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    // The collider stays on until the fade ends, so the flag is what keeps a second arrow from
    // counting during it.
    if (hit || !event.OtherNameContains("arrow"))
        return;
    ChangeState("Dissapear");
    const std::shared_ptr<Entity> player = Factory::FindObject("red_davide");
    if (const auto control = player ? player->GetComponent<PlayerControlComponent>() : nullptr)
        control->OnBullseyeTaken(getOwner());
    hit = true;
    event.other->Destroy();
    if (const auto sounds = GetOwnerComponent<SoundComponent>())
        sounds->Play("BullseyeHit");
}

void BullseyeComponent::OnCheckpointTaken(const CheckpointTakenEvent& event) {
    // The payload is shared by all listeners of the event, so each target appends its id to the
    // list instead of assigning it.
    if (hit)
        event.payload["bullseyes_taken"].append(Json::UInt(CheckpointId(getOwner())));
}

void BullseyeComponent::OnCheckpointLoad(const CheckpointLoadEvent& event) {
    const Json::Value& ids = event.payload ? MemberOf(*event.payload, "bullseyes_taken") : Json::Value::nullSingleton();
    if (!ids.isArray())
        return;
    const std::uint32_t id = CheckpointId(getOwner());
    for (const Json::Value& entry : ids) {
        // The type is tested first because asUInt throws on a value it cannot convert, such as a
        // text entry.
        if (entry.isUInt() && entry.asUInt() == id) {
            Vanish();
            hit = true;
            return;
        }
    }
}

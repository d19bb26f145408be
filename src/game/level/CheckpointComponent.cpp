/*
 * Lets at most one of the listening checkpoints be the taken one and carries the level's state
 * across a restart. TakeCheckpoint broadcasts an event whose payload listeners fill in, while each
 * checkpoint compares itself with the sender and updates its look; the payload is written to the
 * file afterwards. On a restart a static flag outlives the old level, and the first checkpoint to
 * enter "SendMessage" uses it up and broadcasts the saved payload. IdleUpdate then applies the
 * glow or city-top curve that the look changes restart.
 */
#include "game/level/CheckpointComponent.h"

#include "app/AppStateChangeEvent.h"
#include "app/Application.h"
#include "app/FrameRateController.h"
#include "foundation/CallBack.h"
#include "foundation/JsonUtils.h"
#include "foundation/Log.h"
#include "foundation/Parser.h"
#include "foundation/Utils.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/ListenerHandler.h"
#include "game/level/CheckpointEvents.h"
#include "game/player/ManaComponent.h"
#include "graphics/Animation.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/ParticleSystemComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionEvent.h"
#include "sound/SoundComponent.h"

#include <algorithm>
#include <exception>

namespace {

// A checkpoint taken this early is one the hero reappeared on: it is not stored again.
constexpr std::uint32_t kFramesBeforeSaving = 60;
// The city top's rest, as a share of the checkpoint's height below its raised place.
constexpr float kCityTopLowered = -0.35f;

// Accepts a null entity and returns null for it, so callers can chain lookups and test only the
// result.
std::shared_ptr<TransformComponent> TransformOf(const std::shared_ptr<Entity>& entity) {
    return entity ? entity->GetComponent<TransformComponent>() : nullptr;
}

} // namespace

bool CheckpointTakenEvent::IsSender(const std::shared_ptr<Entity>& entity) const {
    const std::shared_ptr<Entity> locked = sender.lock();
    // The sender is held weakly. Testing the lock first keeps a vanished sender from matching a
    // null entity.
    return locked && locked == entity;
}

Vector2 CheckpointTakenEvent::GetSenderPosition() const {
    const auto transform = TransformOf(sender.lock());
    return transform ? transform->transform.get().translation : Vector2();
}

CheckpointComponent::CheckpointComponent() : StateMachineComponent("CheckpointComponent") {}

// topY and topMoving are not copied: a clone reads its own top's height in SetUpCityLook and
// leaves the top alone until its look changes.
CheckpointComponent::CheckpointComponent(const CheckpointComponent& other)
    : StateMachineComponent(other), isAbilityTree(other.isAbilityTree),
      isFinalRoomSwitch(other.isFinalRoomSwitch), isCityCheckpoint(other.isCityCheckpoint),
      isCinematic(other.isCinematic), taken(other.taken), topCurve(other.topCurve),
      cityInterpTime(other.cityInterpTime), glowCurve(other.glowCurve),
      currentGlowScale(other.currentGlowScale), authoredGlowScale(other.authoredGlowScale) {}

std::shared_ptr<IClonable> CheckpointComponent::Clone() const {
    return CloneOf(*this);
}

void CheckpointComponent::Load(const Json::Value& value) {
    // A missing key reads as null, and null as false, so an absent flag means an ordinary
    // checkpoint.
    isAbilityTree = value["is_ability_tree"].asBool();
    isFinalRoomSwitch = value["is_final_room_switch"].asBool();
    isCityCheckpoint = value["is_city_checkpoint"].asBool();
    isCinematic = value["is_cinematic"].asBool();
    Utils::LoadValue(value["city_interp_time"], cityInterpTime);
}

void CheckpointComponent::Initialize() {
    kesh::ListenerHandler& listener = getOwner()->getEventListener();
    listener.Subscribe<CheckpointComponent, const CheckpointTakenEvent>(
        this, &CheckpointComponent::OnCheckpointTaken);
    listener.Subscribe<CheckpointComponent, const AppStateChangeEvent>(
        this, &CheckpointComponent::OnAppStateChange);
    // Shrines and the final switch take their checkpoint themselves.
    if (!isAbilityTree && !isFinalRoomSwitch)
        listener.AddHandler<CheckpointComponent, const CollisionStartedEvent>(
            this, &CheckpointComponent::OnContactStarted);
    AddState(this, "SendMessage", &CheckpointComponent::SendMessageEnter, nullptr, nullptr);
    AddState(this, "Idle", nullptr, &CheckpointComponent::IdleUpdate, nullptr);
    SetInitialState("SendMessage");
    // For a city checkpoint not yet taken this does nothing, since SetTakenLook returns before it
    // touches topCurve.
    SetTakenLook(false);
    if (!isCinematic && !isCityCheckpoint && !isFinalRoomSwitch)
        SetUpNormalLook();
    if (isCityCheckpoint)
        SetUpCityLook();
}

void CheckpointComponent::SetUpNormalLook() {
    const auto animation = GetOwnerComponent<AnimationComponent>();
    if (!animation)
        return;
    animation->AddCallBack("Checkpoint", MakeMemberCallBack<CheckpointComponent>(
                                             this, &CheckpointComponent::OnCheckpointAnimationEnd));
    std::shared_ptr<Animation> current = animation->getCurrentAnimation();
    // The frame times are needed now, so an animation component without a current animation is
    // initialized here first.
    if (!current) {
        animation->Initialize();
        current = animation->getCurrentAnimation();
    }
    if (!current)
        return;
    // The glow takes half as long as the whole animation: frame times adding up to 0.8 give 0.4.
    float total = 0.0f;
    for (const float time : current->getFrameTimes())
        total += time;
    glowCurve.setTarget(&currentGlowScale);
    glowCurve.SetFirstFrame(Vector2(), Vector2(), total * 0.5f, true);
    glowCurve.setInterpFunction(2);
}

void CheckpointComponent::SetUpCityLook() {
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    const auto top = TransformOf(hierarchy ? hierarchy->FindChild("checkpoint_top") : nullptr);
    if (top)
        topY = top->transform.get().translation.y;
    topCurve.setTarget(&topY);
    topCurve.SetFirstFrame(0.0f, 0.0f, cityInterpTime, true);
    topCurve.setInterpFunction(5);
    // Still until the look first changes.
    topCurve.setActive(false);
}

void CheckpointComponent::SendMessageEnter() {
    StartGlowInterpolation(false);
    // The flag is static and cleared before the broadcast, so one restart is replayed once,
    // however many checkpoints pass through this state.
    if (restartRequested) {
        restartRequested = false;
        SendCheckpointLoadEvent();
    }
    ChangeState("Idle");
    // The light's own scale has to be read before IdleUpdate starts overwriting it with
    // currentGlowScale; a later read would store an animated value as the full size.
    if (const auto light = TransformOf(GlowLight()))
        authoredGlowScale = light->transform.get().scale;
}

void CheckpointComponent::IdleUpdate() {
    const float dt = lastUpdateEvent.dt;
    if (isCityCheckpoint) {
        topCurve.Update(dt);
        const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
        const auto top = TransformOf(hierarchy ? hierarchy->FindChild("checkpoint_top") : nullptr);
        if (top && topMoving)
            top->transform.get().translation.y = topY;
        return;
    }
    if (isCinematic || isFinalRoomSwitch)
        return;
    glowCurve.Update(dt);
    if (const auto light = TransformOf(GlowLight()))
        light->transform.get().scale = currentGlowScale;
}

std::shared_ptr<Entity> CheckpointComponent::GlowLight() const {
    const auto glow = GetOwnerComponent<GlowRenderableComponent>();
    return glow ? glow->getGlowLight() : nullptr;
}

// Growing runs the scale from zero to the authored size with the light shown. The reverse hides
// the light at once, so only the curve's value still shrinks.
void CheckpointComponent::StartGlowInterpolation(bool grow) {
    const std::shared_ptr<Entity> light = GlowLight();
    if (!light)
        return;
    if (const auto renderable = light->GetComponent<RenderableComponent>())
        renderable->setVisible(grow);
    if (grow)
        glowCurve.SetFirstFrame(Vector2(), authoredGlowScale, 0.0f, false);
    else
        glowCurve.SetFirstFrame(authoredGlowScale, Vector2(), 0.0f, false);
    glowCurve.Restart();
}

void CheckpointComponent::OnCheckpointAnimationEnd() {
    if (const auto glow = GetOwnerComponent<GlowRenderableComponent>())
        glow->render_glow = true;
    StartGlowInterpolation(true);
}

void CheckpointComponent::SetTakenLook(bool isTaken) {
    if (isAbilityTree || isCinematic || isFinalRoomSwitch)
        return;
    if (isCityCheckpoint) {
        // Here taken still holds the state before the change. Taking slides the top from -0.35 to
        // 0, losing it slides it back, and a checkpoint that was not taken and stays so is left
        // still.
        if (isTaken)
            topCurve.SetFirstFrame(kCityTopLowered, 0.0f, 0.0f, false);
        else if (taken)
            topCurve.SetFirstFrame(0.0f, kCityTopLowered, 0.0f, false);
        else
            return;
        topCurve.Restart();
        topMoving = true;
        return;
    }
    if (const auto animation = GetOwnerComponent<AnimationComponent>()) {
        animation->play = isTaken;
        // Rewinding on loss makes the next taking play the rise from its first frame.
        if (!isTaken)
            animation->setCurrentFrame(0);
    }
    if (!isTaken) {
        if (const auto glow = GetOwnerComponent<GlowRenderableComponent>())
            glow->render_glow = false;
        StartGlowInterpolation(false);
    }
    if (const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>())
        hierarchy->ForEachChild(
            [isTaken](const std::shared_ptr<Entity>& child) {
                if (const auto particles = child->GetComponent<ParticleSystemComponent>())
                    particles->setEmit(isTaken);
            },
            true);
}

void CheckpointComponent::OnContactStarted(const CollisionStartedEvent& event) {
    OnCollisionStarted(event);
}

void CheckpointComponent::OnCollisionStarted(const CollisionEvent& event) {
    const std::shared_ptr<Entity> owner = getOwner();
    // The taken test keeps a hero who touches the current checkpoint again from saving once more.
    if (event.IsOtherNamed("red_davide") && !taken && owner && owner->getName() != "Level2Cinematic")
        TakeCheckpoint(*this);
}

void CheckpointComponent::TakeCheckpoint(const Component& sender) {
    CheckpointTakenEvent event(sender.getOwner());
    Application& application = Application::getInstance();
    event.payload["level"] = application.getCurrentStateName();
    // Listeners add their parts to the payload during this call, for instance the hit bullseyes,
    // so saving must come after it. The replay mark set below is what SendCheckpointLoadEvent
    // looks for in the file.
    kesh::EventDispatcher::getInstance().SendEvent(event);
    if (FrameRateController::getFrameCounter() > kFramesBeforeSaving) {
        event.payload["send_checkpoint_load_event"] = true;
        SaveCheckpointFile(event.payload);
    }
}

void CheckpointComponent::OnCheckpointTaken(const CheckpointTakenEvent& event) {
    const std::shared_ptr<Entity> owner = getOwner();
    const bool isSender = event.IsSender(owner);
    // The look is changed before taken is updated, because SetTakenLook compares the new state
    // with the old one. Every checkpoint that is not the sender loses its taken state here.
    SetTakenLook(isSender);
    taken = isSender;
    if (isSender && owner->getName() == "checkpoint")
        if (const auto sounds = GetOwnerComponent<SoundComponent>())
            sounds->Play("Take_checkpoint");
    if (!taken)
        return;
    const std::shared_ptr<Entity> bar = Factory::FindObject("ManaBar");
    const auto mana = bar ? bar->GetComponent<ManaComponent>() : nullptr;
    // Adding the whole limit and clamping fills the bar from any value of zero or more: 30 of 100
    // becomes min(130, 100) = 100.
    if (mana && mana->mana != mana->manaLimit)
        mana->mana = std::min(mana->mana + mana->manaLimit, mana->manaLimit);
}

void CheckpointComponent::OnAppStateChange(const AppStateChangeEvent& event) {
    if (event.to == "RESTART")
        restartRequested = true;
    else
        SaveCheckpointFile(Json::Value());
}

void CheckpointComponent::SendCheckpointLoadEvent() {
    const Json::Value file = LoadCheckpointFile();
    if (!file.isObject())
        return;
    const Json::Value& replay = file["send_checkpoint_load_event"];
    // A missing key is null and reads as false. The convertibility test comes first because asBool
    // throws on text, arrays and objects.
    if (replay.isConvertibleTo(Json::booleanValue) && replay.asBool()) {
        // The event points at the local value, so listeners may use the payload only during the
        // broadcast.
        CheckpointLoadEvent event(&file);
        kesh::EventDispatcher::getInstance().SendEvent(event);
    }
}

Json::Value CheckpointComponent::LoadCheckpointFile() {
    try {
        return Parser::ParseFile(Utils::GetSaveFolder() + kFileName);
    } catch (const std::exception& error) {
        LogLine("", error.what());
        // Null makes SendCheckpointLoadEvent return early, so an unreadable file just starts the
        // level without a replay.
        return Json::Value();
    }
}

void CheckpointComponent::SaveCheckpointFile(const Json::Value& value) {
    Parser::SaveToFile(Utils::GetSaveFolder() + kFileName, value, true);
}

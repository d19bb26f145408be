/*
 * Blinks a panel between two textures on a cooldown and swaps one of them for a numbered panel
 * once the hero touches it. A touch and a restored checkpoint both go through Activate, so they
 * end in the same look. The activated flag is what gets stored, keyed by the object's checkpoint
 * id. The textures are held weakly and locked at each use.
 */
#include "game/level/ColorSwitchHintComponent.h"

#include "foundation/JsonUtils.h"
#include "foundation/events/ListenerHandler.h"
#include "game/level/CheckpointEvents.h"
#include "game/level/PickupSupport.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "platform/Random.h"

#include <string>

namespace {

constexpr const char* kRecord = "color_switch_hint";
constexpr float kDefaultBlinkTime = 2.0f;

float UnitRandom() {
    // Both sides are converted before dividing; an integer division would give 0 for nearly every
    // draw.
    return static_cast<float>(platform::Random()) / static_cast<float>(platform::kRandomMax);
}

} // namespace

ColorSwitchHintComponent::ColorSwitchHintComponent() : StateMachineComponent("ColorSwitchHintComponent") {
    blinkTimer.duration = kDefaultBlinkTime;
}

void ColorSwitchHintComponent::Load(const Json::Value& value) {
    // The default is put back first, so loading again without "blink_time" does not keep an
    // earlier duration.
    blinkTimer.duration = kDefaultBlinkTime;
    Utils::LoadValue(value["blink_time"], blinkTimer.duration);
}

bool ColorSwitchHintComponent::ReadEditable(const Json::Value& object) {
    switchNumber.ReadEditable(object);
    return false;
}

void ColorSwitchHintComponent::WriteEditable(Json::Value& object) const {
    switchNumber.WriteEditable(object);
}

void ColorSwitchHintComponent::Initialize() {
    kesh::ListenerHandler& listener = getOwner()->getEventListener();
    listener.AddHandler<ColorSwitchHintComponent, const CollisionStartedEvent>(
        this, &ColorSwitchHintComponent::OnCollisionStarted);
    listener.Subscribe<ColorSwitchHintComponent, const CheckpointLoadEvent>(
        this, &ColorSwitchHintComponent::OnCheckpointLoad);
    listener.Subscribe<ColorSwitchHintComponent, const CheckpointTakenEvent>(
        this, &ColorSwitchHintComponent::OnCheckpointTaken);
    AddState(this, "Blink", nullptr, &ColorSwitchHintComponent::BlinkUpdate, nullptr);
    SetInitialState("Blink");
    onTexture = GraphicsSystem::getTexture("Base_Panel_On");
    alternateTexture = GraphicsSystem::getTexture("Base_Panel_Off");
    // Picks the starting texture at random, about half the panels each way.
    if (const auto renderable = GetOwnerComponent<RenderableComponent>())
        renderable->SetTexture(UnitRandom() > 0.5f ? onTexture.lock() : alternateTexture.lock());
    // Panels placed together do not blink in step.
    blinkTimer.Reset();
    // Has to follow the Reset, which would otherwise start the count over. With a duration of 2
    // and a draw of 0.25, the panel starts at 0.5 and first flips 1.5 s later.
    blinkTimer.elapsed = UnitRandom() * blinkTimer.duration;
}

void ColorSwitchHintComponent::Activate() {
    // Only the alternate texture is replaced: with switch number 3 the panel now blinks between
    // "Base_Panel_On" and "3_Panel".
    alternateTexture = GraphicsSystem::getTexture(std::to_string(switchNumber.get()) + "_Panel");
    if (const auto renderable = GetOwnerComponent<RenderableComponent>())
        renderable->SetTexture(alternateTexture.lock());
    // The panel has nothing more to learn from contacts, so further touches are cut off.
    if (const auto collider = GetOwnerComponent<CollisionComponent>())
        collider->active = false;
    blinkTimer.Reset();
    blinkTimer.stopped = false;
}

void ColorSwitchHintComponent::BlinkUpdate() {
    blinkTimer.Update(lastUpdateEvent.dt);
    if (!blinkTimer.isReady())
        return;
    if (const auto renderable = GetOwnerComponent<RenderableComponent>()) {
        // The texture on display decides the flip, so no separate flag can drift from it. Anything
        // other than the alternate one, including a texture set elsewhere, is followed by the
        // alternate.
        const bool showsAlternate = renderable->getTexture() == alternateTexture.lock();
        renderable->SetTexture(showsAlternate ? onTexture.lock() : alternateTexture.lock());
    }
    blinkTimer.Reset();
}

void ColorSwitchHintComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    if (!event.IsOtherNamed("red_davide"))
        return;
    // Recorded here rather than in Activate, so that the next checkpoint stores the touch.
    activated = true;
    Activate();
}

void ColorSwitchHintComponent::OnCheckpointTaken(const CheckpointTakenEvent& event) {
    // Panels share one section and are told apart by id, so two panels with the same id would
    // overwrite each other. An untouched panel writes false.
    event.payload[kRecord][std::to_string(CheckpointId(getOwner()))] = activated;
}

void ColorSwitchHintComponent::OnCheckpointLoad(const CheckpointLoadEvent& event) {
    const Json::Value& flag = ObjectRecord(event.payload, kRecord, getOwner());
    // A record of the wrong kind (a damaged file) reads as missing.
    if (!flag.isBool())
        return;
    activated = flag.asBool();
    // A stored false changes nothing: it does not undo a panel that is already activated.
    if (activated)
        Activate();
}

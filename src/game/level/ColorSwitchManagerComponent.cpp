/*
 * Checks the order in which four switches are pressed and opens a door after the last. Initialize
 * hands each switch a link back to this manager and its colour; the switches then report through
 * SwitchActivated, which either advances the counter or calls Fail. The counter names the switch
 * expected next, starting at 1. Only the solved state goes into a checkpoint, and loading it opens
 * the door and presses the switches silently.
 */
#include "game/level/ColorSwitchManagerComponent.h"

#include "foundation/Log.h"
#include "foundation/events/ListenerHandler.h"
#include "game/level/CheckpointEvents.h"
#include "game/level/ColorSwitchComponent.h"
#include "game/level/DoorComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "sound/SoundComponent.h"

#include <array>
#include <string>

namespace {

constexpr const char* kName = "ColorSwitchManagerComponent";
// Stored payloads use this exact spelling; changing it would make a solved puzzle read as
// unsolved.
constexpr const char* kRecord = "color_swich_puzzle_completed";
// Matched to the switches by position, so "switch_1" is the orange one. Raising kSwitches without
// adding names here would leave null entries.
constexpr std::array<const char*, ColorSwitchManagerComponent::kSwitches> kColours{
    "Button_Orange", "Button_Red", "Button_Blue", "Button_Green"};

} // namespace

ColorSwitchManagerComponent::ColorSwitchManagerComponent() : StateMachineComponent(kName) {}

bool ColorSwitchManagerComponent::ReadEditable(const Json::Value& object) {
    door.ReadEditable(object);
    openTime.ReadEditable(object);
    for (Property<Factory::CogPath>& each : switches)
        each.ReadEditable(object);
    return false;
}

void ColorSwitchManagerComponent::WriteEditable(Json::Value& object) const {
    door.WriteEditable(object);
    openTime.WriteEditable(object);
    for (const Property<Factory::CogPath>& each : switches)
        each.WriteEditable(object);
}

void ColorSwitchManagerComponent::Initialize() {
    kesh::ListenerHandler& listener = getOwner()->getEventListener();
    listener.Subscribe<ColorSwitchManagerComponent, const CheckpointTakenEvent>(
        this, &ColorSwitchManagerComponent::OnCheckpointTaken);
    listener.Subscribe<ColorSwitchManagerComponent, const CheckpointLoadEvent>(
        this, &ColorSwitchManagerComponent::OnCheckpointLoad);
    // The switches keep a weak pointer, so they do not hold the manager alive.
    const auto self = getSelfAs<ColorSwitchManagerComponent>();
    for (unsigned i = 0; i < kSwitches; ++i) {
        const std::shared_ptr<Entity> object = switches[i].get().getEntity();
        // An unset or unresolved path is skipped here, but the puzzle cannot get past that step,
        // since SwitchActivated fails any press without an expected switch.
        if (!object)
            continue;
        if (const auto pressable = object->GetComponent<ColorSwitchComponent>())
            pressable->SetManager(self);
        if (const auto look = object->GetComponent<RenderableComponent>())
            look->SetTexture(kColours[i]);
    }
}

// The index counts from 0 and is not checked; it must be below kSwitches.
std::shared_ptr<ColorSwitchComponent> ColorSwitchManagerComponent::SwitchAt(unsigned index) const {
    const std::shared_ptr<Entity> object = switches[index].get().getEntity();
    return object ? object->GetComponent<ColorSwitchComponent>() : nullptr;
}

void ColorSwitchManagerComponent::OpenDoor() {
    const std::shared_ptr<Entity> object = door.get().getEntity();
    if (const auto opened = object ? object->GetComponent<DoorComponent>() : nullptr)
        opened->Open(openTime.get(), true);
    else
        warning.Say(kName, "no \"door\" object with a DoorComponent");
}

void ColorSwitchManagerComponent::SwitchActivated(const std::shared_ptr<Entity>& pressed) {
    std::shared_ptr<Entity> expected;
    // The counter starts at 1 while the array starts at 0. It reaches 5 once the puzzle is solved,
    // so a further report has no switch to match: it is logged and handled as a failure.
    if (nextSwitch >= 1 && nextSwitch <= kSwitches)
        expected = switches[nextSwitch - 1].get().getEntity();
    else
        LogLine("WARNING ColorSwitchComponentManager::SwitchActivated: ",
                "Current Switch number is too high (" + std::to_string(nextSwitch) + ").");
    // The null test keeps an empty slot from matching a null argument. Pressing the switches in
    // order takes the counter from 1 to 5, and passing 4 opens the door.
    if (expected && expected == pressed) {
        ++nextSwitch;
        if (nextSwitch > kSwitches) {
            OpenDoor();
            completed = true;
        }
        return;
    }
    Fail(pressed);
}

// Leaves the counter alone, so the same switch is still expected afterwards. The sparks and the
// sound come even if the hero is invulnerable or already dead.
void ColorSwitchManagerComponent::Fail(const std::shared_ptr<Entity>& pressed) {
    const std::shared_ptr<Entity> player = Factory::FindObject("red_davide");
    const auto control = player ? player->GetComponent<PlayerControlComponent>() : nullptr;
    if (control && control->alive && !control->invulnerable) {
        control->SpawnDeathExplosion();
        control->Die();
    }
    if (const auto pressable = pressed ? pressed->GetComponent<ColorSwitchComponent>() : nullptr)
        pressable->SpawnFailParticles();
    if (const auto sounds = GetOwnerComponent<SoundComponent>())
        sounds->Play("bad_choice");
}

void ColorSwitchManagerComponent::OnCheckpointTaken(const CheckpointTakenEvent& event) {
    // A half-finished sequence is not stored: two correct presses and none at all both save as
    // false.
    event.payload[kRecord] = completed;
}

void ColorSwitchManagerComponent::OnCheckpointLoad(const CheckpointLoadEvent& event) {
    const Json::Value& flag =
        event.payload ? MemberOf(*event.payload, kRecord) : Json::Value::nullSingleton();
    // A record of the wrong kind (a damaged file) reads as missing.
    if (!flag.isBool() || !flag.asBool())
        return;
    completed = true;
    OpenDoor();
    // Pressed without notifying: otherwise the four presses would run through SwitchActivated as a
    // fresh sequence and open the door a second time. Once down, the switches send no more
    // reports.
    for (unsigned i = 0; i < kSwitches; ++i)
        if (const auto pressable = SwitchAt(i))
            pressable->Press(false);
}

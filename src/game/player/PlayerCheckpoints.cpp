// The hero's part of a checkpoint, and the level's progress in the current save slot: read when
// the level starts, written whenever the game state changes.
#include "app/AppStateChangeEvent.h"
#include "app/Application.h"
#include "app/LevelStart.h"
#include "foundation/JsonUtils.h"
#include "foundation/Log.h"
#include "foundation/Parser.h"
#include "game/level/CheckpointEvents.h"
#include "game/player/PlayerControlComponent.h"
#include "game/ui/SlotSelectionComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"

#include <exception>

namespace {

constexpr const char* kBullseyeTable = "data\\load\\bullseyes.ldata";

const char* KindName(Json::ValueType kind) {
    switch (kind) {
    case Json::arrayValue:
        return "an array";
    case Json::objectValue:
        return "an object";
    case Json::booleanValue:
        return "true or false";
    default:
        return "a number of 0 or more";
    }
}

// Whether the value can be read as that kind (a missing one can); one warning naming the file
// and the member when it cannot, so a damaged slot is skipped there instead of throwing.
bool IsKind(const Json::Value& value, Json::ValueType kind, const std::string& file,
            const std::string& member) {
    if (value.isConvertibleTo(kind))
        return true;
    LogLine("WARNING PlayerControlComponent: ", "\"" + file + "\": \"" + member + "\" is not " +
                                                    KindName(kind) + "; it is neither read nor written.");
    return false;
}

// Index n - 1 of the level "Level" + n; -1 for a state that is no numbered level.
int ProgressIndex(const std::string& state) {
    if (state.find("Level") == std::string::npos)
        return -1;
    const int number = LevelNumber(state);
    return number >= 1 ? number - 1 : -1;
}

// Element i of the array member, when the member is an array that long and the element is of
// the kind; null otherwise.
Json::Value SlotEntry(const Json::Value& slot, const char* member, Json::ArrayIndex i, Json::ValueType kind,
                      const std::string& file) {
    const Json::Value& array = slot[member];
    if (!IsKind(array, Json::arrayValue, file, member) || i >= array.size())
        return Json::Value();
    const Json::Value& entry = array[i];
    return IsKind(entry, kind, file, std::string(member) + "[" + std::to_string(i) + "]") ? entry
                                                                                          : Json::Value();
}

} // namespace

void PlayerControlComponent::OnCheckpointLoad(const CheckpointLoadEvent& event) {
    if (!event.payload || !event.payload->isObject())
        return;
    const Json::Value& player = (*event.payload)["Player"];
    if (!player.isObject())
        return;
    ChangeState("Idle");
    hasControl = true;
    const Json::Value& collectible = player["collectible_taken"];
    if (!collectible.isNull() && collectible.isConvertibleTo(Json::booleanValue))
        collectibleTaken = collectible.asBool();
    const Json::Value& bullseyes = player["bulleyes"];
    if (!bullseyes.isNull() && bullseyes.isConvertibleTo(Json::uintValue))
        bullseyesTaken = bullseyes.asUInt();
    RefreshPauseMenuProgress();
    if (const auto transform = OwnTransform()) {
        Vector2& position = transform->transform.get().translation;
        position.Load(player["position"]);
        const auto renderable = OwnRenderable();
        // The view jumps to the hero instead of gliding across the level.
        if (const auto camera = renderable ? renderable->getCamera() : nullptr)
            camera->getTransform().translation = position;
    }
    Utils::LoadMap(player["locked_items"], lockedItems);
}

void PlayerControlComponent::OnCheckpointTaken(const CheckpointTakenEvent& event) {
    if (!alive)
        return;
    Json::Value player(Json::objectValue);
    player["collectible_taken"] = collectibleTaken;
    player["bulleyes"] = bullseyesTaken;
    player["position"] = event.GetSenderPosition().Save();
    Json::Value locked(Json::objectValue);
    Utils::SaveMap(locked, lockedItems);
    player["locked_items"] = locked;
    event.payload["Player"] = player;
}

void PlayerControlComponent::OnAppStateChange(const AppStateChangeEvent&) {
    const std::string state = Application::getInstance().getCurrentStateName();
    const int index = ProgressIndex(state);
    // "Level" or "Level0" has no entry to write.
    if (state.find("Level") != std::string::npos && index < 0)
        return;
    Json::Value slot = SlotSelectionComponent::LoadCurrentSlot();
    const std::string file = SlotSelectionComponent::GetCurrentSlotPath();
    if (!IsKind(slot, Json::objectValue, file, "the slot"))
        return;
    if (index >= 0) {
        const auto i = static_cast<Json::ArrayIndex>(index);
        if (IsKind(slot["bullseyes_taken"], Json::arrayValue, file, "bullseyes_taken"))
            slot["bullseyes_taken"][i] = bullseyesTaken;
        if (IsKind(slot["collectibles_taken"], Json::arrayValue, file, "collectibles_taken"))
            slot["collectibles_taken"][i] = collectibleTaken;
    }
    if (IsKind(slot[state], Json::objectValue, file, state)) {
        Json::Value ids(Json::arrayValue);
        Utils::SaveVector(ids, takenBullseyeIds);
        slot[state]["taken_bullseye_ids"] = ids;
    }
    SlotSelectionComponent::SaveCurrentSlot(slot);
}

void PlayerControlComponent::LoadLevelProgress() {
    const Json::Value slot = SlotSelectionComponent::LoadCurrentSlot();
    Json::Value table;
    try {
        table = Parser::ParseFile(kBullseyeTable);
    } catch (const std::exception& error) {
        LogLine("", error.what());
    }
    const std::string file = SlotSelectionComponent::GetCurrentSlotPath();
    if (!slot.isObject()) {
        IsKind(slot, Json::objectValue, file, "the slot");
        return;
    }
    const std::string state = Application::getInstance().getCurrentStateName();
    const int index = ProgressIndex(state);
    // As on leaving: "Level" or "Level0" keeps no progress, not even its list of ids.
    if (state.find("Level") != std::string::npos && index < 0)
        return;
    if (slot.isMember("bullseyes_taken") && index >= 0) {
        const auto i = static_cast<Json::ArrayIndex>(index);
        const Json::Value taken = SlotEntry(slot, "bullseyes_taken", i, Json::uintValue, file);
        if (!taken.isNull())
            bullseyesTaken = taken.asUInt();
        const Json::Value collectible = SlotEntry(slot, "collectibles_taken", i, Json::booleanValue, file);
        if (!collectible.isNull())
            collectibleTaken = collectible.asBool();
        if (table.isObject()) {
            const Json::Value total =
                SlotEntry(table, "bullseyes_per_level", i, Json::uintValue, kBullseyeTable);
            if (!total.isNull())
                levelBullseyeTotal = total.asUInt();
        }
        if (collectibleTaken)
            if (const std::shared_ptr<Entity> collectibleObject = Factory::FindObject("Collectible"))
                collectibleObject->Destroy();
    }
    if (!slot.isMember(state) || !IsKind(slot[state], Json::objectValue, file, state))
        return;
    const Json::Value& ids = slot[state]["taken_bullseye_ids"];
    if (!IsKind(ids, Json::arrayValue, file, state + ".taken_bullseye_ids"))
        return;
    const auto bullseyes = Factory::FindObjects("Bullseye");
    for (const Json::Value& id : ids) {
        if (!IsKind(id, Json::uintValue, file, state + ".taken_bullseye_ids[]"))
            continue;
        takenBullseyeIds.push_back(id.asUInt());
        // Saved progress names bullseyes by their scene ids, which stay put across releases.
        for (const std::shared_ptr<Entity>& bullseye : bullseyes) {
            if (static_cast<std::uint32_t>(Factory::GetSceneId(bullseye)) == id.asUInt()) {
                bullseye->Destroy();
                break;
            }
        }
    }
}

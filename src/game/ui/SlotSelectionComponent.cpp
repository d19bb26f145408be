/*
 * Reads and writes the current slot's file for callers that have no menu at hand. The functions
 * share the static file name and keep no parsed copy, so each call works on what is on disk.
 * UnlockLevel reads the whole file, changes one entry and writes everything back, which preserves
 * the other members.
 */
#include "game/ui/SlotSelectionComponent.h"

#include "foundation/Log.h"
#include "foundation/Parser.h"
#include "foundation/Utils.h"

#include <exception>

std::string SlotSelectionComponent::GetCurrentSlotPath() {
    return Utils::GetSaveFolder() + CurrentSlotFileName;
}

Json::Value SlotSelectionComponent::LoadCurrentSlot() {
    if (CurrentSlotFileName.empty())
        return Json::Value();
    try {
        return Parser::ParseFile(GetCurrentSlotPath());
    } catch (const std::exception& error) {
        LogLine("", error.what());
        return Json::Value();
    }
}

void SlotSelectionComponent::SaveCurrentSlot(const Json::Value& slot) {
    if (!CurrentSlotFileName.empty())
        Parser::SaveToFile(GetCurrentSlotPath(), slot, true);
}

void SlotSelectionComponent::UnlockLevel(unsigned index) {
    if (CurrentSlotFileName.empty())
        return;
    const std::string path = GetCurrentSlotPath();
    if (!Utils::FileExists(path))
        return;
    Json::Value slot;
    try {
        slot = Parser::ParseFile(path);
    } catch (const std::exception& error) {
        LogLine("", error.what());
        return;
    }
    // A damaged file is left as it is rather than thrown on or overwritten.
    const bool isObject = slot.isObject() || slot.isNull();
    // The object test comes first because jsoncpp throws when a member is looked up by name in an
    // array or a plain value.
    if (!isObject || !(slot["unlocked_levels"].isArray() || slot["unlocked_levels"].isNull())) {
        LogLine("WARNING SlotSelectionComponent::UnlockLevel: ",
                "\"" + path + "\": \"unlocked_levels\" is not an array; the level stays locked.");
        return;
    }
    Json::Value& levels = slot["unlocked_levels"];
    // Indexing past the end would make jsoncpp grow the array. With six entries, index 5 opens the
    // last level and index 6 changes nothing.
    if (index < levels.size())
        levels[index] = true;
    Parser::SaveToFile(path, slot, true);
}

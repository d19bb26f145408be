#pragma once
// The three save slots. Until the slot files exist no slot is ever chosen: the current slot reads
// as null, and what would be written to it or unlocked in it goes nowhere.
#include <json/json.h>

class SlotSelectionComponent {
public:
    // The current slot's file; null while no slot is chosen.
    static Json::Value LoadCurrentSlot();
    // Writes the current slot's file; nothing while no slot is chosen.
    static void SaveCurrentSlot(const Json::Value& slot);
    // Marks the level of that number playable in the current slot; nothing while no slot is chosen.
    static void UnlockLevel(unsigned level);
};

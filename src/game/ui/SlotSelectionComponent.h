#pragma once
// The three save slots, "Slot_1.ldata" to "Slot_3.ldata" in the save folder. The class-wide
// operations work on the current slot's file, named once a slot is chosen, and need no instance:
// the level code reads and writes the slot long after the main menu is gone. The menu side comes
// with the main menu.
#include <json/json.h>

#include <string>

class SlotSelectionComponent {
public:
    // The file of the chosen slot ("Slot_2.ldata"); empty while none is chosen. Never cleared.
    static inline std::string CurrentSlotFileName;

    // The save folder followed by the current slot's file name.
    static std::string GetCurrentSlotPath();
    // The current slot's file; null while no slot is chosen or when it cannot be read (logged).
    static Json::Value LoadCurrentSlot();
    // Replaces the current slot's file; nothing while no slot is chosen.
    static void SaveCurrentSlot(const Json::Value& slot);
    // Opens the level button numbered index + 1 in the current slot's file, when the file exists.
    static void UnlockLevel(unsigned index);
};

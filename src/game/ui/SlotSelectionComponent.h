#pragma once
// The three save slots, "Slot_1.ldata" to "Slot_3.ldata" in the save folder, on the main menu's
// root: reads them, shows the chosen slot's levels and progress on the save-slot screen and
// writes a new slot's file when its first game starts. The class-wide operations work on the
// current slot's file, named once a slot is chosen, and need no instance: the level code reads
// and writes the slot long after the main menu is gone.
#include "objects/Component.h"

#include <json/json.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Entity;

class SlotSelectionComponent : public Component {
public:
    static constexpr unsigned kLevelCount = 6;

    // One slot as the menu shows it.
    class SlotData : public IPersistable {
    public:
        // The first six entries of each array; an absent member or entry keeps its value.
        void Load(const Json::Value& value) override { Read(value, ""); }
        // As Load; a member or entry of the wrong kind keeps its value too and, when a file is
        // named, gives one warning naming the file and the member.
        void Read(const Json::Value& value, const std::string& file);
        Json::Value Save() const override;

        bool empty = true;
        std::string path;
        std::array<bool, kLevelCount> unlocked_levels{true, false, false, false, false, false};
        std::array<std::uint32_t, kLevelCount> bullseyes_taken{};
        std::array<bool, kLevelCount> collectibles_taken{};
    };

    // The slot screen's objects that show one level's progress.
    struct LevelFeedback {
        std::weak_ptr<Entity> text;
        std::weak_ptr<Entity> icon;
        std::weak_ptr<Entity> collectible;
    };

    SlotSelectionComponent();
    SlotSelectionComponent(const SlotSelectionComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    // Reads the slot files and the bullseye table.
    void Initialize() override;

    // Binds the save-slot screen and its progress objects.
    void SetSlotMenu(std::shared_ptr<Entity> slot_menu);
    // Makes the slot (0 to 2) current and shows its options; another index does nothing.
    void ChooseSlot(int index);
    void ShowSlotOptions();
    void HideSlotOptions();
    // A new game's slot gets its file.
    void CreateSlotFileIfMissing();
    // The current slot back to a new slot's data, its file deleted; then its options shown.
    void EraseCurrentSlot();

    std::weak_ptr<Entity> slot_menu;
    std::array<SlotData, 3> slots;
    int current_slot = -1;
    std::vector<LevelFeedback> level_feedback;
    std::array<std::uint32_t, kLevelCount> bullseyes_per_level{};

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

private:
    bool HasCurrentSlot() const { return current_slot >= 0 && current_slot <= 2; }
    void LoadSlotFiles();
    void LoadBullseyeTable();
    void SetSlotMenuButton(const std::string& name, bool enabled, bool hidden);
    void SetBullseyeText(unsigned level, unsigned taken);
    void SetLevelFeedback(bool hide);
};

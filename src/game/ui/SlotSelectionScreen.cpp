// The menu side of the save slots: reading the three files and showing the chosen one.
#include "foundation/Log.h"
#include "foundation/Parser.h"
#include "foundation/Utils.h"
#include "game/ui/SlotSelectionComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/RenderableComponent.h"
#include "graphics/SpriteTextComponent.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"

#include <exception>

namespace {

// Indexed by slot number, 0 to 2, in step with the slots array.
constexpr const char* kSlotFiles[3] = {"Slot_1.ldata", "Slot_2.ldata", "Slot_3.ldata"};
constexpr const char* kBullseyeTable = "data\\load\\bullseyes.ldata";
const Color kEnabled(255, 255, 255, 255);
const Color kDisabled(125, 125, 125, 255);

// A null root, a root without a hierarchy and an unknown name all give null, so lookups can be
// chained and tested once at the end.
std::shared_ptr<Entity> FindDescendant(const std::shared_ptr<Entity>& root, const std::string& name) {
    const auto hierarchy = root ? root->GetComponent<ObjectHierarchyComponent>() : nullptr;
    return hierarchy ? hierarchy->FindChild(name) : nullptr;
}

// Gives null both when the object is gone and when it lacks the component.
template <class T> std::shared_ptr<T> ComponentOf(const std::weak_ptr<Entity>& object) {
    const std::shared_ptr<Entity> entity = object.lock();
    return entity ? entity->GetComponent<T>() : nullptr;
}

void Show(const std::shared_ptr<RenderableComponent>& renderable, bool visible, const Color& colour) {
    if (!renderable)
        return;
    renderable->visible.value = visible;
    renderable->color.value = colour;
}

} // namespace

SlotSelectionComponent::SlotSelectionComponent() : Component("SlotSelectionComponent") {}

std::shared_ptr<IClonable> SlotSelectionComponent::Clone() const {
    return CloneOf(*this);
}

void SlotSelectionComponent::Initialize() {
    LoadSlotFiles();
    LoadBullseyeTable();
}

void SlotSelectionComponent::LoadSlotFiles() {
    const std::string folder = Utils::GetSaveFolder();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SlotData& slot = slots[i];
        // Starts from a new slot's data, so that a repeated load keeps nothing of a file that has
        // since been deleted.
        slot = SlotData();
        // Set before the file is looked for: an empty slot needs its path too, as EraseCurrentSlot
        // takes it from here.
        slot.path = folder + kSlotFiles[i];
        if (!Utils::FileExists(slot.path))
            continue;
        Json::Value content;
        try {
            content = Parser::ParseFile(slot.path);
        } catch (const std::exception& error) {
            // A file that cannot be read offers a new game rather than stopping the menu.
            LogLine("", error.what());
            continue;
        }
        if (!content.isObject()) {
            LogLine("WARNING SlotSelectionComponent::LoadSlotFiles: ",
                    "\"" + slot.path + "\" is not an object; the slot counts as empty.");
            continue;
        }
        // Reached only with a parsed object. Wrong members inside it keep their defaults, and the
        // slot still counts as used.
        slot.empty = false;
        slot.Read(content, slot.path);
    }
}

// The counts are zeroed first, so a missing table shows totals of 0. An entry that jsoncpp cannot
// convert throws and ends the loop, keeping the counts before it: 3, 4, "x", 5 gives 3, 4 and then
// zeros.
void SlotSelectionComponent::LoadBullseyeTable() {
    bullseyes_per_level.fill(0);
    try {
        const Json::Value table = Parser::ParseFile(kBullseyeTable);
        const Json::Value& counts = table["bullseyes_per_level"];
        for (Json::ArrayIndex i = 0; i < counts.size() && i < kLevelCount; ++i)
            bullseyes_per_level[i] = counts[i].asUInt();
    } catch (const std::exception& error) {
        LogLine("", error.what());
    }
}

// Has to run before the options can be shown: until then there is no menu to search and no
// feedback record. A second call binds the records anew to the given menu. Object names count from
// 1 and records from 0, so "bullseye_text_1" goes into record 0.
void SlotSelectionComponent::SetSlotMenu(std::shared_ptr<Entity> menu) {
    slot_menu = menu;
    if (level_feedback.empty())
        level_feedback.resize(kLevelCount);
    for (std::size_t n = 1; n <= level_feedback.size(); ++n) {
        LevelFeedback& record = level_feedback[n - 1];
        const std::string number = std::to_string(n);
        record.text = FindDescendant(menu, "bullseye_text_" + number);
        record.collectible = FindDescendant(menu, "SlotMenuCollectibleFeedback_" + number);
        record.icon = FindDescendant(menu, "BullseyeIcon_" + number);
    }
}

void SlotSelectionComponent::ChooseSlot(int index) {
    if (index < 0 || index > 2)
        return;
    // The index serves this menu and the static name serves the code that outlives it, so the two
    // are set together.
    current_slot = index;
    CurrentSlotFileName = kSlotFiles[index];
    ShowSlotOptions();
}

// An empty slot shows just "StartNewGame"; a used one shows "delete_slot" and the levels, with the
// locked ones greyed. Calling it again after a change to the slot refreshes the screen.
void SlotSelectionComponent::ShowSlotOptions() {
    if (!HasCurrentSlot())
        return;
    const SlotData& slot = slots[static_cast<std::size_t>(current_slot)];
    SetSlotMenuButton("delete_slot", !slot.empty, slot.empty);
    SetSlotMenuButton("StartNewGame", slot.empty, !slot.empty);
    for (unsigned level = 1; level <= kLevelCount; ++level) {
        SetSlotMenuButton("Level" + std::to_string(level), slot.unlocked_levels[level - 1], slot.empty);
        SetBullseyeText(level, slot.bullseyes_taken[level - 1]);
    }
    SetLevelFeedback(slot.empty);
}

// The current slot stays chosen, so ShowSlotOptions can bring the same options back.
void SlotSelectionComponent::HideSlotOptions() {
    for (unsigned level = 1; level <= kLevelCount; ++level)
        SetSlotMenuButton("Level" + std::to_string(level), false, true);
    SetSlotMenuButton("StartNewGame", false, true);
    SetSlotMenuButton("delete_slot", false, true);
    SetLevelFeedback(true);
}

// Enabled and hidden are separate because a locked level of a used slot is drawn in grey but
// cannot be picked.
void SlotSelectionComponent::SetSlotMenuButton(const std::string& name, bool enabled, bool hidden) {
    const std::shared_ptr<Entity> button = FindDescendant(slot_menu.lock(), name);
    const auto renderable = button ? button->GetComponent<RenderableComponent>() : nullptr;
    if (!renderable)
        return;
    renderable->pickable = enabled;
    Show(renderable, !hidden, enabled ? kEnabled : kDisabled);
}

// The level counts from 1. With 3 taken on level 2 and a table count of 5 for it, the text reads
// "3/5".
void SlotSelectionComponent::SetBullseyeText(unsigned level, unsigned taken) {
    if (level < 1 || level > level_feedback.size())
        return;
    if (const auto text = ComponentOf<SpriteTextComponent>(level_feedback[level - 1].text))
        text->text.value = std::to_string(taken) + "/" + std::to_string(bullseyes_per_level[level - 1]);
}

void SlotSelectionComponent::SetLevelFeedback(bool hide) {
    // Hiding needs no slot data and so works before a slot is chosen; showing reads the current
    // slot and would index with -1.
    if (!hide && !HasCurrentSlot())
        return;
    for (std::size_t i = 0; i < level_feedback.size() && i < kLevelCount; ++i) {
        const LevelFeedback& record = level_feedback[i];
        const auto orb = FindDescendant(record.collectible.lock(), "CollectibleTakenFeedback_orb_light");
        const auto glow = orb ? orb->GetComponent<GlowRenderableComponent>() : nullptr;
        if (hide) {
            for (const std::weak_ptr<Entity>& part : {record.text, record.icon, record.collectible})
                if (const auto renderable = ComponentOf<RenderableComponent>(part))
                    renderable->visible.value = false;
            if (glow)
                glow->visible.value = false;
            continue;
        }
        const SlotData& slot = slots[static_cast<std::size_t>(current_slot)];
        // The text and icon follow the level's lock, while the collectible follows its own flag,
        // so an open level can still show a grey collectible.
        const Color level = slot.unlocked_levels[i] ? kEnabled : kDisabled;
        const Color taken = slot.collectibles_taken[i] ? kEnabled : kDisabled;
        Show(ComponentOf<RenderableComponent>(record.text), true, level);
        Show(ComponentOf<RenderableComponent>(record.icon), true, level);
        Show(ComponentOf<RenderableComponent>(record.collectible), true, taken);
        if (glow) {
            Show(glow, true, taken);
            // The orb stays visible either way; its glow is rendered only once the collectible is
            // taken.
            glow->render_glow = slot.collectibles_taken[i];
        }
    }
}

void SlotSelectionComponent::CreateSlotFileIfMissing() {
    if (CurrentSlotFileName.empty())
        return;
    const std::string path = GetCurrentSlotPath();
    // An existing file is left alone, which protects saved progress. The index is checked as well
    // because the static name survives the menu: a newly made component can find a name set while
    // its own current_slot is still -1.
    if (Utils::FileExists(path) || !HasCurrentSlot())
        return;
    SlotData& slot = slots[static_cast<std::size_t>(current_slot)];
    // Marks the slot as used in memory, so the menu need not read the new file back.
    slot.empty = false;
    Parser::SaveToFile(path, slot.Save(), true);
}

void SlotSelectionComponent::EraseCurrentSlot() {
    if (HasCurrentSlot()) {
        SlotData& slot = slots[static_cast<std::size_t>(current_slot)];
        // The path is copied out first, because resetting the slot clears it and both the slot and
        // the deletion still need it.
        const std::string path = slot.path;
        slot = SlotData();
        slot.path = path;
        Utils::RemoveFile(path);
    }
    // Without a current slot this call returns by itself, so it needs no guard here.
    ShowSlotOptions();
}

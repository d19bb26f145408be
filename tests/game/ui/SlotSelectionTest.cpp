// The current save slot's file, read and written without a main menu.
#include "foundation/Parser.h"
#include "foundation/Utils.h"
#include "game/ui/SlotSelectionComponent.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Runs the static slot functions of SlotSelectionComponent against a real file in the save folder
// and compares what is read back as parsed JSON. The chosen file name is static state shared by
// the tests, so each one starts with "Slot_2.ldata" chosen, no such file on disk and an empty log.
// Afterwards the file is removed and the choice cleared, so nothing carries over.
class SlotSelectionTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(Utils::GetSaveFolder());
        SlotSelectionComponent::CurrentSlotFileName = "Slot_2.ldata";
        // The path is built from the name set above, so the choice has to come first.
        Utils::RemoveFile(SlotSelectionComponent::GetCurrentSlotPath());
        ClearLog();
    }
    void TearDown() override {
        // Must run before the name is cleared, or the path would no longer lead to this file.
        Utils::RemoveFile(SlotSelectionComponent::GetCurrentSlotPath());
        SlotSelectionComponent::CurrentSlotFileName.clear();
    }
    static Json::Value Slot(const char* text) {
        Json::Value value;
        Json::Reader().parse(text, value);
        return value;
    }
};

TEST_F(SlotSelectionTest, WithoutAChosenSlotNothingIsReadOrWritten) {
    SlotSelectionComponent::CurrentSlotFileName.clear();
    SlotSelectionComponent::SaveCurrentSlot(Slot(R"({"bullseyes_taken": [1]})"));
    SlotSelectionComponent::UnlockLevel(1);
    EXPECT_TRUE(SlotSelectionComponent::LoadCurrentSlot().isNull());
    // Spelled out in full, because the current path no longer names this file once the choice is
    // cleared.
    EXPECT_FALSE(Utils::FileExists(Utils::GetSaveFolder() + "Slot_2.ldata"));
    EXPECT_EQ(LogText(), "");
}

TEST_F(SlotSelectionTest, AChosenSlotWithoutAFileReadsNullWithOneLineAndUnlocksNothing) {
    EXPECT_EQ(SlotSelectionComponent::GetCurrentSlotPath(), Utils::GetSaveFolder() + "Slot_2.ldata");
    EXPECT_TRUE(SlotSelectionComponent::LoadCurrentSlot().isNull());
    EXPECT_NE(LogText().find("Unable to open the file"), std::string::npos) << LogText();
    SlotSelectionComponent::UnlockLevel(1);
    EXPECT_FALSE(Utils::FileExists(SlotSelectionComponent::GetCurrentSlotPath()));
}

TEST_F(SlotSelectionTest, UnlockLevelOpensOneEntryAndRewritesTheFileOtherwiseUnchanged) {
    struct Case {
        unsigned index;
        const char* before;
        const char* after;
    };
    // Indices count from 0: 1 opens the second entry, while 3 is one past the end of three entries
    // and changes nothing. Without the list, the member is written as null.
    const Case cases[] = {
        {1, R"({"unlocked_levels": [true, false, false], "bullseyes_taken": [2]})",
         R"({"unlocked_levels": [true, true, false], "bullseyes_taken": [2]})"},
        {3, R"({"unlocked_levels": [true, false, false]})", R"({"unlocked_levels": [true, false, false]})"},
        {0, R"({"bullseyes_taken": [2]})", R"({"bullseyes_taken": [2], "unlocked_levels": null})"},
        // A damaged member is left alone, with one warning.
        {1, R"({"unlocked_levels": "all"})", R"({"unlocked_levels": "all"})"},
    };
    for (const Case& c : cases) {
        SlotSelectionComponent::SaveCurrentSlot(Slot(c.before));
        SlotSelectionComponent::UnlockLevel(c.index);
        EXPECT_EQ(SlotSelectionComponent::LoadCurrentSlot(), Slot(c.after)) << c.before;
    }
    EXPECT_NE(LogText().find("WARNING SlotSelectionComponent::UnlockLevel: \"" +
                             SlotSelectionComponent::GetCurrentSlotPath() + "\": \"unlocked_levels\""),
              std::string::npos)
        << LogText();
}

} // namespace

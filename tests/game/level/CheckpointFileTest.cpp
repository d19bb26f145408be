#include "game/level/CheckpointComponent.h"

#include "foundation/Parser.h"
#include "foundation/Utils.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Asked for when the test runs: the save folder follows the test's own home folder.
std::string CheckpointPath() {
    return Utils::GetSaveFolder() + CheckpointComponent::kFileName;
}

TEST(CheckpointFileTest, NoFileReadsAsNullWithTheParsersLine) {
    Utils::RemoveFile(CheckpointPath());
    ClearLog();
    EXPECT_TRUE(CheckpointComponent::LoadCheckpointFile().isNull());
    EXPECT_EQ(LogText(), "ERROR Parser::ParseFile: Unable to open the file \"" + Utils::GetSaveFolder() +
                             "checkpoint_saved.json\"\n");
}

TEST(CheckpointFileTest, ReadsBackWhatWasSaved) {
    Json::Value saved;
    saved["level"] = "Level2";
    saved["send_checkpoint_load_event"] = true;
    Parser::SaveToFile(CheckpointPath(), saved, true);
    EXPECT_EQ(CheckpointComponent::LoadCheckpointFile(), saved);
    // Leaving a level writes a null: it reads as no checkpoint.
    Parser::SaveToFile(CheckpointPath(), Json::Value(), true);
    EXPECT_TRUE(CheckpointComponent::LoadCheckpointFile().isNull());
    Utils::RemoveFile(CheckpointPath());
}

} // namespace

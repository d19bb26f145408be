/*
 * Checks how a checkpoint is read back from its file in the save folder, and which contents make
 * the game replay it as a CheckpointLoadEvent. The tests share that one file path, so they clear
 * or overwrite the file before reading and remove it when done. The replay test writes each
 * content, sets up a fresh listener, asks for the replay and looks at the collected payloads
 * straight after the call.
 */
#include "game/level/CheckpointComponent.h"

#include "foundation/Parser.h"
#include "foundation/Utils.h"
#include "foundation/events/ListenerHandler.h"
#include "game/level/CheckpointEvents.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Asked for when the test runs: the save folder follows the test's own home folder.
std::string CheckpointPath() {
    return Utils::GetSaveFolder() + CheckpointComponent::kFileName;
}

TEST(CheckpointFileTest, NoFileReadsAsNullWithTheParsersLine) {
    Utils::RemoveFile(CheckpointPath());
    // Cleared after the removal, because the whole log is compared below and must hold the
    // parser's line alone.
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

struct LoadEvents : kesh::ListenerHandler {
    LoadEvents() { Subscribe<LoadEvents, const CheckpointLoadEvent>(this, &LoadEvents::OnLoad); }
    // Copies the value behind the event's pointer, so the record stays usable after the event is
    // gone.
    void OnLoad(const CheckpointLoadEvent& event) { payloads.push_back(*event.payload); }
    std::vector<Json::Value> payloads;
};

TEST(CheckpointFileTest, OnlyAFileThatAsksForItIsReplayed) {
    struct Case {
        const char* content; // nullptr: no file
        bool replayed;
    };
    // Only a boolean true in an object counts: a missing key, the string "yes" and an array
    // holding true all send nothing.
    const Case cases[] = {
        {nullptr, false},
        {"null", false},
        {R"({"level": "Level2"})", false},
        {R"({"level": "Level2", "send_checkpoint_load_event": false})", false},
        {R"({"level": "Level2", "send_checkpoint_load_event": "yes"})", false},
        {"[true]", false},
        {R"({"level": "Level2", "send_checkpoint_load_event": true})", true},
    };
    for (const Case& c : cases) {
        Utils::RemoveFile(CheckpointPath());
        Json::Value content;
        if (c.content) {
            Json::Reader().parse(c.content, content);
            Parser::SaveToFile(CheckpointPath(), content, true);
        }
        // Must exist before the send, and being made anew for each case it starts with no
        // payloads.
        LoadEvents events;
        CheckpointComponent::SendCheckpointLoadEvent();
        ASSERT_EQ(events.payloads.size(), c.replayed ? 1u : 0u) << (c.content ? c.content : "no file");
        if (c.replayed) {
            EXPECT_EQ(events.payloads[0], content);
        }
    }
    Utils::RemoveFile(CheckpointPath());
}

} // namespace

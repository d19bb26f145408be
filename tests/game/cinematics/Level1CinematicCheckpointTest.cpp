// The quake and the checkpoint file: the scene records itself when it starts and from its end on,
// never through another checkpoint before that; a restart after it skips the scene, a restart
// from before it plays it again.
#include "foundation/Parser.h"
#include "foundation/Utils.h"
#include "game/level/CheckpointComponent.h"
#include "game/level/CheckpointEvents.h"
#include "game/player/PlayerControlComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"

#include "../CheckpointFile.h"
#include "CinematicRecord.h"

#include <gtest/gtest.h>

#include <exception>

namespace {

constexpr std::uint64_t kKeyD = 'D';

void TakeTheOtherCheckpoint() {
    const auto other = Factory::FindObject("checkpoint")->GetComponent<CheckpointComponent>();
    // Takes the checkpoint directly, so the hero needn't walk to it and its moment can be chosen
    // to the frame.
    CheckpointComponent::TakeCheckpoint(*other);
}

// Hands a made-up contact to the hero's own handler, so he can die anywhere without spikes in the
// level.
void Spikes() {
    CollisionStartedEvent spikes;
    spikes.contactKind = 2;
    PlayerDriver::Control()->HandleContact(spikes);
}

// Has to be called before the scene leaves its waiting state, so that its phases run with the
// short times from the start.
void Quick(Level1Cinematic& scene) {
    scene.cameraMoveTime.value = 0.2f;
    scene.shakingTime.value = 0.3f;
    scene.phaseTime.value = 0.3f;
}

// The first run walks into the rock with quick numbers; `step` runs every frame of every run.
void Script(CinematicDriver& driver, std::function<void(int frame, int run)> step) {
    driver.script = [&driver, step](int frame) {
        // At the first frame of a new run the driver's counter can still show the old one. If the
        // last record is frame 300 of run 0 and the script is now called with frame 0, the
        // comparison adds 1 and gives run 1. At frame 1 the last record is frame 0 of the same
        // run, so nothing is added.
        const int run =
            driver.getRun() + (frame < 2 && !driver.records.empty() && driver.records.back().frame > frame);
        if (run == 0 && frame == 2) {
            PlayerDriver::Place({-1200.0f, CinematicDriver::kStandY});
            Quick(*CinematicDriver::Scene());
        }
        if (run == 0 && frame == 62)
            PlayerDriver::Press(kKeyD);
        const auto scene = CinematicDriver::Scene();
        // Finished is left out on purpose: after a restart that skips the scene it is in that
        // state from early on, and releasing the key then would stop the hero whom the test makes
        // walk.
        if (scene && !scene->IsCurrentState("Waiting") && !scene->IsCurrentState("Finished"))
            PlayerDriver::Release(kKeyD);
        step(frame, run);
    };
}

TEST(Level1CinematicCheckpointTest, TheSceneRecordsItselfAtItsStartAndFromItsEndOnly) {
    // A file left by an earlier test would otherwise decide whether the scene plays.
    Utils::RemoveFile(CheckpointPath());
    CinematicDriver driver;
    Json::Value before;
    Json::Value atStart;
    Json::Value during;
    Json::Value after;
    bool volumeOff = false;
    bool keptWithoutKey = false;
    bool readFalse = true;
    Script(driver, [&](int frame, int) {
        const auto scene = CinematicDriver::Scene();
        if (frame == 70) {
            TakeTheOtherCheckpoint();
            before = CheckpointFile();
        }
        // The null check keeps the first snapshot only. It is read before any other checkpoint is
        // taken in this state, so it shows what the scene wrote by itself.
        if (scene->IsCurrentState("Boundings in") && atStart.isNull()) {
            atStart = CheckpointFile();
            volumeOff = !scene->GetOwnerComponent<CollisionComponent>()->isActive();
        }
        if (scene->IsCurrentState("Shaking") && during.isNull()) {
            // Taking another checkpoint in mid-scene writes the file anew, and the scene must not
            // add its key to it. Dying now and restarting from that file would play the scene
            // again.
            TakeTheOtherCheckpoint();
            during = CheckpointFile();
        }
        if (scene->IsCurrentState("Finished") && after.isNull()) {
            // The same checkpoint as before, but now the finished scene is expected to add its
            // key.
            TakeTheOtherCheckpoint();
            after = CheckpointFile();
            // A payload without the key leaves the record as it is; one with it overrides it.
            Json::Value payload(Json::objectValue);
            payload["level"] = "Level1";
            CheckpointLoadEvent without(&payload);
            scene->OnCheckpointLoad(without);
            // The scene has just finished and counts as played; loading a payload that doesn't
            // mention it must not change that. The flag starts false and readFalse starts true, so
            // both checks fail if this block is never reached.
            keptWithoutKey = scene->played;
            payload["cinematic1"] = false;
            CheckpointLoadEvent with(&payload);
            scene->OnCheckpointLoad(with);
            readFalse = scene->played;
            PlayerDriver::Quit();
        }
    });
    driver.Run();
    EXPECT_FALSE(before.isMember("cinematic1")) << before;
    // Shows that a checkpoint really was written; the missing key above would also hold for an
    // empty value.
    EXPECT_TRUE(before.isMember("Player")) << before;
    EXPECT_EQ(atStart["cinematic1"], Json::Value(true)) << atStart;
    EXPECT_TRUE(volumeOff);
    EXPECT_FALSE(during.isMember("cinematic1")) << during;
    EXPECT_EQ(after["cinematic1"], Json::Value(true)) << after;
    EXPECT_TRUE(keptWithoutKey);
    EXPECT_FALSE(readFalse);
}

TEST(Level1CinematicCheckpointTest, ADeathPastTheSceneSkipsItAndARestartFromBeforeItPlaysItAgain) {
    struct Case {
        const char* name;
        // The other checkpoint is taken on the way and the hero dies before the rock.
        bool earlierCheckpoint;
        bool playsAgain;
    };
    for (const Case& test :
         {Case{"after the scene's own", false, false}, Case{"from an earlier one", true, true}}) {
        SCOPED_TRACE(test.name);
        Utils::RemoveFile(CheckpointPath());
        CinematicDriver driver;
        int died = -1;
        Script(driver, [&](int frame, int run) {
            const auto scene = CinematicDriver::Scene();
            if (run == 0 && frame == 70 && test.earlierCheckpoint)
                TakeTheOtherCheckpoint();
            // With the earlier checkpoint the hero dies at frame 90, still on his way to the rock.
            // Otherwise he dies once the scene has finished and has recorded itself.
            const bool past = test.earlierCheckpoint ? frame == 90 : scene->IsCurrentState("Finished");
            // The finished state lasts for many frames, so died also makes sure that he is killed
            // only once.
            if (run == 0 && past && died < 0) {
                died = frame;
                Spikes();
            }
            // In the second run the hero walks right again.
            if (run == 1 && frame == 62)
                PlayerDriver::Press(kKeyD);
            if (run == 1 && frame == 400)
                PlayerDriver::Quit();
        });
        driver.Run();
        ASSERT_GT(died, 0);
        ASSERT_EQ(driver.getRun(), 1);
        // The first frame of the second run in which the camera moves, or -1 if it never does.
        // When the scene plays again this has to come after frame 62, where the hero sets off for
        // the rock.
        const int flight = driver.FirstIn("Camera move 1", 0, 1);
        if (test.playsAgain) {
            EXPECT_GT(flight, 62);
            continue;
        }
        EXPECT_EQ(flight, -1);
        const int finished = driver.FirstIn("Finished", 0, 1);
        // A skipped scene has to be finished within the first few frames, before the player could
        // notice it.
        EXPECT_GE(finished, 0);
        EXPECT_LE(finished, 5);
        for (const CinematicFrameRecord& record : driver.records)
            if (record.run == 1) {
                // These hold for every frame of the second run, so even a brief start of the scene
                // would fail them. Only the mana bar is given five frames to appear.
                EXPECT_FLOAT_EQ(record.bars, 1.0f) << record.frame;
                EXPECT_NE(record.player, "Inactive") << record.frame;
                EXPECT_TRUE(record.following) << record.frame;
                EXPECT_TRUE(record.manaShown || record.frame < 5) << record.frame;
            }
        // In control: the hero walks on from where the scene's checkpoint put him.
        EXPECT_GT(driver.Rec(399, 1).playerPosition.x, driver.Rec(62, 1).playerPosition.x + 200.0f);
    }
}

} // namespace

// The second level's scene at its edges: it waits for a living hero, passes straight on when the
// shield-bearer is already dead, gives back only a charge speed it raised, and is skipped after a
// death past it.
#include "game/enemies/ShieldBehaviorComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "physics/CollisionEvent.h"

#include "../CheckpointFile.h"
#include "MurderRecord.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// These tests play the second level's scene with shortened times and look at the ways it can be
// delayed, passed over or cut short. Each one removes the saved checkpoint, gives the driver a
// setup that alters the scene or its objects, may add a step that acts on chosen frames, and reads
// the records and log once Run returns. The order matters, because a saved checkpoint can make the
// scene skip itself. The shield-bearer is looked up afresh at each call and comes back null when
// its object is gone.
std::shared_ptr<ShieldBehaviorComponent> Shield() {
    const auto object = Factory::FindObject("enemy_shield");
    return object ? object->GetComponent<ShieldBehaviorComponent>() : nullptr;
}

void Quick() {
    const auto scene = MurderDriver::Scene();
    // Only the flight and the start delay are shortened; the archer's and the shield's own timings
    // stay as the level has them, and the tests below rely on that.
    scene->cameraMoveTime.value = 0.2f;
    scene->startTime.value = 0.1f;
}

TEST(Level2CinematicEdgesTest, StartsOnlyWithTheHeroAliveAndPassesOnWhenTheShieldIsDead) {
    struct Case {
        const char* name;
        bool heroDead;
        bool shieldDead;
        // A missing shield-bearer counts as dead, with one warning.
        bool shieldGone;
    };
    // The first case must play the scene late, and the other two must not play it at all, so they
    // part ways after the run.
    for (const Case& test :
         {Case{"hero dead until frame 120", true, false, false},
          Case{"shield already dead", false, true, false}, Case{"shield missing", false, false, true}}) {
        SCOPED_TRACE(test.name);
        Utils::RemoveFile(CheckpointPath());
        MurderDriver driver(140, [&] {
            Quick();
            if (test.heroDead)
                PlayerDriver::Control()->alive = false;
            if (test.shieldDead)
                Shield()->ChangeState("Dead");
            if (test.shieldGone)
                Factory::FindObject("enemy_shield")->Destroy();
        });
        Json::Value file;
        driver.step = [&](int frame, int) {
            if (test.heroDead && frame == 120)
                PlayerDriver::Control()->alive = true;
            // The file is read while the level still runs, at a frame by which a scene that was
            // passed over has long finished.
            if (frame == 130)
                file = CheckpointFile();
        };
        driver.Run("Level2");
        const int start = driver.FirstIn("Boundings in");
        if (test.heroDead) {
            // He is revived at frame 120, so the scene still waits at 119 and may begin from 121
            // to 123. The remaining checks are about a scene that was passed over, hence the
            // `continue`.
            EXPECT_EQ(driver.Rec(119).scene, "Waiting");
            EXPECT_GT(start, 120);
            EXPECT_LE(start, 123);
            continue;
        }
        // FirstIn gives -1 for a state that was never entered: the scene goes to its end without
        // bars, yet still not before the patroler is killed.
        EXPECT_EQ(start, -1);
        const int finished = driver.FirstIn("Finished");
        EXPECT_GT(finished, MurderDriver::kKillFrame);
        EXPECT_LE(finished, MurderDriver::kKillFrame + 3);
        // Passing on must leave no trace, so no recorded frame may show the second archer or a
        // locked cursor.
        for (const MurderFrame& record : driver.records) {
            EXPECT_FALSE(record.archer) << record.frame;
            EXPECT_FALSE(record.cursorLocked) << record.frame;
        }
        // The ring is switched on again for the rest of the level.
        EXPECT_TRUE(driver.records.back().ringActive);
        // The scene is saved as done even when it was passed over.
        EXPECT_TRUE(file["cinematic2"].asBool()) << file.toStyledString();
        std::size_t warnings = 0;
        for (std::size_t at = driver.log.find("WARNING Level2Cinematic"); at != std::string::npos;
             at = driver.log.find("WARNING Level2Cinematic", at + 1))
            ++warnings;
        EXPECT_EQ(warnings, test.shieldGone ? 1u : 0u) << driver.log;
    }
}

TEST(Level2CinematicEdgesTest, AReturnBeforeTheEscapeLeavesTheChargeSpeedAsItWas) {
    Utils::RemoveFile(CheckpointPath());
    MurderDriver driver(300, [] {
        Quick();
        // The archer flees 1 s into "Murder!" and that is when the charge speed goes from 800 to
        // 1000. Returning after 0.5 s ends the scene's middle before then.
        MurderDriver::Scene()->returnTime.value = 0.5f;
    });
    driver.Run("Level2");
    const int finished = driver.FirstIn("Finished");
    ASSERT_GT(finished, 0);
    EXPECT_EQ(driver.FirstArcher("ScapeLeft"), -1);
    // Checking each frame catches both a raise that should not happen and a wrong value put back
    // at the end.
    for (const MurderFrame& record : driver.records)
        EXPECT_FLOAT_EQ(record.chargeSpeed, 800.0f) << record.frame;
}

TEST(Level2CinematicEdgesTest, ADeathPastTheSceneSkipsItAndTheShieldPatrolsFreely) {
    Utils::RemoveFile(CheckpointPath());
    MurderDriver driver(400, Quick);
    int died = -1;
    // It starts out true so that the test fails if the second run never reaches frame 200.
    bool scripted = true;
    driver.step = [&](int frame, int run) {
        // The death is dealt once, in the first run and only after the scene is over. The
        // checkpoint file is left alone from here on, so the second run starts from what the first
        // one saved.
        if (run == 0 && died < 0 && MurderDriver::Scene()->IsCurrentState("Finished")) {
            died = frame;
            CollisionStartedEvent spikes;
            spikes.contactKind = 2;
            PlayerDriver::Control()->HandleContact(spikes);
        }
        if (run == 1 && frame == 200) {
            const auto shield = Shield();
            // A missing shield-bearer counts as still scripted, so the final check cannot pass
            // without one.
            scripted = !shield || shield->cinematicProperty.value || shield->isInCinematic();
            PlayerDriver::Quit();
        }
    };
    driver.Run("Level2");
    ASSERT_GT(died, 0);
    ASSERT_EQ(driver.getRun(), 1);
    // The last argument picks the run: frames are counted anew in each, and the first run did play
    // the scene.
    const int finished = driver.FirstIn("Finished", 0, 1);
    EXPECT_GE(finished, 0);
    EXPECT_LE(finished, 5);
    EXPECT_EQ(driver.FirstIn("Boundings in", 0, 1), -1);
    bool patrolled = false;
    for (const MurderFrame& record : driver.records)
        if (record.run == 1) {
            EXPECT_FALSE(record.archer) << record.frame;
            EXPECT_NE(record.shieldState, "Inactive") << record.frame;
            // One patrolling frame is enough, while the inactive state is ruled out for the whole
            // second run.
            patrolled = patrolled || record.shieldState == "Patrol";
        }
    EXPECT_TRUE(patrolled);
    EXPECT_FALSE(scripted);
}

TEST(Level2CinematicEdgesTest, AMissingCameraPathOrArcherNodeWarnsOnceAndTheHeroIsFreed) {
    for (const auto& [object, warning] :
         {std::pair{"murder_camera_path", "no camera path \"Path object camera\""},
          std::pair{"archer_path", "no path \"Extra player node\""}}) {
        SCOPED_TRACE(object);
        Utils::RemoveFile(CheckpointPath());
        // The init capture makes an ordinary copy, since before C++20 a lambda could not capture a
        // structured binding directly.
        MurderDriver driver(400, [object = object] {
            Quick();
            // At 1.2 s the return comes just after the archer's escape at 1 s, so the escape is
            // still part of what is tested.
            MurderDriver::Scene()->returnTime.value = 1.2f;
            Factory::FindObject(object)->Destroy();
        });
        driver.step = [&](int, int) {
            // The live state can be ahead of the last record, so quitting waits until "Finished"
            // has been recorded too; the checks below read that last record.
            if (MurderDriver::Scene()->IsCurrentState("Finished") && driver.records.back().scene == "Finished")
                PlayerDriver::Quit();
        };
        driver.Run("Level2");
        ASSERT_NE(driver.FirstIn("Finished"), -1);
        EXPECT_NE(driver.FirstIn("Murder!"), -1);
        EXPECT_EQ(driver.records.back().player, "Idle");
        EXPECT_FALSE(driver.records.back().cursorLocked);
        EXPECT_TRUE(driver.records.back().ringActive);
        const std::size_t first = driver.log.find("WARNING Level2Cinematic");
        ASSERT_NE(first, std::string::npos);
        // The search for the cause starts at the first warning, and the next check finds no second
        // one, so the text belongs to a scene that warned exactly once.
        EXPECT_NE(driver.log.find(warning, first), std::string::npos) << driver.log;
        EXPECT_EQ(driver.log.find("WARNING Level2Cinematic", first + 1), std::string::npos) << driver.log;
        EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
    }
}

} // namespace

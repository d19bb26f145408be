// The third level's scene at its edges: the velocity factor's scaling, the skip after a death past
// the scene, and a level that lacks one of the scene's pieces.
#include "game/ambient/FluidPipeComponent.h"
#include "game/level/DoorComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "physics/CollisionEvent.h"

#include "../CheckpointFile.h"
#include "PrisonRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The whole scene in about four seconds.
void Quick() {
    // The scene must already exist, so this runs as a driver's prepare step rather than before the
    // level loads.
    const auto scene = PrisonDriver::Scene();
    scene->cameraMoveTime.value = 0.1f;
    scene->waveTime.value = 0.2f;
    scene->particlesLead.value = 0.1f;
    // Taken by reference: a copy would leave the scene's own times as the level set them.
    for (Property<float>& leg : scene->descendTimes)
        leg.value = 0.05f;
    for (Property<float>& wait : scene->pipeTimes)
        wait.value = 0.05f;
    scene->flowTime.value = 0.05f;
    scene->chargeTime.value = 0.1f;
    scene->doorInterval.value = 0.05f;
}

// Loads the level once per factor and reads back the times the scene will use. With f = 0.5 a leg
// takes 5 x 0.5 = 2.5 s, a pipe's wait 2 x 0.5 x 0.5 = 0.5 s, the fifth pipe's 2 x 0.5 = 1 s and
// the flow 1 x 0.5 = 0.5 s. With f = 1 the times must come back unchanged.
TEST(Level3CinematicEdgesTest, TheVelocityFactorScalesLegsOnceAndPipesTwiceButTheFifthOnce) {
    struct Case {
        float f;
        float leg;
        float pipe;
        float fifth;
        float flow;
    };
    // Each leg 5 s, each pipe's wait 2 s, the flow 1 s.
    for (const Case& test : {Case{1.0f, 5.0f, 2.0f, 2.0f, 1.0f}, Case{0.5f, 2.5f, 0.5f, 1.0f, 0.5f}}) {
        SCOPED_TRACE("f = " + std::to_string(test.f));
        // A checkpoint left by an earlier run could record the scene as played, and the load would
        // then skip it.
        Utils::RemoveFile(CheckpointPath());
        PrisonDriver driver(PrisonDriver::kTriggerFrame + 5, [&] {
            const auto scene = PrisonDriver::Scene();
            scene->velocityFactor.value = test.f;
            for (Property<float>& leg : scene->descendTimes)
                leg.value = 5.0f;
            for (Property<float>& wait : scene->pipeTimes)
                wait.value = 2.0f;
            scene->flowTime.value = 1.0f;
        });
        std::vector<float> legs;
        std::vector<float> pipes;
        float flow = 0.0f;
        // Reads in a single frame, four after the trigger and one before the driver quits. If the
        // scene is not in "Boundings in" by then, the vectors stay empty and the comparisons below
        // fail.
        driver.step = [&](int frame, int) {
            const auto scene = PrisonDriver::Scene();
            if (frame != PrisonDriver::kTriggerFrame + 4 || !scene->IsCurrentState("Boundings in"))
                return;
            for (unsigned leg = 0; leg < Level3Cinematic::kLegs; ++leg)
                legs.push_back(scene->getScaledDescendTime(leg));
            for (unsigned pipe = 0; pipe < Level3Cinematic::kPipes; ++pipe)
                pipes.push_back(scene->getScaledPipeTime(pipe));
            // Read straight from the property, not through a getter: the flow's scaling is
            // expected to be written back into flowTime itself.
            flow = scene->flowTime.value;
        };
        driver.Run("Level3");
        EXPECT_EQ(legs, std::vector<float>(Level3Cinematic::kLegs, test.leg));
        // The odd one out is index 4, the fifth pipe.
        EXPECT_EQ(pipes, (std::vector<float>{test.pipe, test.pipe, test.pipe, test.pipe, test.fifth, test.pipe,
                                             test.pipe}));
        EXPECT_FLOAT_EQ(flow, test.flow);
    }
}

// Run 0 plays the quick scene to its end and kills the hero; run 1 is the load that follows, where
// the scene must go straight to "Finished" and leave bars, doors and pipes alone.
TEST(Level3CinematicEdgesTest, ADeathPastTheSceneSkipsItAtTheLoadAndLeavesThePrisonAsPlaced) {
    Utils::RemoveFile(CheckpointPath());
    PrisonDriver driver(600, Quick);
    int died = -1;
    Json::Value file;
    std::vector<bool> pipesActive;
    std::vector<std::string> doorStates;
    driver.step = [&](int frame, int run) {
        // The died guard lets the deadly contact happen once; the run check keeps the reloaded
        // scene, which is also "Finished", from killing the hero again.
        if (run == 0 && died < 0 && PrisonDriver::Scene()->IsCurrentState("Finished")) {
            died = frame;
            // Read before the contact, so the flag checked below was stored by the time the scene
            // finished and not by the death.
            file = CheckpointFile();
            CollisionStartedEvent spikes;
            spikes.contactKind = 2;
            PlayerDriver::Control()->HandleContact(spikes);
        }
        // Well after the first frames of the reload, so anything the skipped scene set off would
        // have had time to show.
        if (run == 1 && frame == 90) {
            // Object names count from 1, the index from 0: i = 0 is "fluid_pipe_1".
            for (unsigned i = 0; i < Level3Cinematic::kPipes; ++i)
                pipesActive.push_back(Factory::FindObject("fluid_pipe_" + std::to_string(i + 1))
                                          ->GetComponent<FluidPipeComponent>()
                                          ->isActive());
            for (unsigned i = 0; i < Level3Cinematic::kDoors; ++i) {
                const auto door = Factory::FindObject("door_" + std::to_string(i + 1))->GetComponent<DoorComponent>();
                doorStates.push_back(door->getCurrentState()->getName());
            }
            PlayerDriver::Quit();
        }
    };
    driver.Run("Level3");
    ASSERT_GT(died, 0) << "the scene never finished";
    EXPECT_TRUE(file["cinematic2"].asBool()) << file.toStyledString();
    ASSERT_EQ(driver.getRun(), 1);
    // A state never seen gives -1, hence the lower bound beside the upper one.
    const int finished = driver.FirstIn("Finished", 0, 1);
    EXPECT_GE(finished, 0);
    EXPECT_LE(finished, 3);
    EXPECT_EQ(driver.FirstIn("Boundings in", 0, 1), -1);
    // The records hold both runs, and the first one did show shocks, moving doors and a locked
    // cursor, so only run 1 is checked. Its bars are held against frame 0, before the scene had
    // changed them.
    for (const PrisonFrame& record : driver.records) {
        if (record.run != 1)
            continue;
        EXPECT_FALSE(record.shock) << record.frame;
        EXPECT_FALSE(record.cursorLocked) << record.frame;
        EXPECT_FLOAT_EQ(record.machineBar, driver.Rec(0).machineBar) << record.frame;
        EXPECT_FLOAT_EQ(record.prisonBar, driver.Rec(0).prisonBar) << record.frame;
        for (const DoorLook& door : record.doors)
            EXPECT_TRUE(door.closed) << record.frame;
    }
    EXPECT_EQ(pipesActive, std::vector<bool>(Level3Cinematic::kPipes, true));
    EXPECT_EQ(doorStates, std::vector<std::string>(Level3Cinematic::kDoors, "Idle"));
}

// Removes five pieces before the trigger and expects the scene to pass through "Charge" to
// "Finished" all the same, with one warning for each piece.
TEST(Level3CinematicEdgesTest, EachMissingPieceWarnsOnceAndTheSceneStillHandsTheHeroBack) {
    // One of each kind the scene drives, gone together: each is skipped on its own.
    const std::vector<std::pair<std::string, std::string>> missing = {
        {"fluid_pipe_3", "no pipe \"Third energy pipe\""},
        {"door_2", "no door \"Door 2\""},
        {"torture_machine", "no torture machine \"Prison\""},
        {"descent_path", "no path \"Path to descend:\""},
        {"final_machine_prop", "no final machine \"Final machine\""},
    };
    Utils::RemoveFile(CheckpointPath());
    PrisonDriver driver(450, [&] {
        Quick();
        for (const auto& [object, warning] : missing)
            Factory::FindObject(object)->Destroy();
    });
    driver.step = [&](int, int) {
        // Waits until a "Finished" frame has also been recorded, because the checks below read the
        // last record.
        if (PrisonDriver::Scene()->IsCurrentState("Finished") && driver.records.back().scene == "Finished")
            PlayerDriver::Quit();
    };
    driver.Run("Level3");
    EXPECT_NE(driver.FirstIn("Charge"), -1);
    ASSERT_NE(driver.FirstIn("Finished"), -1);
    EXPECT_EQ(driver.records.back().player, "Idle");
    EXPECT_FALSE(driver.records.back().cursorLocked);
    // The total together with the loop below rules out any other warning: five in all, and each of
    // the five expected texts present.
    EXPECT_EQ(driver.Warnings(), static_cast<int>(missing.size())) << driver.log;
    for (const auto& [object, warning] : missing) {
        const std::size_t first = driver.log.find(warning);
        // The second search starts one past the first hit, so a repeat is caught. If the text is
        // absent, npos + 1 wraps to 0 and only the first check fails.
        EXPECT_NE(first, std::string::npos) << warning;
        EXPECT_EQ(driver.log.find(warning, first + 1), std::string::npos) << warning;
    }
    EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
}

} // namespace

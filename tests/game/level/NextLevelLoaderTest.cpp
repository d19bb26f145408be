// The next-level loader: the progress file, the V-sync check, the end of the level.
#include "game/level/NextLevelLoader.h"
#include "app/Application.h"
#include "engine/Engine.h"
#include "foundation/Parser.h"
#include "foundation/Utils.h"
#include "foundation/events/ListenerHandler.h"
#include "game/level/LevelEvents.h"
#include "graphics/GraphicsSystem.h"
#include "objects/Entity.h"
#include "objects/Factory.h"

#include "../player/PlayerDriver.h"

#include <gtest/gtest.h>

namespace {

std::string ProgressPath() {
    return Utils::GetSaveFolder() + NextLevelLoader::kProgressFile;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(NextLevelLoaderTest, TheProgressFileIsReadOutsideTheFirstLevelOnly) {
    // With the file gone, an attempt to read it leaves an error in the driver's log, so the log
    // shows whether the loader tried: no such line for Level1, exactly one for Level3.
    Utils::RemoveFile(ProgressPath());
    const std::string missing =
        "ERROR Parser::ParseFile: Unable to open the file \"" + Utils::GetSaveFolder() + "game_data.json\"";
    for (const char* state : {"Level1", "Level3"}) {
        PlayerDriver driver;
        driver.script = [](int frame) {
            if (frame == 3)
                PlayerDriver::Quit();
        };
        driver.Run(state);
        EXPECT_EQ(Count(driver.log, missing), std::string(state) == "Level1" ? 0u : 1u) << state;
    }
}

TEST(NextLevelLoaderTest, ASlowFirstFrameTurnsVSyncOffUntilTheCheckEnds) {
    PlayerDriver driver;
    std::vector<bool> vsync;
    size_t start = 0;
    driver.script = [&](int frame) {
        GraphicsSystem* graphics = Engine::get<GraphicsSystem>();
        // The settings turned it off at start-up.
        if (frame == 0) {
            start = driver.log.size();
            graphics->EnableVSync(true);
        }
        // 30 ms in all, above the 25 ms of 40 frames a second.
        if (frame == 1)
            PlayerDriver::Delay(0.030 - 1.0 / 60.0);
        // One sample is pushed per call, so the index is the frame number, counting from 0.
        vsync.push_back(graphics->isVSyncEnabled());
        if (frame == 14)
            PlayerDriver::Quit();
    };
    driver.Run("Level1");
    const std::string log = driver.log.substr(start);
    EXPECT_EQ(Count(log, "GraphicsSystem::EnableVSync: Disabling VSync.\n"), 1u);
    EXPECT_EQ(Count(log, "GraphicsSystem::EnableVSync: Enabling VSync.\n"), 1u);
    // Seen by frame 2's update; six counted frames later the check ends and switches it back.
    EXPECT_TRUE(vsync[2]);
    // Samples are taken before the frame's update: a switch made in update 2 first shows at index
    // 3, and one made after sample 9 shows at index 10.
    EXPECT_FALSE(vsync[3]);
    EXPECT_FALSE(vsync[9]);
    EXPECT_TRUE(vsync[10]);
}

TEST(NextLevelLoaderTest, VSyncTheSettingsTurnedOffStaysOffAfterASlowStart) {
    PlayerDriver driver;
    // Starts as true, the failing value, so a run that stops before frame 14 cannot pass.
    bool vsyncAtEnd = true;
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Delay(0.030 - 1.0 / 60.0);
        if (frame == 14) {
            vsyncAtEnd = Engine::get<GraphicsSystem>()->isVSyncEnabled();
            PlayerDriver::Quit();
        }
    };
    // The fixture's settings have "enable_vsync" false.
    driver.Run("Level1");
    EXPECT_FALSE(vsyncAtEnd);
    EXPECT_EQ(Count(driver.log, "GraphicsSystem::EnableVSync: Enabling VSync.\n"), 0u);
}

// Counts the level's finishes.
struct FinishCounter : kesh::ListenerHandler {
    FinishCounter() {
        name = "FinishCounter";
        Subscribe<FinishCounter, LevelFinishedEvent>(this, &FinishCounter::OnFinished);
    }
    void OnFinished(LevelFinishedEvent&) { ++count; }
    int count = 0;
};

TEST(NextLevelLoaderTest, ALevelFinishesOnceWithoutAFadeOrWithANextLevelThatDoesNotExist) {
    for (const bool fade : {false, true}) {
        SCOPED_TRACE(fade ? "towards a missing state" : "without a fade");
        // Declared ahead of the driver, so it is destroyed after it and stays subscribed while the
        // driver is torn down. A new counter for each case starts again from 0.
        FinishCounter counter;
        PlayerDriver driver;
        bool ended = false;
        driver.script = [&](int frame) {
            const auto loader = Factory::FindObject("NextLevelLoader")->GetComponent<NextLevelLoader>();
            // Only the first level's loader is asked; a finish ends the driver's run.
            if (ended) {
                PlayerDriver::Quit();
                return;
            }
            if (frame == 2) {
                // Without a fade the script quits at its next call. With the missing level 99 it
                // runs on to frame 90, which leaves 88 frames in which a second finish would be
                // counted.
                ended = !fade;
                if (fade)
                    loader->nextLevel.value = 99;
                else
                    loader->fadingObject.reset();
                loader->EndLevel();
            }
            if (frame == 90)
                PlayerDriver::Quit();
        };
        driver.Run("Level1");
        EXPECT_EQ(counter.count, 1);
    }
}

TEST(NextLevelLoaderTest, FinishingTheLevelWritesANullProgressAndStartsTheNextLevel) {
    // Clears a file left by an earlier run, so the one found at the end was written here.
    Utils::RemoveFile(ProgressPath());
    PlayerDriver driver;
    std::string next;
    driver.script = [&](int frame) {
        // Checked first on every frame: the first state that is not Level1 is recorded and ends
        // the run. If none comes, the name stays empty and the comparison with Level3 fails.
        if (Application::getInstance().getCurrentStateName() != "Level1") {
            next = Application::getInstance().getCurrentStateName();
            PlayerDriver::Quit();
            return;
        }
        if (frame == 2)
            Factory::FindObject("NextLevelLoader")->GetComponent<NextLevelLoader>()->EndLevel();
    };
    driver.Run("Level1");
    EXPECT_EQ(next, "Level3");
    ASSERT_TRUE(Utils::FileExists(ProgressPath()));
    EXPECT_TRUE(Parser::ParseFile(ProgressPath()).isNull());
    Utils::RemoveFile(ProgressPath());
}

TEST(NextLevelLoaderTest, ALevelThatLeadsToItselfStartsAgain) {
    PlayerDriver driver;
    int runs = 0;
    driver.script = [&](int frame) {
        // The && lets the counter move only at frame 0, so it counts starts of the state, not
        // frames. The second start ends the test before EndLevel can be called again.
        if (frame == 0 && ++runs == 2) {
            PlayerDriver::Quit();
            return;
        }
        if (frame == 2) {
            const auto loader = Factory::FindObject("NextLevelLoader")->GetComponent<NextLevelLoader>();
            loader->nextLevel.value = 1;
            loader->EndLevel();
        }
        // Stops a run in which the level did not start again; runs is then still 1 and the
        // expectation fails.
        if (frame == 200)
            PlayerDriver::Quit();
    };
    driver.Run("Level1");
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(driver.frames.back().gameState, "Level1");
}

TEST(NextLevelLoaderTest, LoadKeepsItsDefaultsAndARateOfNothingMeansForty) {
    struct Case {
        const char* json;
        unsigned frames;
        float rate;
    };
    // An empty object keeps 5 frames and a rate of 40. The second case replaces both values. In
    // the third, 0.000001 is close enough to zero to count as no rate, so 40 comes back, while the
    // frame count it omits stays 5.
    const Case cases[] = {{"{}", 5, 40.0f},
                          {R"({"frames_to_check_vsync": 8, "min_frame_rate_to_check": 30})", 8, 30.0f},
                          {R"({"min_frame_rate_to_check": 0.000001})", 5, 40.0f}};
    for (const Case& c : cases) {
        NextLevelLoader loader;
        Json::Value value;
        Json::Reader().parse(c.json, value);
        loader.Load(value);
        EXPECT_EQ(loader.framesToCheckVSync, c.frames) << c.json;
        EXPECT_EQ(loader.minFrameRateToCheck, c.rate) << c.json;
        // This is 2^32 - 1, the largest 32-bit unsigned value. No case sets a next level, so the
        // field still holds its default.
        EXPECT_EQ(loader.nextLevel.get(), 4294967295u);
    }
}

} // namespace

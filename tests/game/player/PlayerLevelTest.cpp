// The hero and its level in the real game: walking in through the gate, walking out at the exit,
// the pause, keys that must do nothing, and the developer's move to the cursor.
#include "app/Application.h"
#include "app/ControlType.h"
#include "app/Input.h"
#include "app/InputEvents.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/ListenerHandler.h"
#include "game/level/LevelEvents.h"
#include "game/player/PlayerControlComponent.h"
#include "game/ui/PauseEvents.h"
#include "game/ui/PauseGameComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/PhysicsComponent.h"

#include "PlayerDriver.h"

#include <gtest/gtest.h>

namespace {

// Press and Release take virtual-key codes, which for letters are the codes of the capitals.
constexpr std::uint64_t kKeyD = 'D';
constexpr std::uint64_t kKeyG = 'G';
constexpr std::uint64_t kControl = 17;

// The object must exist and have a collider. A gate that is a ghost lets the hero through; one
// that is not is closed.
bool IsGhost(const char* name) {
    return Factory::FindObject(name)->GetComponent<CollisionComponent>()->ghost.get();
}

// Level3 starts with the hero out of control in "WalkForward"; the run follows it until the
// trigger "LevelStarting" has handed control over.
TEST(PlayerLevelTest, TheHeroWalksInThroughTheGateThatClosesBehindIt) {
    PlayerDriver driver;
    // Each flag starts as the opposite of what is expected, so a script that did not reach its
    // frames fails the test.
    bool ghostAtStart = false;
    bool ghostAtEnd = true;
    bool controlAtStart = true;
    bool controlAtEnd = false;
    bool triggerAtEnd = true;
    driver.script = [&](int frame) {
        if (frame == 1) {
            ghostAtStart = IsGhost("entrance_gate");
            controlAtStart = PlayerDriver::Control()->hasControl;
        }
        // One second in, the walk is expected to be over, so these values show what the trigger
        // left behind.
        if (frame == 60) {
            ghostAtEnd = IsGhost("entrance_gate");
            controlAtEnd = PlayerDriver::Control()->hasControl;
            // The trigger must be gone after its work, not just inactive: the lookup by name has
            // to find nothing.
            triggerAtEnd = Factory::FindObject("LevelStarting") != nullptr;
            PlayerDriver::Quit();
        }
    };
    driver.Run("Level3");
    EXPECT_TRUE(ghostAtStart);
    EXPECT_FALSE(controlAtStart);
    ASSERT_EQ(driver.At(1).state, "WalkForward");
    EXPECT_TRUE(driver.At(2).walkPlaying);
    // The speed grows by 3000 x 1/60 an update up to 0.7 x 400.
    const float first = driver.At(1).velocity.x;
    // The first speed is read from the run, not assumed. From 0 the expected values are 0, 50, 100
    // and so on to 250 at frame 6, then 280 at frame 7, where 300 is cut off.
    for (int frame = 1; frame <= 8; ++frame)
        EXPECT_NEAR(driver.At(frame).velocity.x, std::min(first + 50.0f * (frame - 1), 280.0f), 0.01f)
            << frame;
    // The loop would also pass with a start so low that the limit is not met; this makes sure that
    // it was.
    EXPECT_NEAR(driver.At(8).velocity.x, 280.0f, 0.01f);
    // The trigger stops the walk, gives control and closes the gate.
    const int idle = driver.FirstFrameIn("Idle");
    // Also fails when "Idle" was not found, as the answer is then -1. Beyond 8, the walk had its
    // full speed before it was stopped.
    ASSERT_GT(idle, 8);
    EXPECT_EQ(driver.At(idle).velocity.x, 0.0f);
    EXPECT_FALSE(driver.At(idle).walkPlaying);
    EXPECT_TRUE(controlAtEnd);
    EXPECT_FALSE(ghostAtEnd);
    EXPECT_FALSE(triggerAtEnd);
    EXPECT_LT(driver.At(idle).position.x, -1000.0f);
}

TEST(PlayerLevelTest, TheFirstLevelStartsIdleInControl) {
    PlayerDriver driver;
    bool control = false;
    driver.script = [&](int frame) {
        if (frame == 1) {
            control = PlayerDriver::Control()->hasControl;
            PlayerDriver::Quit();
        }
    };
    // The settings already start in this level, so Run does not switch states first.
    driver.Run("Level1");
    EXPECT_TRUE(control);
    EXPECT_NE(driver.At(0).state, "WalkForward");
}

// Counts the ends of levels it hears.
struct LevelEnds : kesh::ListenerHandler {
    // Listens from construction on, so it has to be built before the game runs.
    LevelEnds() { Subscribe<LevelEnds, const LevelFinishedEvent>(this, &LevelEnds::OnFinished); }
    void OnFinished(const LevelFinishedEvent&) { ++count; }
    int count = 0;
};

// The hero walks to the exit by key, is taken over by "WalkForward", leaves the map and is
// deactivated, while the fade leads on to Level3.
TEST(PlayerLevelTest, TouchingTheExitWalksOutAndStartsTheNextLevel) {
    LevelEnds ends;
    PlayerDriver driver;
    int touched = -1;
    int deactivated = -1;
    driver.script = [&](int frame) {
        // The script is called in the next level too. Quitting there at its first frame keeps that
        // level's frame numbers out of the two marks below.
        if (Application::getInstance().getCurrentStateName() != "Level1") {
            PlayerDriver::Quit();
            return;
        }
        const auto control = PlayerDriver::Control();
        if (frame == 1)
            PlayerDriver::Place({1180, PlayerDriver::kFloorY});
        if (frame == 5)
            PlayerDriver::Press(kKeyD);
        // The script runs at the start of a frame, so this is the frame after the one in which the
        // flag was set; its record already shows "WalkForward".
        if (touched < 0 && control->levelExit)
            touched = frame;
        // Seen one frame after the update that did it. If frame 40 ends off the map, the update of
        // 41 deactivates and the script notices at 42.
        if (deactivated < 0 && touched > 0 && !control->isActive())
            deactivated = frame;
    };
    driver.Run("Level1");
    // The script leaves the key down to the end of the run, so it is let go here for the tests
    // that follow.
    PlayerDriver::Release(kKeyD);
    ASSERT_GT(touched, 5);
    const PlayerFrame& walking = driver.At(touched);
    EXPECT_EQ(walking.state, "WalkForward");
    EXPECT_NEAR(walking.velocity.x, driver.At(touched - 1).velocity.x, 0.01f) << "the speed is kept";
    ASSERT_GT(deactivated, touched);
    // Off the map's box (x 1280) with the whole collider (35.2 wide).
    EXPECT_GT(driver.At(deactivated - 2).position.x - 17.6f, 1280.0f);
    // With the mark at 42, frame 40 is the first off the map and 39 still overlaps it. 17.6 is
    // half the collider, so the comparison is made with its left edge.
    EXPECT_LT(driver.At(deactivated - 3).position.x - 17.6f, 1280.0f);
    // Walking through the exit must announce the end once, not again in each frame of the walk.
    EXPECT_EQ(ends.count, 1);
    // The fade of 0.6 s before "next_level" 3 starts runs twice a frame while the game runs: the
    // pause menu drives it as well, so that it goes on during a pause.
    ASSERT_FALSE(driver.frames.empty());
    EXPECT_EQ(driver.frames.back().gameState, "Level3");
    int lastOfLevel1 = 0;
    for (const PlayerFrame& record : driver.frames)
        if (record.gameState == "Level1")
            lastOfLevel1 = record.frame;
    // 0.6 s are 36 frames at 60 a second; run twice a frame, the fade takes 18.
    EXPECT_GE(lastOfLevel1 - touched, 18);
}

TEST(PlayerLevelTest, WalkingOutTheHeroIsDeactivatedInTheFirstUpdateOffTheMap) {
    PlayerDriver driver;
    std::vector<bool> activeByFrame;
    driver.script = [&](int frame) {
        const auto control = PlayerDriver::Control();
        if (frame == 1) {
            // Only the walk is watched here: the exit would end the level first.
            Factory::FindObject("NextLevelLoader")->Destroy();
            PlayerDriver::Place({1200, PlayerDriver::kFloorY}, "WalkForward");
            // Set by hand, since the exit that would have set it has just been destroyed.
            control->levelExit = true;
        }
        // Place left the hero at rest. At 300 it moves 5 units a frame, so from 1200 it needs 20
        // steps to pass 1297.6, well before frame 40.
        if (frame == 2)
            PlayerDriver::Player()->GetComponent<PhysicsComponent>()->velocity.x = 300.0f;
        if (frame >= 2)
            activeByFrame.push_back(control->isActive());
        if (frame == 40)
            PlayerDriver::Quit();
    };
    driver.Run("Level1");
    // The map's box ends at x 1280; the collider is 35.2 wide.
    int off = -1;
    // Keeps the first match: the first record whose left edge is past the map's end.
    for (const PlayerFrame& record : driver.frames)
        if (off < 0 && record.frame >= 2 && record.position.x - 17.6f > 1280.0f)
            off = record.frame;
    ASSERT_GT(off, 2);
    // The velocity is left as it was: 5 units a frame.
    EXPECT_NEAR(driver.At(off).position.x - driver.At(off - 1).position.x, 5.0f, 0.01f);
    // activeByFrame[i] is the state at the start of frame i + 2.
    EXPECT_TRUE(activeByFrame[off + 1 - 2]) << "still active after the frame that left the map";
    // With off at 21, element 20 is the start of frame 22, still active, and element 21 the start
    // of frame 23, after the update that deactivates.
    EXPECT_FALSE(activeByFrame[off + 2 - 2]) << "deactivated by the next update";
    EXPECT_EQ(driver.At(off + 5).position.x, driver.At(off + 1).position.x) << "the body stopped";
}

// The key is still held when the pause comes, so "Idle" is the pause's doing and not the key's.
TEST(PlayerLevelTest, APauseStopsAWalkAtOnce) {
    PlayerDriver driver;
    bool idleAtOnce = false;
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Place({-100, PlayerDriver::kFloorY});
        if (frame == 10)
            PlayerDriver::Press(kKeyD);
        if (frame == 20) {
            PauseStartedEvent pause;
            kesh::EventDispatcher::getInstance().SendEvent(pause);
            // Read in the same script call, with no update in between: the event's handler must
            // change the state itself, not leave it for the next update.
            idleAtOnce = PlayerDriver::Control()->IsCurrentState("Idle");
        }
        if (frame == 22)
            PlayerDriver::Quit();
    };
    driver.Run("Level1");
    // Shows that the hero was walking up to the pause; without this, a hero that had stayed idle
    // would pass.
    EXPECT_EQ(driver.At(19).state, "Move");
    EXPECT_TRUE(idleAtOnce);
    EXPECT_FALSE(driver.At(20).walkPlaying);
}

// The control type serves as the witness: a key that is handled switches it to keyboard and mouse,
// one that is ignored leaves it at controller.
TEST(PlayerLevelTest, KeysDoNothingWhilePausedOrDead) {
    struct Case {
        bool paused;
        bool alive;
        unsigned char expected;
    };
    const Case cases[] = {{false, true, kControlKeyboardMouse},
                          {true, true, kControlController},
                          {false, false, kControlController}};
    for (const Case& c : cases) {
        // A new game for each case, so that neither flag carries over to the next.
        PlayerDriver driver;
        unsigned char after = 0;
        driver.script = [&](int frame) {
            if (frame != 2)
                return;
            Factory::FindObject("Menu_pause")->GetComponent<PauseGameComponent>()->paused = c.paused;
            PlayerDriver::Control()->alive = c.alive;
            ControlType = kControlController;
            KeyDownEvent key(static_cast<unsigned char>(kKeyD), kDeviceKeyboard);
            // The handler is called directly instead of through Press, so its effect can be read
            // at once, without waiting for a poll.
            PlayerDriver::Control()->OnKeyDown(key);
            after = ControlType;
            PlayerDriver::Quit();
        };
        driver.Run("Level1");
        EXPECT_EQ(after, c.expected) << "paused " << c.paused << ", alive " << c.alive;
    }
}

TEST(PlayerLevelTest, ControlAndGoToPutTheHeroAtTheCursor) {
    PlayerDriver driver;
    Vector2 expected;
    Vector2 placed;
    Vector2 cursor;
    driver.script = [&](int frame) {
        const auto player = PlayerDriver::Player();
        if (frame == 1) {
            PlayerDriver::Place({-100, PlayerDriver::kFloorY});
            // The cursor's world point differs from its view point.
            const auto camera = player->GetComponent<RenderableComponent>()->getCamera();
            // Moves the camera off the origin; with it there, a hero put at the raw view point
            // could pass as well.
            camera->getTransform().translation = Vector2(300, 40);
            PlayerDriver::Press(kControl);
            PlayerDriver::Press(kKeyG);
        }
        // Pressed at the poll of frame 2; the debug keys run after the script in that frame.
        if (frame == 3) {
            cursor = GetCursorPosition();
            expected = player->GetComponent<RenderableComponent>()->getCamera()->ViewToWorld(cursor);
            placed = player->GetComponent<TransformComponent>()->transform.get().translation;
            PlayerDriver::Release(kKeyG);
            PlayerDriver::Release(kControl);
            PlayerDriver::Quit();
        }
    };
    driver.Run("Level1");
    // Put there in frame 2, it has fallen one frame since.
    EXPECT_NEAR(placed.x, expected.x, 0.01f);
    // The height gets a wider margin than x because of that frame's fall.
    EXPECT_NEAR(placed.y, expected.y, 1.0f);
    EXPECT_NEAR(placed.x - cursor.x, 300.0f, 0.01f) << "through the camera";
}

// The first press must switch both flags on and the second both off, so they have to move
// together.
TEST(PlayerLevelTest, ControlAndPWhileIdleToggleInvulnerabilityAndTheDebugFlag) {
    PlayerDriver driver;
    std::vector<std::pair<bool, bool>> seen;
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Place({-100, PlayerDriver::kFloorY});
        if (frame == 10 || frame == 20) {
            PlayerDriver::Press(kControl);
            PlayerDriver::Press('P');
        }
        // The key is down in frames 11 and 12. A toggle in both would undo itself, and the second
        // press would then read true again instead of false.
        if (frame == 12 || frame == 22) {
            PlayerDriver::Release('P');
            PlayerDriver::Release(kControl);
            seen.emplace_back(PlayerDriver::Control()->invulnerable,
                              Application::getInstance().getDebugFlag());
        }
        if (frame == 23)
            PlayerDriver::Quit();
    };
    driver.Run("Level1");
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}));
}

TEST(PlayerLevelTest, AHeroMadeWithoutTheLevelsMapWarnsAboutIt) {
    PlayerDriver driver;
    driver.script = [](int frame) {
        if (frame == 2) {
            // The hero looks the map up by name, so renaming it is enough to make it missing for a
            // hero created now.
            Factory::FindObject("TileMap")->setName("NoMap");
            // The warning names "red_davide" because it is written before the new name is set.
            // Renaming also leaves the first hero as the one found under the old name.
            Factory::CreateArchetype("red_davide", true)->setName("second_hero");
            PlayerDriver::Quit();
        }
    };
    driver.Run("Level1");
    const std::string line =
        "WARNING PlayerControlComponent::Initialize: \"red_davide\" has no object \"TileMap\" "
        "with a TileMapComponent; going on without it.";
    EXPECT_NE(driver.log.find(line), std::string::npos);
}

} // namespace

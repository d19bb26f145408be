// Level1 played on the bundled game with keys and the mouse: over the ledge and the thorn pit to
// the first checkpoint, back into the thorns and up again at that checkpoint, a sticky arrow onto
// the cliff's top, possession and the let-go there, the second checkpoint, a death past it and up
// again there, the quake at the canopy's end and out at the right edge into "Level18". Under the
// sanitizers it runs to the first checkpoint, and on a pad to the restart there; the Release build
// of scripts/test-routes runs it all.
#include "app/Input.h"
#include "game/cinematics/Level1Cinematic.h"
#include "game/level/CheckpointComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "game/player/StickyArrowComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "platform/Gamepad.h"
#include "platform/WindowMessage.h"
#include "support/VirtualPad.h"

#include "../player/PlayerDriver.h"
#include "LevelRoutes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr std::uint64_t kKeyA = 'A';
constexpr std::uint64_t kKeyD = 'D';
constexpr std::uint64_t kKeyE = 'E';
constexpr std::uint64_t kKeyS = 'S';
constexpr std::uint64_t kSpace = 32;
// The sticky arrow's shot from the foot of the cliff (column 66). At full force it sticks in the
// face up to 66 degrees and flies on over the top beyond possession's reach at any steeper angle
// the bow allows; three turns of the wheel down (1300 of 1600) and steep, it lands a few cells
// past the edge, within reach.
constexpr float kCliffShot = 81.0f;
constexpr int kWheelTurnsDown = 3;

constexpr LevelGrid kGrid{200, 30};

bool Taken(const char* checkpoint) {
    const auto object = Factory::FindObject(checkpoint);
    return object && object->GetComponent<CheckpointComponent>()->taken;
}

bool SceneIn(const char* state) {
    const auto object = Factory::FindObject("Level1Cinematic");
    const auto scene = object ? object->GetComponent<Level1Cinematic>() : nullptr;
    return scene && scene->IsCurrentState(state);
}

} // namespace

std::vector<RouteStep> Level1Steps(Level1Seen& seen) {
    return {
        {"walk in", 300, nullptr, [](RouteRun& run) { return run.Grounded() && run.HeroIn("Idle"); }},
        {"over the thorns to the first checkpoint", 900,
         [](RouteRun& run) {
             run.Hold(kKeyD);
             // The one-cell ledge at column 24, the thorns of columns 30-32.
             JumpBefore(run, kGrid, {24, 30});
         },
         [](RouteRun& run) {
             return Taken("checkpoint_1") && CheckpointWritten() && run.HeroAt().x > kGrid.ColumnLeft(57);
         }},
        {"back into the thorns", 600,
         [](RouteRun& run) {
             run.Let(kKeyD);
             run.Hold(kKeyA);
             // Back up the ledge that ends at column 45, then off its left end.
             const float x = run.HeroAt().x;
             if (run.Grounded() && x < kGrid.ColumnLeft(46) + 90.0f && x > kGrid.ColumnLeft(46) + 40.0f)
                 run.Tap(kSpace);
         },
         [](RouteRun& run) { return run.restarts > 0; }},
        {"up again at the first checkpoint", 300,
         [&seen](RouteRun& run) {
             run.LetAll();
             if (run.frame == 2) {
                 seen.restartedAt = run.HeroAt();
                 seen.restartedInControl = PlayerDriver::Control()->hasControl;
             }
         },
         [](RouteRun& run) { return run.frame > 30 && run.Grounded() && run.HeroIn("Idle"); }},
        {"to the foot of the cliff", 600, [](RouteRun& run) { run.Hold(kKeyD); },
         [](RouteRun& run) {
             if (run.HeroAt().x < kGrid.ColumnLeft(66))
                 return false;
             run.Let(kKeyD);
             return true;
         }},
        {"a sticky arrow onto the cliff's top", 600,
         [&seen](RouteRun& run) {
             const auto control = PlayerDriver::Control();
             if (seen.aimFrom < 0) {
                 if (!run.HeroIn("Idle"))
                     return;
                 control->SetSelectedArrow("sticky_arrow");
                 HandleInputMessage(platform::MessageKind::RightButtonDown, 0);
                 seen.aimFrom = run.frame;
                 return;
             }
             // A turn of the wheel a frame while the bow draws.
             if (seen.wheelTurns < kWheelTurnsDown) {
                 HandleInputMessage(platform::MessageKind::MouseWheel,
                                    static_cast<std::uint32_t>(-platform::kWheelDelta));
                 ++seen.wheelTurns;
             }
             // The aim swings up a degree a frame to the cliff shot.
             const auto camera = PlayerDriver::Player()->GetComponent<RenderableComponent>()->getCamera();
             const float radians = seen.aimDegrees * 3.1415927f / 180.0f;
             PlayerDriver::PointAt(
                 camera->WorldToView(run.HeroAt() + Vector2(std::cos(radians), std::sin(radians)) * 300.0f));
             if (run.frame > seen.aimFrom + 30)
                 seen.aimDegrees = std::min(seen.aimDegrees + 1.0f, kCliffShot);
         },
         [&seen](RouteRun& run) {
             // Held a few frames at the shot's angle, so that the bow points there.
             if (seen.aimFrom < 0 || run.frame <= seen.aimFrom + 30 + 50 || !run.HeroIn("Aim"))
                 return false;
             HandleInputMessage(platform::MessageKind::LeftButtonDown, 0);
             return true;
         }},
        {"the arrow sticks", 300,
         [&seen](RouteRun& run) {
             if (run.inStep == 1) {
                 HandleInputMessage(platform::MessageKind::LeftButtonUp, 0);
                 seen.arrow = PlayerDriver::Control()->lastShotArrow;
             }
             if (run.inStep == 3)
                 HandleInputMessage(platform::MessageKind::RightButtonUp, 0);
         },
         [&seen](RouteRun& run) {
             const auto held = seen.arrow.lock();
             const auto sticky = held ? held->GetComponent<StickyArrowComponent>() : nullptr;
             if (!sticky || !sticky->hit || !run.HeroIn("Idle"))
                 return false;
             seen.stuckAt = sticky->landingPoint;
             run.Tap(kKeyE);
             return true;
         }},
        {"possession", 200,
         [&seen](RouteRun& run) {
             // Pressed again now and then, as a player would.
             if (run.inStep % 30 == 29)
                 run.Tap(kKeyE);
         },
         [&seen](RouteRun& run) {
             if (!run.HeroIn("Travel"))
                 return false;
             seen.travelFrom = run.frame;
             return true;
         }},
        {"let go on the cliff's top", 400,
         [&seen](RouteRun& run) {
             if (run.frame == seen.travelFrom + 20)
                 run.Tap(kKeyS);
         },
         [&seen](RouteRun& run) {
             // Standing on the top, not back at its foot.
             if (run.frame <= seen.travelFrom + 20 || !run.HeroIn("Idle") ||
                 run.HeroAt().y < kGrid.RowTop(13))
                 return false;
             seen.letGoAt = run.HeroAt();
             return true;
         }},
        {"to the second checkpoint", 600, [](RouteRun& run) { run.Hold(kKeyD); },
         // Taken after the state's first second, so it is stored.
         [](RouteRun& run) { return Taken("checkpoint_2") && run.frame > 60; }},
        // Level1 has no hazard past the second checkpoint, and the way back to the thorns
        // crosses the first one, which a touch would take again: the hero is put over the
        // thorn pit (a debug aid), where the thorns kill him as they would.
        {"a death past the second checkpoint", 300,
         [](RouteRun& run) {
             if (run.inStep == 1) {
                 run.LetAll();
                 PlayerDriver::Place(Vector2(kGrid.ColumnLeft(31) + 32.0f, kGrid.RowTop(5)));
             }
         },
         [](RouteRun& run) { return run.restarts > 1; }},
        {"up again at the second checkpoint", 300,
         [&seen](RouteRun& run) {
             if (run.frame == 2) {
                 seen.secondRestartAt = run.HeroAt();
                 seen.secondRestartInControl = PlayerDriver::Control()->hasControl;
             }
         },
         [](RouteRun& run) { return run.frame > 30 && run.Grounded() && run.HeroIn("Idle"); }},
        {"over the canopy into the quake", 1200, [](RouteRun& run) { run.Hold(kKeyD); },
         [](RouteRun&) { return SceneIn("Boundings in"); }},
        {"the quake plays out", 1200, [](RouteRun& run) { run.Let(kKeyD); },
         [](RouteRun&) { return SceneIn("Finished"); }},
        {"down to the exit", 1200,
         [](RouteRun& run) {
             if (run.gameState == "Level1")
                 run.Hold(kKeyD);
         },
         [](RouteRun& run) { return run.gameState == "Level18"; }},
    };
}

namespace {

LevelRun Level1Run(Level1Seen& seen) {
    return LevelRun("Level1", Level1Steps(seen), {"Level1"});
}

TEST(Level1RouteTest, FromTheStartToTheFirstCheckpoint) {
    Level1Seen seen;
    LevelRun run = Level1Run(seen);
    ASSERT_TRUE(run.Run("over the thorns to the first checkpoint"));
    EXPECT_GT(run.route.reached[1], 60) << "the first checkpoint, taken late enough to be kept";
    EXPECT_EQ(run.driver.restarts, 0) << "no death on the way";
    EXPECT_EQ(run.Errors(), "");
}

// The same way on a pad: its left stick walks, its A button jumps.
TEST(Level1RouteTest, OnAPadIntoTheThornsAndUpAgainAtTheFirstCheckpoint) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Plug()) << SDL_GetError();
    Level1Seen seen;
    LevelRun run = Level1Run(seen);
    run.route.pad = &pad;
    EXPECT_TRUE(run.Run("up again at the first checkpoint"));
    EXPECT_EQ(run.driver.restarts, 1) << "one death, in the thorns";
    EXPECT_NEAR(run.driver.frames.back().position.x, kGrid.ColumnLeft(55) + 32.0f, 16.0f)
        << "standing where the first checkpoint put him back";
    EXPECT_EQ(run.Errors(), "");
    pad.Unplug();
    platform::CloseGamepad();
}

TEST(FullRoute, Level1) {
    Level1Seen seen;
    LevelRun run = Level1Run(seen);
    ASSERT_TRUE(run.Run());
    // One death in the thorns before each checkpoint's restart.
    EXPECT_EQ(run.driver.restarts, 3) << "two restarts and the next state";
    // Back at the first checkpoint (column 55), then at the second (column 95), in control.
    EXPECT_NEAR(seen.restartedAt.x, kGrid.ColumnLeft(55) + 32.0f, 1.0f);
    EXPECT_TRUE(seen.restartedInControl);
    EXPECT_NEAR(seen.secondRestartAt.x, kGrid.ColumnLeft(95) + 32.0f, 1.0f);
    EXPECT_GT(seen.secondRestartAt.y, kGrid.RowTop(13));
    EXPECT_TRUE(seen.secondRestartInControl);
    // The arrow stuck in the cliff's top, and the hero was let go there.
    EXPECT_GT(seen.stuckAt.x, kGrid.ColumnLeft(70));
    EXPECT_GT(seen.stuckAt.y, kGrid.RowTop(13) - 1.0f);
    EXPECT_GT(seen.letGoAt.x, kGrid.ColumnLeft(70));
    EXPECT_EQ(run.Errors(), "");
}

} // namespace

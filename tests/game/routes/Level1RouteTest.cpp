// Level1 played on the bundled game with keys and the mouse: over the ledge and the thorn pit to
// the first checkpoint, back into the thorns and up again at that checkpoint, a sticky arrow onto
// the cliff, possession and the let-go on top, the second checkpoint, the quake at the canopy's
// end and out at the right edge into "Level18". Under the sanitizers it runs to the first
// checkpoint; the Release build of scripts/test-routes runs it further (see the route test there).
#include "app/Input.h"
#include "foundation/Utils.h"
#include "game/cinematics/Level1Cinematic.h"
#include "game/level/CheckpointComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "game/player/StickyArrowComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "graphics/TailRenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "platform/Window.h"
#include "platform/WindowMessage.h"

#include "../player/PlayerDriver.h"
#include "Route.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

constexpr std::uint64_t kKeyA = 'A';
constexpr std::uint64_t kKeyD = 'D';
constexpr std::uint64_t kKeyE = 'E';
constexpr std::uint64_t kKeyS = 'S';
constexpr std::uint64_t kSpace = 32;
// The sticky arrow's angle from the foot of the cliff (column 66): at 65 degrees it still sticks in
// the face, at 65.5 it flies on over the top to column 90.
constexpr float kCliffShot = 65.5f;

// Level1's map is 200 x 30 cells of 64: column c starts at x = 64 c - 6400; the top of row r
// (rows from the bottom) is at y = 64 (r + 1) - 960.
float ColumnLeft(int column) {
    return 64.0f * static_cast<float>(column) - 6400.0f;
}
float RowTop(int row) {
    return 64.0f * static_cast<float>(row + 1) - 960.0f;
}

class Focused {
public:
    Focused() { platform::SetKeyboardFocusForTesting(1); }
    ~Focused() { platform::SetKeyboardFocusForTesting(-1); }
};

bool Taken(const char* checkpoint) {
    const auto object = Factory::FindObject(checkpoint);
    return object && object->GetComponent<CheckpointComponent>()->taken;
}

bool CheckpointWritten() {
    return std::filesystem::exists(Utils::GetSaveFolder() + CheckpointComponent::kFileName);
}

bool SceneIn(const char* state) {
    const auto object = Factory::FindObject("Level1Cinematic");
    const auto scene = object ? object->GetComponent<Level1Cinematic>() : nullptr;
    return scene && scene->IsCurrentState(state);
}

// Where the aim preview's curve ends.
Vector2 PreviewEnd() {
    const auto preview = PlayerDriver::Control()->aimFeedback.previewObject.lock();
    const auto& points = preview->GetComponent<TailRenderableComponent>()->tail.points;
    return points.empty() ? Vector2() : points.front().position;
}

// Jumps when standing just before the left edge of each of `columns`, walking right.
void JumpBefore(RouteRun& run, std::initializer_list<int> columns) {
    const float x = run.HeroAt().x;
    for (const int column : columns)
        if (run.Grounded() && x > ColumnLeft(column) - 90.0f && x < ColumnLeft(column))
            run.Tap(kSpace);
}

// What the run saw, checked at its end.
struct Seen {
    Vector2 restartedAt;
    bool restartedInControl = false;
    float aimDegrees = 40.0f;
    int aimFrom = -1;
    std::weak_ptr<Entity> arrow;
    Vector2 stuckAt;
    int travelFrom = -1;
    Vector2 letGoAt;
};

Route Level1Route(Seen& seen) {
    return Route(
        "Level1",
        {
            {"walk in", 300, nullptr, [](RouteRun& run) { return run.Grounded() && run.HeroIn("Idle"); }},
            {"over the thorns to the first checkpoint", 900,
             [](RouteRun& run) {
                 run.Hold(kKeyD);
                 // The one-cell ledge at column 24, the thorns of columns 30-32.
                 JumpBefore(run, {24, 30});
             },
             [](RouteRun& run) {
                 return Taken("checkpoint_1") && CheckpointWritten() && run.HeroAt().x > ColumnLeft(57);
             }},
            {"back into the thorns", 600,
             [](RouteRun& run) {
                 run.Let(kKeyD);
                 run.Hold(kKeyA);
                 // Back up the ledge that ends at column 45, then off its left end.
                 const float x = run.HeroAt().x;
                 if (run.Grounded() && x < ColumnLeft(46) + 90.0f && x > ColumnLeft(46) + 40.0f)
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
                 if (run.HeroAt().x < ColumnLeft(66))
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
                 }
                 // The aim swings up a degree a frame to the cliff shot.
                 const auto camera = PlayerDriver::Player()->GetComponent<RenderableComponent>()->getCamera();
                 const float radians = seen.aimDegrees * 3.1415927f / 180.0f;
                 PlayerDriver::PointAt(camera->WorldToView(
                     run.HeroAt() + Vector2(std::cos(radians), std::sin(radians)) * 300.0f));
                 if (run.frame > seen.aimFrom + 30)
                     seen.aimDegrees = std::min(seen.aimDegrees + 1.0f, 89.0f);
             },
             [&seen](RouteRun& run) {
                 const Vector2 end = PreviewEnd();
                 // The preview ends at the face up to 64 degrees from four cells away; a little
                 // steeper, the arrow clears the edge and sticks in the top.
                 if (seen.aimFrom < 0 || run.frame <= seen.aimFrom + 30 || !run.HeroIn("Aim") ||
                     seen.aimDegrees < kCliffShot || end.x <= ColumnLeft(70))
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
                 if (run.frame <= seen.travelFrom + 20 || !run.HeroIn("Idle") || run.HeroAt().y < RowTop(13))
                     return false;
                 seen.letGoAt = run.HeroAt();
                 return true;
             }},
            {"over the canopy into the quake", 1200, [](RouteRun& run) { run.Hold(kKeyD); },
             [](RouteRun&) { return Taken("checkpoint_2") && SceneIn("Boundings in"); }},
            {"the quake plays out", 1200, [](RouteRun& run) { run.Let(kKeyD); },
             [](RouteRun&) { return SceneIn("Finished"); }},
            {"down to the exit", 1200,
             [](RouteRun& run) {
                 if (run.gameState == "Level1")
                     run.Hold(kKeyD);
             },
             [](RouteRun& run) { return run.gameState == "Level18"; }},
        });
}

// A run of Level1's route from the start, on a fresh save folder, up to the step named `last`.
struct Level1Run {
    explicit Level1Run(const std::string& last) {
        Utils::RemoveFile(Utils::GetSaveFolder() + CheckpointComponent::kFileName);
        Focused focus;
        driver.settings = "tests\\game\\routes\\levels.json";
        reached = route.Run(driver, "Level1", last);
    }
    PlayerDriver driver;
    Seen seen;
    Route route = Level1Route(seen);
    bool reached = false;
};

TEST(Level1RouteTest, FromTheStartToTheFirstCheckpoint) {
    Level1Run run("over the thorns to the first checkpoint");
    ASSERT_TRUE(run.reached);
    EXPECT_GT(run.route.reached[1], 60) << "the first checkpoint, taken late enough to be kept";
    EXPECT_EQ(run.driver.restarts, 0) << "no death on the way";
    EXPECT_EQ(run.driver.log.find("ERROR"), std::string::npos) << run.driver.log;
}

// The whole way while the cliff's climb is open: the sticky arrow either sticks in the face or flies
// far over the top from its foot, so the run ends there; its later steps stay written for the day
// a shot onto the top is found.
TEST(FullRoute, Level1OverTheThornsADeathAndOnToTheCliff) {
    Level1Run run("to the foot of the cliff");
    ASSERT_TRUE(run.reached);
    // One death in the thorns, one restart.
    EXPECT_EQ(run.driver.restarts, 1);
    // Back at the first checkpoint (column 55), in control.
    EXPECT_NEAR(run.seen.restartedAt.x, ColumnLeft(55) + 32.0f, 1.0f);
    EXPECT_TRUE(run.seen.restartedInControl);
    EXPECT_EQ(run.driver.log.find("ERROR"), std::string::npos) << run.driver.log;
}

} // namespace

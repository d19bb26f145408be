// Level4 played on the bundled game with keys: in through the gate, over the kerb at the forest's
// end to the first city checkpoint, then down onto the platform across the pit and a hop up onto
// its far bank, by the lift up the sniper's wall. Under the sanitizers it runs to the first
// checkpoint; the Release build of scripts/test-routes runs it further (see the route test there).
#include "foundation/Parser.h"
#include "foundation/Utils.h"
#include "game/level/CheckpointComponent.h"
#include "game/level/NextLevelLoader.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "platform/Window.h"

#include "../player/PlayerDriver.h"
#include "LevelRoutes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

constexpr std::uint64_t kKeyD = 'D';
constexpr std::uint64_t kSpace = 32;

constexpr LevelGrid kGrid{240, 36};

float ColumnLeft(int column) {
    return kGrid.ColumnLeft(column);
}
// The floor's top (row 4) and the sniper's wall's top (row 10).
constexpr float kFloorTop = -896.0f;
constexpr float kWallTop = -512.0f;
// The hero's centre when he stands on the floor.
constexpr float kOnFloor = kFloorTop + 57.6f;

// The level's checkpoints share the name "checkpoint" (it keeps their sound): found by column.
std::shared_ptr<CheckpointComponent> CheckpointAt(int column) {
    for (const std::shared_ptr<Entity>& object : Factory::FindObjects("checkpoint")) {
        const float x = object->GetComponent<TransformComponent>()->transform.get().translation.x;
        if (std::fabs(x - (ColumnLeft(column) + 32.0f)) < 1.0f)
            return object->GetComponent<CheckpointComponent>();
    }
    return nullptr;
}

bool Taken(int column) {
    const auto checkpoint = CheckpointAt(column);
    return checkpoint && checkpoint->taken;
}

// The platform whose path runs between the two points' x at about their height: where it is now.
Vector2 PlatformBetween(float left, float right, float y) {
    for (const std::shared_ptr<Entity>& object : Factory::FindObjects("moving_platform")) {
        const Vector2 at = object->GetComponent<TransformComponent>()->transform.get().translation;
        if (at.x >= left - 1.0f && at.x <= right + 1.0f && std::fabs(at.y - y) < 700.0f)
            return at;
    }
    return Vector2(1e9f, 1e9f);
}

// The pit's platform: columns 44-50, below the banks; the lift: column 57.5, rows 4-10.
Vector2 PitPlatform() {
    return PlatformBetween(ColumnLeft(44) + 32.0f, ColumnLeft(50) + 32.0f, kFloorTop - 16.0f);
}
Vector2 WallLift() {
    return PlatformBetween(ColumnLeft(58) - 1.0f, ColumnLeft(58) + 1.0f, kFloorTop);
}

// Jumps when standing just before the left edge of each of `columns`, walking right.
void JumpBefore(RouteRun& run, const std::vector<int>& columns) {
    ::JumpBefore(run, kGrid, columns);
}

Route Level4Route() {
    return Route(
        "Level4",
        {
            {"walk in", 300, nullptr, [](RouteRun& run) { return run.Grounded() && run.HeroIn("Idle"); }},
            {"over the kerb to the first checkpoint", 900,
             [](RouteRun& run) {
                 run.Hold(kKeyD);
                 // The kerb of columns 22-29, one cell high.
                 JumpBefore(run, {22});
             },
             [](RouteRun& run) {
                 return Taken(40) && CheckpointWritten() && run.HeroAt().x > ColumnLeft(40);
             }},
            {"wait for the pit's platform", 900,
             [](RouteRun& run) {
                 // Up to the pit's edge (column 42), then still.
                 if (run.HeroAt().x < ColumnLeft(42) - 40.0f)
                     run.Hold(kKeyD);
                 else
                     run.Let(kKeyD);
             },
             [](RouteRun& run) {
                 return run.HeroAt().x >= ColumnLeft(42) - 40.0f && run.Grounded() &&
                        PitPlatform().x < ColumnLeft(44) + 40.0f;
             }},
            {"onto the platform", 300,
             [](RouteRun& run) {
                 // Off the bank's edge onto it, below.
                 if (run.HeroAt().x < PitPlatform().x)
                     run.Hold(kKeyD);
                 else
                     run.Let(kKeyD);
             },
             [](RouteRun& run) { return run.Grounded() && run.HeroAt().y < kOnFloor - 24.0f; }},
            {"across the pit", 600, [](RouteRun& run) { run.Let(kKeyD); },
             [](RouteRun&) { return PitPlatform().x > ColumnLeft(50) + 16.0f; }},
            {"up onto the far bank", 300,
             [](RouteRun& run) {
                 // A short hop: the lift's way down must stay clear of him.
                 if (run.HeroAt().x < ColumnLeft(52) + 8.0f)
                     run.Hold(kKeyD);
                 else
                     run.Let(kKeyD);
                 if (run.Grounded() && run.HeroAt().y < kOnFloor - 24.0f)
                     run.Tap(kSpace);
             },
             [](RouteRun& run) {
                 return run.Grounded() && run.HeroAt().x > ColumnLeft(52) && run.HeroAt().y > kOnFloor - 8.0f;
             }},
            {"to the lift's side", 300,
             [](RouteRun& run) {
                 if (run.HeroAt().x < ColumnLeft(53))
                     run.Hold(kKeyD);
                 else
                     run.Let(kKeyD);
             },
             [](RouteRun& run) {
                 return run.HeroAt().x >= ColumnLeft(53) && run.HeroAt().x < ColumnLeft(57) - 20.0f &&
                        run.HeroIn("Idle");
             }},
            {"onto the lift", 900,
             [](RouteRun& run) {
                 // A hop once it is low; it goes on down or comes up under him.
                 if (WallLift().y < kFloorTop + 96.0f && run.Grounded() && run.HeroAt().x < ColumnLeft(57)) {
                     run.Hold(kKeyD);
                     run.Tap(kSpace);
                 }
                 if (run.HeroAt().x >= ColumnLeft(58) - 16.0f)
                     run.Let(kKeyD);
             },
             [](RouteRun& run) {
                 return run.Grounded() && std::fabs(run.HeroAt().x - ColumnLeft(58)) < 56.0f &&
                        run.HeroAt().y > kOnFloor + 24.0f;
             }},
            {"up to the sniper's wall", 600, [](RouteRun& run) { run.Let(kKeyD); },
             [](RouteRun& run) { return run.Grounded() && run.HeroAt().y > kWallTop + 40.0f; }},
        });
}

} // namespace

std::vector<RouteStep> Level4Steps() {
    return Level4Route().Steps();
}

namespace {

// With the progress file Level3's end leaves.
LevelRun Level4Run() {
    return LevelRun("Level4", Level4Steps(), {"Level4", true});
}

TEST(Level4RouteTest, FromTheGateToTheFirstCheckpoint) {
    LevelRun run = Level4Run();
    ASSERT_TRUE(run.Run("over the kerb to the first checkpoint"));
    EXPECT_EQ(run.driver.restarts, 0) << "no death on the way";
    EXPECT_EQ(run.Errors(), "");
}

// The whole way as far as it is found: the platform across the pit and the hop up onto its far bank.
// The lift's steps are written, but the sniper on the wall shoots the hero while he waits for it:
// the route ends where shooting the sniper down from the bank is still to be found.
TEST(FullRoute, Level4) {
    LevelRun run = Level4Run();
    ASSERT_TRUE(run.Run("up onto the far bank"));
    EXPECT_EQ(run.driver.restarts, 0) << "no death on the way";
    EXPECT_EQ(run.Errors(), "");
}

} // namespace

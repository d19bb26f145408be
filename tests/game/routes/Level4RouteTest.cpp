// Level4 played on the bundled game with keys and the mouse: in through the gate, over the kerb at
// the forest's end to the first city checkpoint, an explosive arrow from there onto the sniper on
// its wall, the platform across the pit and the lift up the wall, down past the look-out, under the
// crawler block behind a crawler, the glass barrier broken, the mana arrow from the city tree, an
// explosive arrow into the second drone, the second checkpoint, a mana arrow that starts the
// second pit's platform, the city switch held while an explosive arrow goes through its door into
// the patroler behind it, the third checkpoint, and out at the right edge into "Level5". Under the
// sanitizers it runs to the first checkpoint; the Release build of scripts/test-routes runs it
// through.
#include "app/Input.h"
#include "foundation/Parser.h"
#include "foundation/Utils.h"
#include "game/enemies/DroneBehaviorComponent.h"
#include "game/enemies/PatrolerBehaviorComponent.h"
#include "game/level/CheckpointComponent.h"
#include "game/level/DoorComponent.h"
#include "game/level/ExplosionDestructibleComponent.h"
#include "game/level/MovingPlatformComponent.h"
#include "game/level/NextLevelLoader.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "graphics/TailRenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "platform/Random.h"
#include "platform/Window.h"
#include "platform/WindowMessage.h"

#include "../player/PlayerDriver.h"
#include "LevelRoutes.h"
#include "RouteBow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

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

constexpr std::uint64_t kKeyA = 'A';

// Scene ids of the objects the route waits on.
constexpr std::int32_t kSniper = 33;
constexpr std::int32_t kGlassBarrier = 50;
constexpr std::int32_t kSecondDrone = 61;
constexpr std::int32_t kCityPitPlatform = 63;
constexpr std::int32_t kCityDoor = 65;
constexpr std::int32_t kThirdPatroler = 67;

bool PatrolerDown(std::int32_t id) {
    const auto patroler = ComponentById<PatrolerBehaviorComponent>(id);
    return !patroler || patroler->IsDeadOrDying();
}

bool DroneDown(std::int32_t id) {
    const auto drone = ComponentById<DroneBehaviorComponent>(id);
    return !drone || drone->IsDyingOrDead();
}

bool Unlocked(const char* item) {
    const auto& locked = PlayerDriver::Control()->lockedItems;
    const auto entry = locked.find(item);
    return entry != locked.end() && !entry->second;
}

// Walks right while the hero is left of `x`, and stands still from there.
void WalkRightWhileShort(RouteRun& run, float x) {
    if (run.HeroAt().x < x)
        run.Hold(kKeyD);
    else
        run.Let(kKeyD);
}

// Walks towards `x` and stops within 8 units of it; true once there, standing.
bool WalkTo(RouteRun& run, float x) {
    const float at = run.HeroAt().x;
    if (at < x - 8.0f) {
        run.Let(kKeyA);
        run.Hold(kKeyD);
        return false;
    }
    if (at > x + 8.0f) {
        run.Let(kKeyD);
        run.Hold(kKeyA);
        return false;
    }
    run.Let(kKeyA);
    run.Let(kKeyD);
    return run.HeroIn("Idle");
}

bool PlatformIn(std::int32_t id, const char* state) {
    const auto platform = ComponentById<MovingPlatformComponent>(id);
    return platform && platform->IsCurrentState(state);
}

bool DoorOpen(std::int32_t id) {
    const auto door = ComponentById<DoorComponent>(id);
    return door && !door->isClosed() && !door->isClosing();
}

// Every crawler on the walkway is between the two x, and there is one.
bool CrawlersAhead(float from, float to) {
    const auto crawlers = Factory::FindObjects("wall_enemy");
    for (const auto& crawler : crawlers) {
        const float x = crawler->GetComponent<TransformComponent>()->transform.get().translation.x;
        if (x < from || x > to)
            return false;
    }
    return !crawlers.empty();
}

} // namespace

std::vector<RouteStep> Level4Steps() {
    const auto bow = std::make_shared<Bow>();
    // A lob flies for up to a second: no second arrow while the first is on its way.
    bow->reaimAfter = 60;
    std::vector<RouteStep> steps = {
        {"walk in", 300, nullptr, [](RouteRun& run) { return run.Grounded() && run.HeroIn("Idle"); }},
        {"over the kerb to the first checkpoint", 900,
         [](RouteRun& run) {
             run.Hold(kKeyD);
             // The kerb of columns 22-29, one cell high.
             JumpBefore(run, {22});
         },
         [](RouteRun& run) { return Taken(40) && CheckpointWritten() && run.HeroAt().x > ColumnLeft(40); }},
        // From the checkpoint the sniper, far off on its wall, does not see him: a lob reaches it
        // there, where from the wall's foot its edge is in the way while the sniper shoots.
        {"to the pit's edge", 300, nullptr, [](RouteRun& run) { return WalkTo(run, ColumnLeft(41)); }},
        {"an explosive arrow onto the sniper from afar", 900,
         [bow](RouteRun& run) { bow->ShootAt(run, PlaceOf(kSniper), 60.0f, "explosive_arrow", 9, 0.0f); },
         [bow](RouteRun& run) { return bow->Over(PatrolerDown(kSniper) && run.HeroIn("Idle")); }},
        {"wait for the pit's platform", 900,
         [](RouteRun& run) {
             // Up to the pit's edge (column 42), then still.
             WalkRightWhileShort(run, ColumnLeft(42) - 40.0f);
         },
         [](RouteRun& run) {
             return run.HeroAt().x >= ColumnLeft(42) - 40.0f && run.Grounded() &&
                    PitPlatform().x < ColumnLeft(44) + 40.0f;
         }},
        {"onto the platform", 300,
         [](RouteRun& run) {
             // Off the bank's edge onto it, below.
             WalkRightWhileShort(run, PitPlatform().x);
         },
         [](RouteRun& run) { return run.Grounded() && run.HeroAt().y < kOnFloor - 24.0f; }},
        {"across the pit", 600, [](RouteRun& run) { run.Let(kKeyD); },
         [](RouteRun&) { return PitPlatform().x > ColumnLeft(50) + 16.0f; }},
        {"up onto the far bank", 300,
         [](RouteRun& run) {
             // A short hop: the lift's way down must stay clear of him.
             WalkRightWhileShort(run, ColumnLeft(52) + 8.0f);
             if (run.Grounded() && run.HeroAt().y < kOnFloor - 24.0f)
                 run.Tap(kSpace);
         },
         [](RouteRun& run) {
             return run.Grounded() && run.HeroAt().x > ColumnLeft(52) && run.HeroAt().y > kOnFloor - 8.0f;
         }},
        {"to the lift's side", 300, nullptr,
         [](RouteRun& run) { return WalkTo(run, ColumnLeft(53) + 32.0f); }},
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
        {"off the wall past the look-out", 1500, [](RouteRun& run) { run.Hold(kKeyD); },
         [](RouteRun& run) { return run.Grounded() && run.HeroAt().x > ColumnLeft(74); }},
        {"to the crawler block's edge", 600, nullptr,
         [](RouteRun& run) { return WalkTo(run, ColumnLeft(81)); }},
        // The crawlers fall from the spawner at column 85 one at a time and roll to the destroyer
        // at 105, slower than he walks: he goes once the last one is so far on that he reaches the
        // destroyer after it, and is past the spawner before the next falls.
        {"under the crawler block", 1200,
         [](RouteRun& run) {
             if (run.HeroAt().x > ColumnLeft(82) || CrawlersAhead(ColumnLeft(95), ColumnLeft(98)))
                 run.Hold(kKeyD);
         },
         [](RouteRun& run) { return run.Grounded() && run.HeroAt().x > ColumnLeft(107); }},
        {"before the glass barrier", 300, nullptr,
         [](RouteRun& run) { return WalkTo(run, ColumnLeft(110)); }},
        {"the glass barrier broken", 900,
         [bow](RouteRun& run) { bow->ShootAt(run, PlaceOf(kGlassBarrier), 60.0f, "explosive_arrow"); },
         [bow](RouteRun&) {
             const auto glass = ComponentById<ExplosionDestructibleComponent>(kGlassBarrier);
             return bow->Over(!glass || glass->destroyed);
         }},
        {"the mana arrow from the tree", 1200,
         [](RouteRun& run) { WalkRightWhileShort(run, ColumnLeft(129) + 32.0f); },
         [](RouteRun&) { return Unlocked("mana_arrow"); }},
        {"within bowshot of the second drone", 600, nullptr,
         [](RouteRun& run) { return WalkTo(run, ColumnLeft(134)); }},
        {"an explosive arrow into the second drone", 900,
         [bow](RouteRun& run) { bow->ShootAt(run, PlaceOf(kSecondDrone), 24.0f, "explosive_arrow"); },
         [bow](RouteRun& run) { return bow->Over(DroneDown(kSecondDrone) && run.HeroIn("Idle")); }},
        {"to the second checkpoint", 900, [](RouteRun& run) { run.Hold(kKeyD); },
         [](RouteRun& run) { return Taken(150) && run.HeroAt().x > ColumnLeft(150); }},
        {"to the second pit's edge", 600, nullptr,
         [](RouteRun& run) { return WalkTo(run, ColumnLeft(152)); }},
        // Still until a mana blast: the blast starts it, and he steps off the bank onto it.
        {"a mana arrow into the second pit's platform", 900,
         [bow](RouteRun& run) {
             bow->ShootAt(run, PlaceOf(kCityPitPlatform), 40.0f, "mana_arrow", 9, -60.0f);
         },
         [bow](RouteRun&) { return bow->Over(PlatformIn(kCityPitPlatform, "Cycle")); }},
        {"onto the second pit's platform", 300,
         [](RouteRun& run) { WalkRightWhileShort(run, PlaceOf(kCityPitPlatform).x); },
         [](RouteRun& run) { return run.Grounded() && run.HeroAt().y < kOnFloor - 24.0f; }},
        {"across the second pit", 900,
         [](RouteRun& run) {
             // Kept to the platform's middle while it carries him.
             const float middle = PlaceOf(kCityPitPlatform).x;
             WalkRightWhileShort(run, middle - 16.0f);
         },
         [](RouteRun&) { return PlaceOf(kCityPitPlatform).x > ColumnLeft(162) - 8.0f; }},
        {"a jump up onto its far bank", 300,
         [](RouteRun& run) {
             run.Hold(kKeyD);
             if (run.Grounded() && run.HeroAt().y < kOnFloor - 24.0f &&
                 run.HeroAt().x > PlaceOf(kCityPitPlatform).x + 48.0f)
                 run.Tap(kSpace);
         },
         // He may land on the switch, whose show then holds him.
         [](RouteRun& run) {
             if (run.HeroAt().x <= ColumnLeft(165) || run.HeroAt().y <= kOnFloor - 8.0f)
                 return false;
             run.Let(kKeyD);
             return true;
         }},
        // Standing on the switch holds the door open: the patroler behind it is shot through it.
        {"onto the city switch", 600, nullptr,
         [](RouteRun& run) { return WalkTo(run, ColumnLeft(168) + 32.0f) && DoorOpen(kCityDoor); }},
        {"an explosive arrow through the door into the patroler", 900,
         [bow](RouteRun& run) { bow->ShootAt(run, PlaceOf(kThirdPatroler), 40.0f, "explosive_arrow"); },
         [bow](RouteRun& run) { return bow->Over(PatrolerDown(kThirdPatroler) && run.HeroIn("Idle")); }},
        {"through the door to the third checkpoint", 900, [](RouteRun& run) { run.Hold(kKeyD); },
         [](RouteRun& run) { return Taken(190) && run.HeroAt().x > ColumnLeft(190); }},
        // Up onto the collectible's lift, which waits a hop above the floor at columns 194-197,
        // off it, and over the step at 211.
        {"over the lift and the step out at the right edge", 1200,
         [](RouteRun& run) {
             if (run.gameState != "Level4")
                 return;
             run.Hold(kKeyD);
             JumpBefore(run, {194, 211});
         },
         [](RouteRun& run) { return run.gameState == "Level5"; }},
    };
    return steps;
}

namespace {

// With the progress file Level3's end leaves.
LevelRun Level4Run() {
    return LevelRun("Level4", Level4Steps(), {"Level4", true, {kLevel4Seed}});
}

TEST(Level4RouteTest, FromTheGateToTheFirstCheckpoint) {
    LevelRun run = Level4Run();
    ASSERT_TRUE(run.Run("over the kerb to the first checkpoint"));
    EXPECT_EQ(run.driver.restarts, 0) << "no death on the way";
    EXPECT_EQ(run.Errors(), "");
}

TEST(FullRoute, Level4) {
    LevelRun run = Level4Run();
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(run.driver.restarts, 1) << "no death on the way, one restart: the next level's start";
    EXPECT_EQ(run.Errors(), "");
}

} // namespace

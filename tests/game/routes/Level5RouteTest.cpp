// Level5 played on the bundled game with keys: in through the gate, over the first acid pool on
// its chain of two platforms to the first checkpoint on the island, over the second pool, up onto
// the bridge over the shield-bearers' hall and down to the second checkpoint, under the crawler
// shaft between two drops, through the two city doors each opened by its switch, past the third
// checkpoint and out at the right edge into "Level6". Under the sanitizers it runs to the first
// checkpoint; the Release build of scripts/test-routes runs it to the end.
#include "game/level/CheckpointComponent.h"
#include "game/level/DoorComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"

#include "../player/PlayerDriver.h"
#include "LevelRoutes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr std::uint64_t kKeyA = 'A';
constexpr std::uint64_t kKeyD = 'D';
constexpr std::uint64_t kSpace = 32;

constexpr LevelGrid kGrid{260, 40};

// The city checkpoints are all named "checkpoint": the one standing in the column.
bool TakenAt(int column) {
    for (const auto& object : Factory::FindObjects("checkpoint")) {
        const float x = object->GetComponent<TransformComponent>()->transform.get().translation.x;
        if (x > kGrid.ColumnLeft(column) && x < kGrid.ColumnLeft(column + 1))
            return object->GetComponent<CheckpointComponent>()->taken;
    }
    return false;
}

bool DoorOpen(const char* name) {
    const auto door = Factory::FindObject(name);
    return door && door->GetComponent<DoorComponent>()->getOpenness() > 0.99f;
}

struct Span {
    float left, right;
};

// The platforms' tops as they stand this frame, left to right.
std::vector<Span> Platforms() {
    std::vector<Span> spans;
    for (const auto& platform : Factory::FindObjects("moving_platform")) {
        const Transform& box = platform->GetComponent<TransformComponent>()->transform.get();
        spans.push_back({box.translation.x - box.scale.x * 0.5f, box.translation.x + box.scale.x * 0.5f});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    return spans;
}

// Crosses the pool over columns first..last on its platforms: the hero waits at the front of what
// it stands on (the bank, then each platform) and walks on once the next support touches it.
void RidePool(RouteRun& run, int first, int last) {
    const float x = run.HeroAt().x;
    const Span leftBank{kGrid.ColumnLeft(first) - 640.0f, kGrid.ColumnLeft(first)};
    const Span rightBank{kGrid.ColumnLeft(last + 1), kGrid.ColumnLeft(last + 1) + 640.0f};
    std::vector<Span> supports{leftBank};
    for (const Span& span : Platforms())
        if (span.right > leftBank.right - 8.0f && span.left < rightBank.left + 8.0f)
            supports.push_back(span);
    supports.push_back(rightBank);
    std::size_t on = 0;
    while (on + 1 < supports.size() && x >= supports[on].right)
        ++on;
    const bool touching = on + 1 < supports.size() && supports[on + 1].left <= supports[on].right + 8.0f;
    const float front = supports[on].right - 28.0f;
    if (on + 1 == supports.size() || touching || x < front - 24.0f) {
        run.Let(kKeyA);
        run.Hold(kKeyD);
    } else if (x > front + 24.0f) {
        run.Let(kKeyD);
        run.Hold(kKeyA);
    } else {
        run.LetAll();
    }
}

bool OnBankPast(RouteRun& run, int column) {
    return run.Grounded() && run.HeroAt().x > kGrid.ColumnLeft(column) + 64.0f;
}

struct Crawlers {
    bool seen = false;
    bool gone = false;
};

} // namespace

std::vector<RouteStep> Level5Steps() {
    const auto crawlers = std::make_shared<Crawlers>();
    return {
        {"walk in", 300, nullptr, [](RouteRun& run) { return run.Grounded() && run.HeroIn("Idle"); }},
        {"over the first pool", 1200, [](RouteRun& run) { RidePool(run, 14, 33); },
         [](RouteRun& run) { return OnBankPast(run, 34); }},
        {"to the first checkpoint", 300, [](RouteRun& run) { run.Hold(kKeyD); },
         [](RouteRun& run) {
             return CheckpointWritten() && TakenAt(40) && run.HeroAt().x > kGrid.ColumnLeft(42);
         }},
        {"over the second pool", 1200, [](RouteRun& run) { RidePool(run, 47, 74); },
         [](RouteRun& run) { return OnBankPast(run, 75); }},
        {"up onto the bridge and down to the second checkpoint", 900,
         [](RouteRun& run) {
             run.Hold(kKeyD);
             // The step, the bridge and its opening over the hall; off its end it drops onto the block.
             JumpBefore(run, kGrid, {80, 83, 104});
         },
         [](RouteRun& run) { return TakenAt(130) && run.Grounded() && run.HeroAt().y > kGrid.RowTop(9); }},
        {"to the shaft's mouth", 300, [](RouteRun& run) { run.Hold(kKeyD); },
         [](RouteRun& run) {
             if (run.HeroAt().x < kGrid.ColumnLeft(142))
                 return false;
             run.LetAll();
             return true;
         }},
        {"under the shaft between two crawlers", 900,
         [crawlers](RouteRun& run) {
             // Goes once a crawler has gone into the destroyer: the next drops five seconds
             // later, long after the hero has passed its landing place.
             const bool crawler = !Factory::FindObjects("wall_enemy").empty();
             crawlers->seen = crawlers->seen || crawler;
             crawlers->gone = crawlers->gone || (crawlers->seen && !crawler);
             if (crawlers->gone)
                 run.Hold(kKeyD);
         },
         [](RouteRun& run) { return run.HeroAt().x > kGrid.ColumnLeft(157); }},
        // Each switch's show takes the hero's control while the camera goes to its door and back.
        {"onto the first switch", 600, [](RouteRun& run) { run.Hold(kKeyD); },
         [](RouteRun&) { return DoorOpen("city_door_1"); }},
        {"through the first door onto the second switch", 900, [](RouteRun& run) { run.Hold(kKeyD); },
         [](RouteRun& run) { return DoorOpen("city_door_2") && run.HeroAt().x > kGrid.ColumnLeft(177); }},
        {"through the second door to the third checkpoint", 600, [](RouteRun& run) { run.Hold(kKeyD); },
         [](RouteRun&) { return TakenAt(215); }},
        {"out at the right edge", 900,
         [](RouteRun& run) {
             if (run.gameState == "Level5")
                 run.Hold(kKeyD);
         },
         [](RouteRun& run) { return run.gameState == "Level6"; }},
    };
}

namespace {

LevelRun Level5Run() {
    return LevelRun("Level5", Level5Steps(), {"Level5"});
}

// The one ERROR line a fresh save folder gives: out of Level1 the loader reads "game_data" from the
// save folder at every level start.
const std::vector<std::string> kNoProgressYet{"game_data"};

TEST(Level5RouteTest, FromTheStartOverTheFirstPoolToTheFirstCheckpoint) {
    LevelRun run = Level5Run();
    ASSERT_TRUE(run.Run("to the first checkpoint"));
    EXPECT_EQ(run.driver.restarts, 0) << "no fall into the acid on the way";
    EXPECT_EQ(run.Errors(kNoProgressYet), "");
}

TEST(FullRoute, Level5) {
    LevelRun run = Level5Run();
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(run.driver.restarts, 1) << "no death on the way: only the next level's start";
    EXPECT_EQ(run.Errors(kNoProgressYet), "");
}

} // namespace

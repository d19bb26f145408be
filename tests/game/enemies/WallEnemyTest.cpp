// Wall crawlers on the tile map in the real game (the crawler fixture level, clock at 1/60 s, the
// real collision pass): round a block in open air (outside corners), round the inside of a
// chamber (inside corners), onto a rail, through a deadly cell and over both on the floor.
#include "game/enemies/WallEnemyComponent.h"

#include "game/player/PlayerControlComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"

#include "WallEnemyLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using W = WallEnemyComponent;

struct CrawlCase {
    const char* what;
    // The crawler's place among the scene's crawlers.
    int index;
    int rollSign;
    // Outside corners (wraps) rather than inside ones (turns, which need no time in the state).
    bool wraps;
    std::vector<Turn> turns;
};

// The dust children's offsets by emitter index, in the crawler's units.
const Vector2 kDustOffsets[W::kDustCount] = {{0.2f, -0.35f}, {0.2f, 0.35f}, {-0.2f, -0.35f}, {-0.2f, 0.35f},
                                             {-0.35f, 0.2f}, {0.35f, 0.2f}, {-0.35f, -0.2f}, {0.35f, -0.2f}};

// Cells are 64 units; a corner is met within a frame's step (3 units at 180 units a second).
constexpr float kStep = 3.5f;

TEST(WallEnemyTest, CrawlsRoundABlockAndAChamberTurningAtCornersWithTheirDust) {
    // The block fills cell (5, 5): x -704 to -640, y -128 to -64. A crawler on it is centred 32
    // units off a face, and wraps round an edge once its centre is 0.45 cells past it. A sample
    // is taken after the new state's first step.
    // The chamber's inside spans x -320 to -128, y -128 to 0.
    const std::vector<CrawlCase> cases = {
        {"round the block, from its top rightwards (bottom, right: clockwise)",
         0,
         -1,
         true,
         {{"MoveRight", W::kBelow, -672.0f, -32.0f, 2},
          // The top is shorter than 0.4 s of crawl: the first wrap waits, 24 steps of 3 on.
          {"MoveDown", W::kLeft, -600.0f, -32.0f, 4},
          {"MoveLeft", W::kAbove, -600.0f, -128.0f - 0.45f * 64.0f, 1},
          {"MoveUp", W::kRight, -704.0f - 0.45f * 64.0f, -128.0f - 0.45f * 64.0f, 7},
          {"MoveRight", W::kBelow, -704.0f - 0.45f * 64.0f, -64.0f + 0.45f * 64.0f, 2}}},
        {"round the chamber's inside, from its floor leftwards (counter-clockwise)",
         2,
         1,
         false,
         {{"MoveLeft", W::kBelow, -224.0f, -96.0f, 0},
          {"MoveUp", W::kLeft, -288.0f, -96.0f, 6},
          {"MoveRight", W::kAbove, -288.0f, -32.0f, 3},
          {"MoveDown", W::kRight, -160.0f, -32.0f, 5},
          {"MoveLeft", W::kBelow, -160.0f, -96.0f, 0}}},
    };

    PlayerDriver driver;
    std::vector<std::vector<CrawlerSample>> samples(6);
    std::vector<float> outSpin(6);
    driver.script = [&](int frame) {
        const auto crawlers = Factory::FindObjects("wall_enemy");
        for (std::size_t i = 0; i < crawlers.size() && i < samples.size(); ++i) {
            samples[i].push_back(SampleOf(crawlers[i], frame));
            const auto outPart =
                crawlers[i]->GetComponent<ObjectHierarchyComponent>()->FindChild("wall_enemy_out_part");
            outSpin[i] = outPart->GetComponent<RenderableComponent>()->getOffsetTransform().orientation;
        }
        if (frame == 160)
            PlayerDriver::Quit();
    };
    driver.Run(kCrawlLevel);
    ASSERT_EQ(samples[0].size(), 161u);

    for (const CrawlCase& test : cases) {
        SCOPED_TRACE(test.what);
        const std::vector<CrawlerSample> changes = StateChanges(samples[test.index]);
        ASSERT_GE(changes.size(), test.turns.size() + 1);
        for (std::size_t i = 0; i < test.turns.size(); ++i) {
            const Turn& want = test.turns[i];
            const CrawlerSample& got = changes[i + 1];
            SCOPED_TRACE(std::string(want.state) + " at frame " + std::to_string(got.frame));
            // One coordinate is the corner's, the other where it was met; and the dust it raises.
            ExpectTurn(got, want, kStep);
            EXPECT_EQ(got.dust, want.dust);
            EXPECT_NEAR(got.dustOffset.x, kDustOffsets[want.dust].x, 1e-5f);
            EXPECT_NEAR(got.dustOffset.y, kDustOffsets[want.dust].y, 1e-5f);
            // No state is left for a wrap before it has lasted 0.4 s.
            if (i > 0 && test.wraps) {
                EXPECT_GE(got.frame - changes[i].frame, 24);
            }
        }
        // Both parts spin with the roll sign, a full turn a second.
        const CrawlerSample& last = samples[test.index].back();
        EXPECT_NEAR(last.spin, test.rollSign * 360.0f * 159.0f / 60.0f, 1.0f);
        EXPECT_NEAR(outSpin[test.index], last.spin, 1e-3f);
    }

    {
        SCOPED_TRACE("past the block's end at once: the wrap waits for the state's 0.4 s");
        const std::vector<CrawlerSample> changes = StateChanges(samples[1]);
        ASSERT_GE(changes.size(), 3u);
        EXPECT_EQ(changes[1].state, "MoveRight");
        EXPECT_EQ(changes[2].state, "MoveDown");
        // The surface ended after three frames; the wrap comes with the 25th update in the state.
        EXPECT_NEAR(changes[2].frame - changes[1].frame, 25, 1);
        EXPECT_GT(changes[2].position.x, -640.0f + 0.45f * 64.0f + 40.0f);
    }
    {
        SCOPED_TRACE("no direction: falls at once and lands on the rail, crawling left; a rail is no "
                     "surface, so it wraps off it 0.4 s later");
        const std::vector<CrawlerSample> changes = StateChanges(samples[3]);
        ASSERT_GE(changes.size(), 5u);
        EXPECT_EQ(changes[1].state, "Inactive");
        EXPECT_EQ(changes[2].state, "Fall");
        EXPECT_EQ(changes[2].frame, changes[1].frame + 1);
        EXPECT_EQ(changes[3].state, "MoveLeft");
        EXPECT_EQ(changes[3].wallSide, W::kBelow);
        // Landed on the centre of the cell over the rail (5, 21), then one step left.
        EXPECT_NEAR(changes[3].position.x, 352.0f - 3.0f, 0.01f);
        EXPECT_NEAR(changes[3].position.y, -32.0f, 0.01f);
        EXPECT_EQ(changes[4].state, "MoveDown");
        EXPECT_NEAR(changes[4].frame - changes[3].frame, 25, 1);
    }
    {
        SCOPED_TRACE("falls through a deadly cell onto the floor under it");
        const std::vector<CrawlerSample> changes = StateChanges(samples[4]);
        ASSERT_GE(changes.size(), 4u);
        EXPECT_EQ(changes[3].state, "MoveLeft");
        EXPECT_NEAR(changes[3].position.y, -288.0f, 0.01f);
        EXPECT_NEAR(samples[4].back().position.y, -288.0f, 0.01f);
    }
    {
        SCOPED_TRACE("on the floor, runs over a rail and a deadly cell without turning, and up the wall");
        const std::vector<CrawlerSample> changes = StateChanges(samples[5]);
        ASSERT_GE(changes.size(), 3u);
        EXPECT_EQ(changes[1].state, "MoveRight");
        EXPECT_EQ(changes[2].state, "MoveUp");
        EXPECT_NEAR(changes[2].position.x, 960.0f - 32.0f, kStep);
        EXPECT_EQ(changes[2].wallSide, W::kRight);
    }
}

} // namespace

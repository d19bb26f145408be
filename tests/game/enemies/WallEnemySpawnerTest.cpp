// Spawners and the destroyer in the real game (the crawler spawner fixture level): a spawner at
// x -288 handing out "R" and "B", one at x 224 handing out "L" and "T", both every 2 s, high over
// a floor whose top is y -256; the destroyer on the floor at x -32 between them; a crawler named
// "wall_enemy_2" crawling right through the destroyer.
#include "game/enemies/WallEnemyComponent.h"
#include "game/enemies/WallEnemySpawnerComponent.h"

#include "game/player/PlayerControlComponent.h"
#include "objects/Factory.h"

#include "WallEnemyLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Spawned {
    std::weak_ptr<Entity> entity;
    int frame = 0;
    Vector2 at;
    std::string placement;
    std::string landedIn;
    int gone = -1;
};

TEST(WallEnemySpawnerTest, DropsACrawlerEveryPeriodWithItsStringsAndTheDestroyerTakesOnlyCrawlers) {
    PlayerDriver driver;
    std::vector<Spawned> spawned;
    bool otherAlive = false;
    float otherFarthest = -1000.0f;
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Control()->invulnerable = true;
        for (const auto& entity : Factory::FindObjects("wall_enemy")) {
            const bool known = std::any_of(spawned.begin(), spawned.end(),
                                           [&](const Spawned& seen) { return seen.entity.lock() == entity; });
            if (known)
                continue;
            const auto crawler = CrawlerOf(entity);
            spawned.push_back({entity, frame, PositionOf(entity),
                               crawler->initialDirection.value + crawler->initialTerrain.value, "", -1});
        }
        for (Spawned& seen : spawned) {
            const auto entity = seen.entity.lock();
            if (!entity || !entity->isAlive()) {
                if (seen.gone < 0)
                    seen.gone = frame;
                continue;
            }
            const auto state = CrawlerOf(entity)->getCurrentState();
            const std::string name = state ? state->getName() : std::string();
            if (seen.landedIn.empty() && name.rfind("Move", 0) == 0)
                seen.landedIn = name;
        }
        if (const auto other = Factory::FindObject("wall_enemy_2")) {
            otherAlive = other->isAlive();
            otherFarthest = std::max(otherFarthest, PositionOf(other).x);
        }
        if (frame == 250)
            PlayerDriver::Quit();
    };
    driver.Run(kSpawnerLevel);

    // Two at each of 2 and 4 s (one period after the start, then one every period), whether or not
    // the earlier ones still crawl.
    ASSERT_EQ(spawned.size(), 4u);
    for (std::size_t i = 0; i < spawned.size(); ++i) {
        const Spawned& seen = spawned[i];
        SCOPED_TRACE("crawler " + std::to_string(i) + " seen at frame " + std::to_string(seen.frame));
        EXPECT_NEAR(seen.frame, 121 * static_cast<int>(i / 2 + 1), 2);
        EXPECT_NEAR(seen.at.y, 224.0f, 0.01f);
        const bool right = seen.at.x < 0.0f;
        EXPECT_NEAR(seen.at.x, right ? -288.0f : 224.0f, 0.01f);
        EXPECT_EQ(seen.placement, right ? "RB" : "LT");
        if (i < 2) {
            // Fell first, landed crawling towards the destroyer, and went in it: a fall of 7 cells
            // and 3 cells of crawl.
            EXPECT_EQ(seen.landedIn, right ? "MoveRight" : "MoveLeft");
            EXPECT_NEAR(seen.gone - seen.frame, 120, 10);
        } else {
            EXPECT_LT(seen.gone, 0);
        }
    }
    EXPECT_TRUE(otherAlive) << "\"wall_enemy_2\" is no crawler to the destroyer";
    EXPECT_GT(otherFarthest, 64.0f) << "it crawled on through the destroyer";
}

} // namespace

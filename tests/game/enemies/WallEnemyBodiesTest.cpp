// Wall crawlers meeting solid bodies in the real game (the crawler bodies fixture level: boxes of
// one cell registered before the crawlers, through the real collision pass), what they ignore, the
// doors' halves and the arrows near them.
#include "game/enemies/WallEnemyComponent.h"

#include "game/player/PlayerControlComponent.h"
#include "objects/Factory.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"

#include "WallEnemyLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using W = WallEnemyComponent;

// One stretch of a crawler's path round a box: which crawler, the box it should be attached to and
// the turns expected in order. Two cases may share a crawler and differ in where they begin.
struct BodyCase {
    const char* what;
    // The crawler's place in the list Factory::FindObjects returns, which also picks its row in
    // the recorded arrays.
    int index;
    const char* body;
    // The place of the first expected turn among the crawler's state changes (0 is the empty start,
    // 1 the first move).
    std::size_t from;
    // The last turn is onto the tiles, which release the box.
    bool endsOnTiles;
    std::vector<Turn> turns;
};

// Within two steps of 3 units: the contact is found up to a step late, and a sample is taken after
// the new state's first step.
constexpr float kStep = 6.5f;

// The floor's top is y -256; each box is 64 x 64.
TEST(WallEnemyBodiesTest, AttachesOnTheSideItMeetsWrapsAtTheEndsAndTurnsOntoTheTiles) {
    // The crawler's centre keeps 32 units off any face. For the first box that gives x -320 - 32 =
    // -352 going up, y -256 + 64 + 32 = -160 along the top, x -256 + 32 = -224 going down and y
    // -256 + 32 = -224 back on the floor.
    const std::vector<BodyCase> cases = {
        {"a box ahead on the floor, to its right (x -320 to -256)",
         0,
         "box_right",
         2,
         true,
         {{"MoveUp", W::kRight, -352.0f, -224.0f},
          {"MoveRight", W::kBelow, -352.0f, -160.0f},
          {"MoveDown", W::kLeft, -224.0f, -160.0f},
          {"MoveRight", W::kBelow, -224.0f, -224.0f}}},
        {"a box ahead on the floor, to its left (x 256 to 320)",
         1,
         "box_left",
         2,
         true,
         {{"MoveUp", W::kLeft, 352.0f, -224.0f},
          {"MoveLeft", W::kBelow, 352.0f, -160.0f},
          {"MoveDown", W::kRight, 224.0f, -160.0f},
          {"MoveLeft", W::kBelow, 224.0f, -224.0f}}},
        {"a box on the left wall above it (y -64 to 0)",
         2,
         "box_above",
         2,
         false,
         {{"MoveRight", W::kAbove, -544.0f, -96.0f},
          {"MoveUp", W::kLeft, -480.0f, -96.0f},
          {"MoveLeft", W::kBelow, -480.0f, 32.0f}}},
        {"a box at the right wall's foot below it (x 512 to 576)",
         3,
         "box_below",
         2,
         true,
         {{"MoveLeft", W::kBelow, 544.0f, -160.0f},
          {"MoveDown", W::kRight, 480.0f, -160.0f},
          {"MoveLeft", W::kBelow, 480.0f, -224.0f}}},
        {"then, a little sunk into the floor since that turn, up the next box's right face and over it",
         3,
         "box_left",
         5,
         false,
         {{"MoveUp", W::kLeft, 352.0f, -224.0f}, {"MoveLeft", W::kBelow, 352.0f, -160.0f}}},
    };

    PlayerDriver driver;
    // Only the first four crawlers are recorded; the fifth, in open air, belongs to the other
    // test.
    std::vector<std::vector<CrawlerSample>> samples(4);
    std::vector<std::vector<std::string>> attached(4);
    std::vector<std::vector<bool>> tileTurn(4);
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Control()->invulnerable = true;
        const auto crawlers = Factory::FindObjects("wall_enemy");
        // Each crawler gets exactly one entry in all three arrays on every frame from 0, because
        // the checks below use a frame number as the index. Skipping a frame here would shift them
        // all.
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i].push_back(SampleOf(crawlers[i], frame));
            const auto body = CrawlerOf(crawlers[i])->getAttachedBody();
            attached[i].push_back(body ? body->getName() : std::string());
            tileTurn[i].push_back(CrawlerOf(crawlers[i])->isTileTurnDone());
        }
        if (frame == 175)
            PlayerDriver::Quit();
    };
    driver.Run(kBodiesLevel);

    for (const BodyCase& test : cases) {
        SCOPED_TRACE(test.what);
        const std::vector<CrawlerSample> changes = StateChanges(samples[test.index]);
        // Guards the indexing below: the first case needs 2 + 4 = 6 state changes, and the last
        // one 5 + 2 = 7, since it carries on from the turns the fourth case has checked.
        ASSERT_GE(changes.size(), test.from + test.turns.size());
        for (std::size_t i = 0; i < test.turns.size(); ++i) {
            const Turn& want = test.turns[i];
            const CrawlerSample& got = changes[test.from + i];
            SCOPED_TRACE(std::string(want.state) + " at frame " + std::to_string(got.frame));
            ExpectTurn(got, want, kStep);
            // Attached from the first contact until the tiles take over.
            const bool onTiles = test.endsOnTiles && i + 1 == test.turns.size();
            EXPECT_EQ(attached[test.index][got.frame], onTiles ? std::string() : test.body);
        }
        if (!test.endsOnTiles)
            continue;
        // The turn onto the tiles swallows the box's ended event that follows it.
        const int turned = changes[test.from + test.turns.size() - 1].frame;
        bool raised = false;
        // The flag is up only briefly, so it has to show in just one of the five frames around the
        // turn.
        for (int frame = turned - 2; frame <= turned + 2; ++frame)
            raised = raised || tileTurn[test.index][frame];
        EXPECT_TRUE(raised);
        // Six frames on, the flag must be down again and the crawler still on the floor in the
        // same state. Had the box's ended event got through and made it leave the floor, its state
        // or height would differ here.
        const int later = turned + 6;
        EXPECT_FALSE(tileTurn[test.index][later]);
        EXPECT_EQ(samples[test.index][later].state, test.turns.back().state);
        EXPECT_NEAR(samples[test.index][later].position.y, -224.0f, kStep);
    }
}

std::shared_ptr<Entity> Other(const char* name, bool ghost = false) {
    const auto entity = Factory::CreateArchetypeAt("Box", Vector2(0.0f, 2000.0f));
    entity->setName(name);
    entity->GetComponent<PhysicsComponent>()->SetActive(false);
    entity->GetComponent<CollisionComponent>()->ghost.value = ghost;
    return entity;
}

// Hands the crawler a contact directly, without the collision pass, so its reaction can be read
// straight after the call. Only the other body and the normal are filled in.
void Touch(const std::shared_ptr<Entity>& crawler, const std::shared_ptr<Entity>& other,
           const Vector2& normal = Vector2(1.0f, 0.0f)) {
    CollisionStartedEvent event;
    event.other = other;
    event.normal = normal;
    crawler->SendEvent(event);
}

// Names the state the crawler is due to enter, or gives an empty string if there is none. A
// reaction shows here at once, while the current state still has its old name.
std::string Next(const std::shared_ptr<Entity>& crawler) {
    const auto next = CrawlerOf(crawler)->getNextState();
    return next ? next->getName() : std::string();
}

// Sends contacts to the open-air crawler and to one created during the run, at frames chosen for
// the state each is in. Results are stored as the frames pass and compared once the run has ended.
TEST(WallEnemyBodiesTest, IgnoresTheHeroEnemiesPlatformsAndGhostsReversesAtDoorsAndBreaksNearArrows) {
    PlayerDriver driver;
    std::vector<std::string> ignored;
    std::string reversed;
    std::string whileInactive;
    std::string whileFalling;
    std::shared_ptr<Entity> fallingAttached;
    std::weak_ptr<Entity> inside;
    std::weak_ptr<Entity> atRange;
    bool insideAlive = false;
    bool atRangeAlive = false;
    std::shared_ptr<Entity> late;
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Control()->invulnerable = true;
        // The crawler in open air at the top, crawling right on nothing for its first 0.4 s.
        const auto crawlers = Factory::FindObjects("wall_enemy");
        const std::shared_ptr<Entity> free = crawlers.size() > 4 ? crawlers[4] : nullptr;
        if (!free)
            return;
        if (frame == 3) {
            // These come before the door contact because each must leave the crawler heading right
            // with nothing attached; the door then turns it for good. The ghost has an ordinary
            // name, so its flag alone sets it apart.
            for (const auto& other : {PlayerDriver::Player(), Other("enemy_dummy"), Other("moving_platform"),
                                      Other("ghost", true), Factory::FindObject("TileMap")}) {
                Touch(free, other);
                const auto body = CrawlerOf(free)->getAttachedBody();
                ignored.push_back(other->getName() + ": " + Next(free) +
                                  (body ? " on " + body->getName() : ""));
            }
            Touch(free, Other("Door_Top"));
            reversed = Next(free);
            // Created now so that it is still in "Inactive" at frame 4 and in "Fall" at frame 5,
            // the two states in which a door must not turn it.
            late = Factory::CreateArchetypeAt("wall_enemy", Vector2(0.0f, 150.0f));
        }
        if (frame == 4) {
            Touch(late, Other("Door_Bot"));
            whileInactive = CrawlerOf(late)->getCurrentState()->getName() + " -> " + Next(late);
        }
        if (frame == 5) {
            Touch(late, Other("Door_Top"));
            // The normal points up, as from a floor, yet a falling crawler must not attach to the
            // body.
            Touch(late, Other("crate"), Vector2(0.0f, 1.0f));
            whileFalling = CrawlerOf(late)->getCurrentState()->getName() + " -> " + Next(late);
            fallingAttached = CrawlerOf(late)->getAttachedBody();
        }
        if (frame == 8) {
            // Where this frame's step (3 units, left since the door's half) takes it: one shot
            // object just inside 40 units of it, one at 40.
            const Vector2 next = PositionOf(free) + CrawlerOf(free)->getDirection() * 3.0f;
            auto& shot = PlayerDriver::Control()->GetShotArrows();
            for (const float distance : {39.9f, 40.0f}) {
                const auto arrow = Other("arrow", true);
                arrow->GetComponent<TransformComponent>()->transform.get().translation =
                    next + Vector2(0.0f, distance);
                shot.push_back(arrow);
                (distance < 40.0f ? inside : atRange) = arrow;
            }
        }
        if (frame == 10) {
            // An entity already freed and one merely marked as no longer alive both count as gone.
            insideAlive = inside.lock() && inside.lock()->isAlive();
            atRangeAlive = atRange.lock() && atRange.lock()->isAlive();
        }
        if (frame == 11)
            PlayerDriver::Quit();
    };
    driver.Run(kBodiesLevel);

    EXPECT_EQ(ignored, (std::vector<std::string>{"red_davide: MoveRight", "enemy_dummy: MoveRight",
                                                 "moving_platform: MoveRight", "ghost: MoveRight",
                                                 "TileMap: MoveRight"}));
    EXPECT_EQ(reversed, "MoveLeft");
    EXPECT_EQ(whileInactive, "Inactive -> Fall");
    EXPECT_EQ(whileFalling, "Fall -> Fall");
    // A null pointer is also the starting value; the "Fall -> Fall" check above proves that frame
    // 5 was reached.
    EXPECT_FALSE(fallingAttached);
    // False is the starting value here too, so the arrow at 40 units, which must be alive, shows
    // that both were placed and looked at.
    EXPECT_FALSE(insideAlive) << "an arrow 39.9 units away goes in the crawler's next update";
    EXPECT_TRUE(atRangeAlive) << "one at 40 units stays";
}

} // namespace

// Wall crawlers and doors in the real game (tests/game/fixtures/crawler_door: a floor whose top is
// y -256, "door" over x 0 to 64 and "door_2" over 448 to 512, both closed, 256 high): one crawler
// climbs the door and drops off as it opens; one meets the opening door's lower half, turns back
// and leaves it; one clings to "door_2", which waits to close until it is gone.
#include "game/enemies/WallEnemyComponent.h"

#include "game/level/DoorComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "objects/Factory.h"

#include "WallEnemyLevel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Gives null when no entity has that name.
std::shared_ptr<DoorComponent> DoorNamed(const char* name) {
    const auto entity = Factory::FindObject(name);
    return entity ? entity->GetComponent<DoorComponent>() : nullptr;
}

// Takes the base class, so it serves both doors and crawlers; a machine with no current state
// gives an empty string.
std::string StateOf(const StateMachineComponent& machine) {
    const auto state = machine.getCurrentState();
    return state ? state->getName() : std::string();
}

// Tells whether the door counts the entity among those touching it. An expired entry locks to null
// and so never matches a live crawler.
bool Lists(const DoorComponent& door, const std::shared_ptr<Entity>& entity) {
    for (const auto& entry : door.getTouching())
        if (entry.lock() == entity)
            return true;
    return false;
}

// One run covers three crawlers, in list order: the climber, the one that turns back and the one
// clinging to "door_2". The script drives the doors and records at fixed frames, and the blocks
// after the run check one crawler each.
TEST(WallEnemyDoorTest, FallsOffAnOpeningDoorTurnsAtItsHalvesAndHoldsItWhileClinging) {
    PlayerDriver driver;
    driver.settings = "tests\\game\\fixtures\\crawler_door\\Application.json";
    std::vector<std::vector<CrawlerSample>> samples(3);
    std::vector<int> rollAtOpen(3);
    std::vector<int> rollAfter(3);
    bool climberListed = false;
    bool turnedListed = false;
    // Starts true so that the check fails if frame 45 is never reached.
    bool turnedListedAfter = true;
    std::vector<std::string> door2States;
    std::string doorAfterClose;
    std::string turnedAfterReopen;
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Control()->invulnerable = true;
        const auto crawlers = Factory::FindObjects("wall_enemy");
        const auto door = DoorNamed("door");
        const auto door2 = DoorNamed("door_2");
        for (std::size_t i = 0; i < crawlers.size() && i < samples.size(); ++i)
            samples[i].push_back(SampleOf(crawlers[i], frame));
        if (frame == 20)
            door2->Close(0.5f, false);
        // Must stay ahead of the Destroy call below: frame 60 is then recorded with the crawler
        // still clinging, and is the last that has to read "TryClosing".
        if (frame >= 22 && frame <= 70)
            door2States.push_back(StateOf(*door2));
        // The contact and the roll sign are read before Open, as the opening makes the climber
        // fall and flips its roll.
        if (frame == 25) {
            climberListed = Lists(*door, crawlers[0]);
            rollAtOpen[0] = CrawlerOf(crawlers[0])->getRollSign();
            door->Open(1.0f, true);
        }
        if (frame == 30)
            rollAfter[0] = CrawlerOf(crawlers[0])->getRollSign();
        // The contact may come on any of these frames, so a single sighting is enough.
        if (frame >= 30 && frame < 45)
            turnedListed = turnedListed || Lists(*door, crawlers[1]);
        if (frame == 45)
            turnedListedAfter = Lists(*door, crawlers[1]);
        // The script looks the crawlers up again on each frame; this one is listed last, so its
        // going does not move the two still read by index.
        if (frame == 60)
            crawlers[2]->Destroy();
        if (frame == 100)
            door->Close(0.5f, false);
        // Three frames after the call the door must be in "Closing" already; a crawler still
        // listed would hold it in "TryClosing", as happens to "door_2".
        if (frame == 103)
            doorAfterClose = StateOf(*door);
        if (frame == 140)
            door->Open(0.5f, true);
        if (frame == 143)
            turnedAfterReopen = StateOf(*CrawlerOf(crawlers[1]));
        if (frame == 144)
            PlayerDriver::Quit();
    };
    driver.Run("Level14crawl_door");

    {
        SCOPED_TRACE("the climber drops off as the door opens and lands crawling left");
        const std::vector<CrawlerSample> changes = StateChanges(samples[0]);
        ASSERT_GE(changes.size(), 5u);
        EXPECT_EQ(changes[2].state, "MoveUp");
        EXPECT_TRUE(climberListed);
        EXPECT_EQ(changes[3].state, "Fall");
        // The frame after Open was called, so the climber lets go at once instead of riding the
        // door.
        EXPECT_EQ(changes[3].frame, 26);
        EXPECT_EQ(changes[4].state, "MoveLeft");
        // The floor's top plus half a crawler: -256 + 32. Crawling left does not change the
        // height, so the tolerance can be tight.
        EXPECT_NEAR(changes[4].position.y, -224.0f, 0.01f);
        // It fell out of a climb: it rolls the other way from then on.
        EXPECT_EQ(rollAtOpen[0], -1);
        EXPECT_EQ(rollAfter[0], 1);
    }
    {
        SCOPED_TRACE("the one meeting the opening door's lower half turns back, and once off the half it "
                     "neither holds the door's closing nor falls when it opens again");
        const std::vector<CrawlerSample> changes = StateChanges(samples[1]);
        ASSERT_GE(changes.size(), 3u);
        EXPECT_EQ(changes[2].state, "MoveRight");
        // It came from the right, so it stops 32 units off the door's right face at x 64; the
        // tolerance allows for one step of 3 units.
        EXPECT_NEAR(changes[2].position.x, 64.0f + 32.0f, 3.5f);
        EXPECT_TRUE(turnedListed);
        EXPECT_FALSE(turnedListedAfter);
        EXPECT_EQ(doorAfterClose, "Closing");
        EXPECT_EQ(turnedAfterReopen, "MoveRight");
    }
    {
        SCOPED_TRACE(
            "\"door_2\" waits in \"TryClosing\" while a crawler clings to it, and closes once it is gone");
        // Frames 22 to 70 inclusive make 70 - 22 + 1 = 49 entries, which the loop below needs in
        // order to index by frame - 22.
        ASSERT_EQ(door2States.size(), 49u);
        // Frames 22 to 60 wait; the crawler goes at 60.
        for (int frame = 22; frame <= 60; ++frame)
            EXPECT_EQ(door2States[frame - 22], "TryClosing") << frame;
        EXPECT_EQ(door2States.back(), "Closing");
    }
}

} // namespace

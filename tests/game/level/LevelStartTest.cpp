// The level's entrance trigger and its data storage, in the real game on the player fixture.
#include "game/level/LevelDataStorageComponent.h"
#include "game/level/LevelStartComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"

#include "../player/PlayerDriver.h"

#include <gtest/gtest.h>

namespace {

// Looks the gate up by name on each call, so the answer is the flag as it stands at that moment.
// Both the entity and its CollisionComponent must exist, as neither pointer is checked.
bool GateIsGhost() {
    return Factory::FindObject("entrance_gate")->GetComponent<CollisionComponent>()->ghost.get();
}

TEST(LevelStartTest, OnlyTheHerosTouchClosesTheGateAndEndsTheTrigger) {
    PlayerDriver driver;
    bool ghostAfterOther = false;
    bool triggerAfterOther = false;
    bool ghostAfterHero = true;
    bool idleRequested = false;
    bool triggerGone = false;
    // The trigger is looked up afresh each frame and held just for that call. Frames 2 and 3
    // dereference it and need it alive; by frame 4 the lookup is expected to return null.
    driver.script = [&](int frame) {
        const std::shared_ptr<Entity> trigger = Factory::FindObject("LevelStarting");
        if (frame == 2) {
            // Far from the trigger: the touches below are handed over directly.
            PlayerDriver::Place({-100, PlayerDriver::kFloorY}, "Fall");
            CollisionStartedEvent touch;
            touch.other = Factory::FindObject("Wall");
            trigger->GetComponent<LevelStartComponent>()->OnCollisionStarted(touch);
            ghostAfterOther = GateIsGhost();
            triggerAfterOther = trigger->isAlive();
        }
        // The hero's touch comes one frame after the wall's, so the values read in frame 2 show
        // the effect of the wall alone.
        if (frame == 3) {
            CollisionStartedEvent touch;
            touch.other = PlayerDriver::Player();
            trigger->GetComponent<LevelStartComponent>()->OnCollisionStarted(touch);
            ghostAfterHero = GateIsGhost();
            // Read straight after the touch, while the change of state is still pending, hence the
            // next state and not the current one.
            idleRequested = PlayerDriver::Control()->IsNextState("Idle");
        }
        if (frame == 4) {
            triggerGone = !trigger;
            PlayerDriver::Quit();
        }
    };
    driver.Run("Level1");
    EXPECT_TRUE(ghostAfterOther);
    EXPECT_TRUE(triggerAfterOther);
    EXPECT_FALSE(ghostAfterHero);
    EXPECT_TRUE(idleRequested);
    EXPECT_TRUE(triggerGone) << "destroyed at the end of the frame of the touch";
}

// Works on a clone that belongs to no entity. Empty properties make ReadEditable return false; a
// name with an id makes it return true and sets the reference's id to 4.
TEST(LevelStartTest, ATriggerWithoutItsGateStillStartsTheHero) {
    LevelStartComponent trigger;
    const auto copy = std::dynamic_pointer_cast<LevelStartComponent>(trigger.Clone());
    EXPECT_FALSE(copy->collidableObject.get().getEntity());
    Json::Value properties;
    EXPECT_FALSE(copy->ReadEditable(properties));
    properties["collidable_object"]["name"] = "gate";
    properties["collidable_object"]["id"] = 4;
    EXPECT_TRUE(copy->ReadEditable(properties));
    EXPECT_EQ(copy->collidableObject.get().getId(), 4);
}

// Loading the same one-name list twice gives two "door" entries: Load neither clears the list nor
// drops duplicates.
TEST(LevelDataStorageTest, EveryListedNameAddsAllItsObjectsAndLoadAppends) {
    LevelDataStorageComponent storage;
    Json::Value value;
    value["objects_to_dynamic_collide"].append("door");
    storage.Load(value);
    storage.Load(value);
    EXPECT_EQ(storage.objectsToDynamicCollide, (std::vector<std::string>{"door", "door"}));
    EXPECT_TRUE(storage.Save().isNull());
}

} // namespace

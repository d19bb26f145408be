// A checkpoint in the real game: touched early it only changes its look and refills mana, touched
// later it is written down, and a death brings the hero back onto it.
#include "foundation/Parser.h"
#include "foundation/Utils.h"
#include "game/level/CheckpointComponent.h"
#include "game/player/ManaComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionEvent.h"

#include "../CheckpointFile.h"
#include "PlayerDriver.h"

#include <gtest/gtest.h>

#include <exception>

namespace {

// Where the scene puts the checkpoint.
const Vector2 kCheckpoint(100.0f, -100.0f);

// Gives null when the scene has no mana bar. The scripts use the result unchecked, so they call it
// only once the level is running.
std::shared_ptr<ManaComponent> Mana() {
    const auto bar = Factory::FindObject("ManaBar");
    return bar ? bar->GetComponent<ManaComponent>() : nullptr;
}

std::shared_ptr<CheckpointComponent> Checkpoint() {
    const auto checkpoint = Factory::FindObject("checkpoint");
    return checkpoint ? checkpoint->GetComponent<CheckpointComponent>() : nullptr;
}

// Plays a deadly contact without an entity behind it: only the kind is set, and the control
// handles it as it would a real one.
void Spikes() {
    CollisionStartedEvent spikes;
    spikes.contactKind = 2;
    PlayerDriver::Control()->HandleContact(spikes);
}

Vector2 Position(const std::shared_ptr<Entity>& entity) {
    return entity->GetComponent<TransformComponent>()->transform.get().translation;
}

// Two visits in one run: at frame 10 the hero is put on the checkpoint, too early for a file to be
// written, and at frame 70 the checkpoint is taken just after the hero has died.
TEST(PlayerCheckpointTest, TouchedEarlyItRefillsManaButWritesNothingAndTakenWhileDeadHoldsNoHero) {
    Utils::RemoveFile(CheckpointPath());
    PlayerDriver driver;
    Json::Value early;
    Json::Value whileDead;
    int manaAfterTouch = -1;
    bool taken = false;
    driver.script = [&](int frame) {
        if (frame == 10) {
            // Set below full so that the refill shows: 30 must have become 100 by frame 20.
            Mana()->mana = 30;
            PlayerDriver::Place(Vector2(kCheckpoint.x, PlayerDriver::kFloorY));
        }
        if (frame == 20) {
            manaAfterTouch = Mana()->mana;
            taken = Checkpoint()->taken;
            early = CheckpointFile();
            // Moves the hero 200 units off, so that what is written at frame 70 comes from the
            // direct call and not from a touch.
            PlayerDriver::Place(Vector2(-100.0f, PlayerDriver::kFloorY));
        }
        if (frame == 70) {
            Spikes();
            Checkpoint()->TakeCheckpoint(*Checkpoint());
            whileDead = CheckpointFile();
            PlayerDriver::Quit();
        }
    };
    driver.Run("Level9");
    EXPECT_TRUE(taken);
    EXPECT_EQ(manaAfterTouch, 100);
    // An absent file reads as the string "missing", which is not the same as the null expected
    // after quitting.
    EXPECT_EQ(early, Json::Value("missing"));
    ASSERT_TRUE(whileDead.isObject());
    EXPECT_EQ(whileDead["level"], "Level9");
    EXPECT_TRUE(whileDead["send_checkpoint_load_event"].asBool());
    EXPECT_FALSE(whileDead.isMember("Player"));
    // Quitting is a change to another state: the checkpoint is forgotten.
    EXPECT_TRUE(CheckpointFile().isNull());
}

// The script has two halves, told apart by the driver's restart count. Frames count from the start
// again after a restart, which is why the second half can wait for frame 2.
TEST(PlayerCheckpointTest, TakenLateItIsWrittenAndADeathRestartsTheHeroOnIt) {
    Utils::RemoveFile(CheckpointPath());
    PlayerDriver driver;
    Json::Value written;
    Json::Value afterRestart;
    Vector2 restartedAt;
    Vector2 cameraAt;
    bool control = false;
    bool idle = false;
    driver.script = [&](int frame) {
        if (driver.restarts == 0) {
            if (frame == 70)
                PlayerDriver::Place(Vector2(kCheckpoint.x, PlayerDriver::kFloorY));
            // Ten frames are left for the touch to be noticed. The file is read before the spikes,
            // and the hero dies at x -100, so a restart at x 100 can only come from the
            // checkpoint.
            if (frame == 80) {
                written = CheckpointFile();
                PlayerDriver::Place(Vector2(-100.0f, PlayerDriver::kFloorY));
                Spikes();
            }
            // Ends the run if the death never restarts the level; the check on the restart count
            // then fails instead of the test hanging.
            if (frame > 400)
                PlayerDriver::Quit();
            return;
        }
        // There may be no current state yet, hence the test for null. The flag stays set once
        // "Idle" has been seen in a frame.
        if (const auto current = PlayerDriver::Control()->getCurrentState())
            idle = idle || current->getName() == "Idle";
        if (frame == 2) {
            const auto player = PlayerDriver::Player();
            restartedAt = Position(player);
            cameraAt = player->GetComponent<RenderableComponent>()->getCamera()->getTransform().translation;
            control = PlayerDriver::Control()->hasControl;
            afterRestart = CheckpointFile();
            PlayerDriver::Quit();
        }
    };
    driver.Run("Level9");
    ASSERT_TRUE(written.isObject());
    EXPECT_EQ(written["level"], "Level9");
    EXPECT_TRUE(written["send_checkpoint_load_event"].asBool());
    Vector2 stored;
    stored.Load(written["Player"]["position"]);
    // The place stored is the checkpoint's own centre, not the spot on the floor where the hero
    // stood.
    EXPECT_EQ(stored, kCheckpoint);
    ASSERT_EQ(driver.restarts, 1) << "the level never restarted";
    // In "Idle" first; put at the checkpoint's centre, it then drops onto the floor.
    EXPECT_TRUE(idle);
    EXPECT_TRUE(control);
    // Only x is compared, since the hero may already be falling by frame 2.
    EXPECT_EQ(restartedAt.x, kCheckpoint.x);
    EXPECT_NEAR(cameraAt.x, kCheckpoint.x, 1.0f);
    // Standing on it again so soon takes it without writing it again.
    EXPECT_EQ(afterRestart, written);
}

} // namespace

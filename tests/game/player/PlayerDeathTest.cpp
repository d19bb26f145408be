// The hero's death in the real game: a deadly tile bursts the body once, the state "Die" hands
// over to the level's fade, and the fade's end restarts the level.
#include "app/AppStateChangeEvent.h"
#include "app/Application.h"
#include "foundation/events/ListenerHandler.h"
#include "game/player/PlayerControlComponent.h"
#include "game/player/PlayerDiesEvent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"

#include "PlayerDriver.h"

#include <gtest/gtest.h>

namespace {

struct DeathWatch : kesh::ListenerHandler {
    DeathWatch() {
        Subscribe<DeathWatch, const PlayerDiesEvent>(this, &DeathWatch::OnDies);
        Subscribe<DeathWatch, const AppStateChangeEvent>(this, &DeathWatch::OnChange);
    }
    void OnDies(const PlayerDiesEvent&) { ++deaths; }
    void OnChange(const AppStateChangeEvent& event) { changes.push_back(event.to); }
    int deaths = 0;
    std::vector<std::string> changes;
};

TEST(PlayerDeathTest, SpikesBurstTheBodyOnceAndTheFadeRestartsTheLevel) {
    PlayerDriver driver;
    DeathWatch watch;
    int restarted = -1;
    bool hidden = false;
    bool colliderOff = false;
    bool physicsOff = false;
    driver.script = [&](int frame) {
        const auto player = PlayerDriver::Player();
        if (restarted < 0 && frame == 10) {
            PlayerDriver::Place(Vector2(-100.0f, PlayerDriver::kFloorY));
            // Two deadly contacts in one frame: one death.
            CollisionStartedEvent spikes;
            spikes.contactKind = 2;
            PlayerDriver::Control()->HandleContact(spikes);
            PlayerDriver::Control()->HandleContact(spikes);
            hidden = !player->GetComponent<RenderableComponent>()->visible.get();
            colliderOff = !player->GetComponent<CollisionComponent>()->isActive();
            physicsOff = !player->GetComponent<PhysicsComponent>()->isActive();
        }
        if (restarted < 0 && !watch.changes.empty() && watch.changes.back() == "RESTART")
            restarted = frame;
        if (restarted >= 0 && frame == 2)
            PlayerDriver::Quit();
        if (frame > 400)
            PlayerDriver::Quit();
    };
    driver.Run();
    EXPECT_EQ(watch.deaths, 1);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(colliderOff);
    EXPECT_TRUE(physicsOff);
    // Requested before frame 10's update, which enters it; the burst is over at once here (the
    // fixture has no burst to wait for), so the fade starts.
    EXPECT_EQ(driver.At(10).state, "Die");
    EXPECT_EQ(driver.At(11).state, "WaitForFading");
    ASSERT_GE(restarted, 0) << "the level never restarted";
    int firstAfter = -1;
    for (std::size_t i = 1; i < driver.frames.size(); ++i)
        if (driver.frames[i].frame < driver.frames[i - 1].frame)
            firstAfter = static_cast<int>(i);
    ASSERT_GT(firstAfter, 0);
    // The fade lasted a while, and the new level's hero is not dead.
    EXPECT_GT(driver.frames[firstAfter - 1].frame, 20);
    EXPECT_NE(driver.frames[firstAfter].state, "WaitForFading");
}

TEST(PlayerDeathTest, InvulnerableSpikesDoNothingAndAHardLandingOnlyCountsBelowItsSpeed) {
    PlayerDriver driver;
    DeathWatch watch;
    bool aliveAfterSpikes = false;
    bool debugFlag = false;
    bool hardAt700 = true;
    bool probeAt700 = true;
    driver.script = [&](int frame) {
        const auto control = PlayerDriver::Control();
        if (frame == 10) {
            PlayerDriver::Place(Vector2(-100.0f, PlayerDriver::kFloorY));
            control->ToggleInvulnerability();
            debugFlag = Application::getInstance().getDebugFlag();
            CollisionStartedEvent spikes;
            spikes.contactKind = 2;
            control->HandleContact(spikes);
            aliveAfterSpikes = control->alive;
            control->ToggleInvulnerability();
            // A landing at -700 only clears the probe.
            control->landingProbe = true;
            PlayerDriver::Player()->GetComponent<PhysicsComponent>()->velocity.y = -700.0f;
            CollisionStartedEvent floor;
            control->HandleContact(floor);
            hardAt700 = control->hardLanding;
            probeAt700 = control->landingProbe;
            PlayerDriver::Quit();
        }
    };
    driver.Run();
    EXPECT_TRUE(aliveAfterSpikes);
    EXPECT_TRUE(debugFlag);
    EXPECT_EQ(watch.deaths, 0);
    EXPECT_FALSE(hardAt700);
    EXPECT_FALSE(probeAt700);
}

} // namespace

// The hero's death in the real game: a deadly tile bursts the body once, the state "Die" hands
// over to the level's fade, and the fade's end restarts the level.
#include "app/AppStateChangeEvent.h"
#include "app/Application.h"
#include "foundation/events/ListenerHandler.h"
#include "game/player/PlayerControlComponent.h"
#include "game/player/PlayerDiesEvent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"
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
    Vector2 burstAt;
    Vector2 flashAt;
    // The flash's height at each update of "Die", and the frame the burst was over.
    std::vector<float> flashHeights;
    int burstOver = -1;
    driver.script = [&](int frame) {
        const auto player = PlayerDriver::Player();
        const auto control = PlayerDriver::Control();
        if (restarted < 0 && frame > 10 && burstOver < 0) {
            if (const auto flash = control->deathFlash.lock())
                flashHeights.push_back(flash->GetComponent<TransformComponent>()->transform.get().scale.y);
            if (control->deathExplosion.expired())
                burstOver = frame;
        }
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
            burstAt = control->deathExplosion.lock()
                          ->GetComponent<TransformComponent>()
                          ->transform.get()
                          .translation;
            flashAt =
                control->deathFlash.lock()->GetComponent<TransformComponent>()->transform.get().translation;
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
    EXPECT_EQ(burstAt, Vector2(-100.0f, PlayerDriver::kFloorY));
    EXPECT_EQ(flashAt, burstAt);
    // Requested before frame 10's update, which enters it with the death cry.
    EXPECT_EQ(driver.At(10).state, "Die");
    EXPECT_TRUE(driver.At(10).Started("PlayerDie"));
    // From 8 a side, 1.6 times an update: gone in the update it first passes 300.
    ASSERT_EQ(flashHeights.size(), 7u);
    for (std::size_t i = 1; i < flashHeights.size(); ++i)
        EXPECT_FLOAT_EQ(flashHeights[i], flashHeights[i - 1] * 1.6f);
    EXPECT_LE(flashHeights.back(), 300.0f);
    EXPECT_GT(flashHeights.back() * 1.6f, 300.0f);
    // The burst lasts under a second; the fade waits for it.
    ASSERT_GT(burstOver, 10);
    EXPECT_LT(burstOver, 10 + 60);
    EXPECT_EQ(driver.FirstFrameIn("WaitForFading", 10), burstOver + 1);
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

TEST(PlayerDeathTest, AHardLandingLiftsTheHeroOutOfTheFloorAndLandsItSlowly) {
    PlayerDriver driver;
    float before = 0.0f;
    float corrected = 0.0f;
    bool hard = false;
    bool probe = true;
    float velocityAfter = 0.0f;
    std::vector<std::string> states;
    driver.script = [&](int frame) {
        if (frame != 10)
            return;
        const auto control = PlayerDriver::Control();
        const auto player = PlayerDriver::Player();
        auto& translation = player->GetComponent<TransformComponent>()->transform.get().translation;
        auto& velocity = player->GetComponent<PhysicsComponent>()->velocity;
        // In the air, with nothing above: the correction is the share of the penetration alone.
        PlayerDriver::Place(Vector2(-100.0f, PlayerDriver::kFloorY + 100.0f), "Fall");
        // Moved off the floor by hand: last frame's ground contact no longer holds.
        player->GetComponent<CollisionComponent>()->sideFlags = 0;
        control->standing = false;
        const LogicUpdateEvent update(1.0f / 60.0f, frame);
        control->Update(update);
        states.push_back(control->getCurrentState()->getName());
        control->landingProbe = true;
        velocity.y = -800.0f;
        CollisionStartedEvent floor;
        floor.normal = Vector2(0.0f, -1.0f);
        floor.penetration = 6.0f;
        before = translation.y;
        control->HandleContact(floor);
        corrected = translation.y;
        hard = control->hardLanding;
        probe = control->landingProbe;
        control->Update(update);
        velocityAfter = velocity.y;
        states.push_back(control->getCurrentState()->getName());
        control->Update(update);
        states.push_back(control->getCurrentState()->getName());
        PlayerDriver::Quit();
    };
    driver.Run();
    EXPECT_TRUE(hard);
    EXPECT_FALSE(probe);
    // Lifted by 0.85 of the penetration along the contact.
    EXPECT_NEAR(corrected - before, 6.0f * 0.85f, 0.01f);
    // The next "Fall" update goes on at -300 and asks for "Idle".
    EXPECT_EQ(velocityAfter, -300.0f);
    EXPECT_EQ(states, (std::vector<std::string>{"Fall", "Fall", "Idle"}));
}

} // namespace

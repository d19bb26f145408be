// The hero in the real game on the fixture level: walking, jumping, falling, landing.
#include "game/player/PlayerControlComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/PhysicsComponent.h"
#include "platform/Gamepad.h"
#include "support/VirtualPad.h"

#include "PlayerDriver.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kKeyA = 'A';
constexpr std::uint64_t kKeyD = 'D';
constexpr std::uint64_t kSpace = 32;
// Gravity's share of one frame: a velocity recorded after physics has lost it.
constexpr float kGravityStep = 1100.0f / 60.0f;

TEST(PlayerWalkTest, HoldingRightWalksFromTheThirdIdleUpdateUpToTheTopSpeed) {
    PlayerDriver driver;
    driver.script = [](int frame) {
        switch (frame) {
        case 1:
            PlayerDriver::Place({-100, PlayerDriver::kFloorY});
            break;
        case 20:
            PlayerDriver::Press(kKeyD);
            break;
        case 25:
            // Idle entered anew while right is held: its first two updates only count.
            PlayerDriver::Place({-100, PlayerDriver::kFloorY});
            break;
        case 50:
            PlayerDriver::Release(kKeyD);
            break;
        case 60:
            PlayerDriver::Quit();
            break;
        }
    };
    driver.Run();
    EXPECT_EQ(driver.At(19).state, "Idle");
    // The script speaks before the machine: the frame of the request is Idle's first update.
    for (int frame : {25, 26, 27})
        EXPECT_EQ(driver.At(frame).state, "Idle") << frame;
    ASSERT_EQ(driver.At(28).state, "Move");
    for (int step = 0; step < 10; ++step)
        EXPECT_NEAR(driver.At(28 + step).velocity.x, std::min(50.0f * (step + 1), 400.0f), 0.01f) << step;
    EXPECT_TRUE(driver.At(40).walkPlaying);
    // The release stops the hero at once.
    EXPECT_EQ(driver.At(51).velocity.x, 0.0f);
    EXPECT_EQ(driver.At(52).state, "Idle");
    EXPECT_FALSE(driver.At(52).walkPlaying);
    EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
}

TEST(PlayerWalkTest, BothSidesHeldGoRight) {
    PlayerDriver driver;
    driver.script = [](int frame) {
        if (frame == 1)
            PlayerDriver::Place({-100, PlayerDriver::kFloorY});
        if (frame == 10) {
            PlayerDriver::Press(kKeyA);
            PlayerDriver::Press(kKeyD);
        }
        if (frame == 20)
            PlayerDriver::Quit();
    };
    driver.Run();
    EXPECT_EQ(driver.At(19).state, "Move");
    EXPECT_GT(driver.At(19).velocity.x, 0.0f);
}

TEST(PlayerWalkTest, ThePadsStickWalksAndItsAJumps) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Plug()) << SDL_GetError();
    PlayerDriver driver;
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Place({-100, PlayerDriver::kFloorY});
        if (frame == 10)
            pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
        if (frame == 20) {
            pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
            pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
        }
        if (frame == 22)
            pad.SetButton(SDL_CONTROLLER_BUTTON_A, false);
        if (frame == 30)
            PlayerDriver::Quit();
    };
    driver.Run();
    pad.Unplug();
    platform::CloseGamepad();
    // Like a key: read at the next poll, which asks for "Move" in that frame.
    EXPECT_EQ(driver.FirstFrameIn("Move", 10), 12);
    EXPECT_GT(driver.At(19).velocity.x, 0.0f);
    const int jump = driver.FirstFrameIn("Jump", 20);
    EXPECT_GT(jump, 20);
    EXPECT_LT(jump, 24);
}

TEST(PlayerWalkTest, AJumpStartsAtItsHeightsSpeedAndLandsWithDustAndAThud) {
    PlayerDriver driver;
    int landed = -1;
    size_t dustBefore = 0;
    Vector2 dust;
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Place({-100, PlayerDriver::kFloorY});
        if (frame == 20) {
            dustBefore = Factory::FindObjects("landing_particles").size();
            PlayerDriver::Press(kSpace);
        }
        if (frame == 22)
            PlayerDriver::Release(kSpace);
        const auto control = PlayerDriver::Control();
        if (frame > 30 && landed < 0 && control->IsCurrentState("Idle")) {
            landed = frame;
            const auto all = Factory::FindObjects("landing_particles");
            ASSERT_EQ(all.size(), dustBefore + 1);
            dust = all.back()->GetComponent<TransformComponent>()->transform.get().translation;
        }
        if (frame == 100)
            PlayerDriver::Quit();
    };
    driver.Run();
    // Pressed at the poll of frame 21; "Jump" runs from frame 22.
    ASSERT_EQ(driver.At(22).state, "Jump");
    EXPECT_NEAR(driver.At(22).velocity.y + kGravityStep, (150.0f + 49.500004f) / 0.3f, 0.01f);
    EXPECT_NEAR(driver.At(22).velocity.y + kGravityStep, 665.0f, 0.01f);
    // Off the ground, the jump's second update hands over to "Fall", which carries the rise.
    const int fall = driver.FirstFrameIn("Fall", 22);
    EXPECT_EQ(fall, 24);
    ASSERT_GT(landed, fall);
    // The dust comes out at the feet.
    EXPECT_NEAR(dust.x, -100.0f, 0.01f);
    EXPECT_NEAR(dust.y, driver.At(landed - 1).position.y - 64.0f, 20.0f);
    // The script sees "Idle" a frame after the landing frame.
    EXPECT_TRUE(driver.At(landed - 1).Started("Landing"));
    EXPECT_TRUE(driver.At(22).Started("jump"));
    EXPECT_EQ(driver.At(22).animation, "Jump");
    // The landing plays "Land"; its end goes back to the breathing loop.
    EXPECT_EQ(driver.At(landed - 1).animation, "Land");
    const int idleAgain = [&] {
        for (const PlayerFrame& record : driver.frames)
            if (record.frame >= landed && record.animation == "Idle")
                return record.frame;
        return -1;
    }();
    EXPECT_GT(idleAgain, landed);
    EXPECT_LT(idleAgain, landed + 20) << "\"Land\" lasts 0.24 s";
}

} // namespace

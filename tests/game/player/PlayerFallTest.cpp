// Falling in the real game: the air jump just off a ledge, none after a jump, the short walk's
// clamped fall, standing on objects.
#include "game/player/PlayerControlComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"

#include "PlayerDriver.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kKeyA = 'A';
constexpr std::uint64_t kKeyD = 'D';
constexpr std::uint64_t kSpace = 32;
// On the ledge (top -64), by its right end (640).
const Vector2 kLedgeEnd{610.0f, -6.4f};

// Walks off the ledge's right end and presses the jump `delay` frames into the fall; answers
// whether the hero jumped.
bool JumpsIntoTheFall(int delay) {
    PlayerDriver driver;
    int fall = -1;
    int pressed = -1;
    driver.script = [&](int frame) {
        const auto control = PlayerDriver::Control();
        if (frame == 1)
            PlayerDriver::Place(kLedgeEnd);
        if (frame == 10)
            PlayerDriver::Press(kKeyD);
        // The script sees the fall in the frame after its first update.
        if (fall < 0 && frame > 10 && control->IsCurrentState("Fall"))
            fall = frame - 1;
        // A key pushed now is "pressed this frame" at the next frame's poll.
        if (fall >= 0 && frame == fall + delay - 1) {
            pressed = frame + 1;
            PlayerDriver::Press(kSpace);
        }
        if (frame == 80)
            PlayerDriver::Quit();
    };
    driver.Run();
    EXPECT_GT(fall, 10);
    return pressed > 0 && driver.FirstFrameIn("Jump", pressed) >= 0;
}

TEST(PlayerFallTest, AnAirJumpWorksJustAfterLeavingALedgeOnly) {
    // The air jump cooldown is 0.15 s: 0.1 s into the fall jumps, 0.2 s does not.
    EXPECT_TRUE(JumpsIntoTheFall(6));
    EXPECT_FALSE(JumpsIntoTheFall(12));
}

TEST(PlayerFallTest, AJumpLeavesNoAirJumpAndAnAirJumpRaisesNoDust) {
    PlayerDriver driver;
    size_t dust = 0;
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Place({-100, PlayerDriver::kFloorY});
        if (frame == 10) {
            dust = Factory::FindObjects("landing_particles").size();
            PlayerDriver::Press(kSpace);
        }
        if (frame == 12)
            PlayerDriver::Release(kSpace);
        // Well into the fall of the jump.
        if (frame == 16)
            PlayerDriver::Press(kSpace);
        if (frame == 17) {
            EXPECT_EQ(Factory::FindObjects("landing_particles").size(), dust);
        }
        if (frame == 80)
            PlayerDriver::Quit();
    };
    driver.Run();
    EXPECT_EQ(driver.At(12).state, "Jump");
    for (int frame = 14; frame < 30; ++frame)
        EXPECT_NE(driver.At(frame).state, "Jump") << frame;
}

TEST(PlayerFallTest, AShortWalkOffALedgeFallsAtAFifthOfTheTopSpeed) {
    PlayerDriver driver;
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Place({244, -6.4f});
        // Left is held from the start, so "Idle" walks at its third update, close to the edge.
        if (frame == 2)
            PlayerDriver::Press(kKeyA);
        if (frame == 40)
            PlayerDriver::Quit();
    };
    driver.Run();
    const int fall = driver.FirstFrameIn("Fall", 3);
    const int move = driver.FirstFrameIn("Move", 3);
    ASSERT_GT(move, 0);
    ASSERT_GT(fall, move);
    // Walked less than 0.1 s: the fall starts at -0.2 x 400; its first update already pushes left
    // by the air acceleration of 30.
    ASSERT_LT(fall - move, 6);
    EXPECT_NEAR(driver.At(fall).velocity.x, -80.0f - 30.0f, 0.01f);
}

TEST(PlayerFallTest, TheHeroStandsOnAPlatformButNotOnAWall) {
    PlayerDriver driver;
    bool onPlatform = false;
    bool atWall = true;
    driver.script = [&](int frame) {
        const auto control = PlayerDriver::Control();
        // The platform's top is at 116.
        if (frame == 1)
            PlayerDriver::Place({-100, 200}, "Fall");
        if (frame == 40) {
            onPlatform = control->standing && control->IsCurrentState("Idle");
            // On the floor, walking into the wall's right side (it spans x -732 to -668).
            PlayerDriver::Place({-640, PlayerDriver::kFloorY});
            PlayerDriver::Press(kKeyA);
        }
        if (frame == 70) {
            atWall = control->standing;
            PlayerDriver::Quit();
        }
    };
    driver.Run();
    EXPECT_TRUE(onPlatform);
    EXPECT_NEAR(driver.At(39).position.y, 116.0f + 57.6f, 1.0f);
    EXPECT_FALSE(atWall);
    EXPECT_NEAR(driver.At(69).position.x, -668.0f + 17.6f, 1.0f) << "stopped by the wall";
}

} // namespace

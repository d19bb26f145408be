/*
 * Plugs a virtual controller into SDL, sets its inputs and reads them back through the platform's
 * gamepad state, then sends rumble the other way. The platform finds the pad by itself; the tests
 * never open it explicitly.
 */
#include "platform/Gamepad.h"

#include "support/VirtualPad.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

class VirtualPadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pad.Plug()) << SDL_GetError(); }
    void TearDown() override {
        pad.Unplug();
        platform::CloseGamepad();
    }

    VirtualPad pad;
};

TEST_F(VirtualPadTest, ReadsButtonsTriggersAndSticksInThePadLayout) {
    const SDL_GameControllerButton pressed[] = {SDL_CONTROLLER_BUTTON_A,
                                                SDL_CONTROLLER_BUTTON_Y,
                                                SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                                SDL_CONTROLLER_BUTTON_START,
                                                SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                SDL_CONTROLLER_BUTTON_LEFTSTICK};
    for (SDL_GameControllerButton button : pressed)
        pad.SetButton(button, true);
    // SDL's trigger range of 0 to 32767 is scaled to 0 to 255.
    pad.SetTriggerReading(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    pad.SetTriggerReading(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768); // all the way up
    pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 12000);
    pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, 20000); // down

    platform::GamepadState state;
    ASSERT_TRUE(platform::GetGamepadState(state));
    EXPECT_EQ(state.buttons, platform::pad::A | platform::pad::Y | platform::pad::DpadLeft |
                                 platform::pad::Start | platform::pad::RightShoulder |
                                 platform::pad::LeftThumb);
    EXPECT_EQ(state.leftTrigger, 255);
    EXPECT_EQ(state.rightTrigger, 0);
    EXPECT_EQ(state.thumbLX, -32768);
    // SDL counts down as positive and the pad layout counts up as positive, so the sign turns.
    // Negating -32768 gives 32768, which a signed 16-bit value cannot hold, so it is limited to
    // 32767; 20000 simply becomes -20000.
    EXPECT_EQ(state.thumbLY, 32767);
    EXPECT_EQ(state.thumbRX, 12000);
    EXPECT_EQ(state.thumbRY, -20000);
}

TEST_F(VirtualPadTest, RumbleDrivesTheLowFrequencyMotorWithTheLeftSpeed) {
    // The two speeds differ so that swapped motors would show.
    platform::SetGamepadRumble(40000, 1000);
    EXPECT_EQ(pad.rumble().low, 40000);
    EXPECT_EQ(pad.rumble().high, 1000);
    platform::SetGamepadRumble(0, 0);
    EXPECT_EQ(pad.rumble().low, 0);
    EXPECT_EQ(pad.rumble().high, 0);
}

TEST_F(VirtualPadTest, PicksUpAndDropsControllersWhileRunning) {
    EXPECT_TRUE(platform::IsGamepadConnected());
    pad.Unplug();
    platform::GamepadState state;
    // Without a controller the read reports failure instead of handing out a state to use.
    EXPECT_FALSE(platform::GetGamepadState(state));
    EXPECT_FALSE(platform::IsGamepadConnected());
    ASSERT_TRUE(pad.Plug());
    pad.SetButton(SDL_CONTROLLER_BUTTON_B, true);
    ASSERT_TRUE(platform::GetGamepadState(state));
    // Equality, not a bit test: the replugged pad must report B and nothing else.
    EXPECT_EQ(state.buttons, platform::pad::B);
}

} // namespace

/*
 * Plays a virtual controller through input frames and checks key events, trigger and stick values,
 * the switch of control type and the rumble sent back to the pad. A test sets buttons or axes,
 * calls Frame, then reads the input functions or the recorded broadcasts. ControlType, the
 * vibration and the frame timing are shared beyond a single test, so the fixture sets or clears
 * them around each one.
 */
#include "app/FrameRateController.h"
#include "app/Input.h"
#include "platform/Gamepad.h"

#include "WindowTestSupport.h"
#include "support/FakeClock.h"
#include "support/VirtualPad.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Gamepad 0 is a virtual controller in SDL's standard layout.
class GamepadInputTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(pad.Plug()) << SDL_GetError();
        LoadBindings(R"({"Controller": {"jump": 10, "aim": 14}})");
        // Starts away from the controller, so that a switch to it shows up as a broadcast.
        ControlType = kControlKeyboardMouse;
    }
    void TearDown() override {
        pad.Unplug();
        platform::CloseGamepad();
        SetGamepadVibration(0.0f, 0, 0);
        FrameRateController::Reset();
        WindowTest::TearDown();
    }

    void SetAxis(SDL_GameControllerAxis axis, Sint16 value) { pad.SetAxis(axis, value); }
    // A trigger reading of about `of255` on the pad's 0..255 scale.
    void SetTrigger(SDL_GameControllerAxis axis, int of255) {
        // Integer division cuts the fraction: 90 becomes 90 * 32767 / 255 = 11564, slightly under
        // the exact value, so the test that reads the trigger back allows a difference of 1.
        pad.SetTriggerReading(axis, of255 * 32767 / 255);
    }

    VirtualPad pad;
};

TEST_F(GamepadInputTest, ButtonsAndTriggersBecomeControllerKeys) {
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    pad.SetButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 90);
    SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 80);
    Frame();
    std::vector<unsigned char> keys;
    for (const KeyDownEvent& event : broadcasts.keyDowns) {
        EXPECT_EQ(event.device, kDeviceController);
        keys.push_back(event.key);
    }
    // The keys arrive in ascending order of their codes, not in the order they were set: the
    // shoulder's 8 comes before A's 10, and the left trigger counts as key 14.
    EXPECT_EQ(keys, (std::vector<unsigned char>{8, 10, 14})) << "80 itself is not above 80";
    EXPECT_TRUE(IsActionPressed("jump", true));
    EXPECT_TRUE(IsActionPressed("aim", true));
    EXPECT_NEAR(GetLeftTrigger(), 90, 1);
    EXPECT_TRUE(broadcasts.controlTypes.empty()) << "buttons never switch the control type";

    pad.SetButton(SDL_CONTROLLER_BUTTON_A, false);
    Frame();
    ASSERT_EQ(broadcasts.keyUps.size(), 1u);
    EXPECT_EQ(broadcasts.keyUps[0].key, 10);
    EXPECT_FALSE(IsActionPressed("jump"));
}

TEST_F(GamepadInputTest, TheDeadZoneKeepsFifteenThousandItself) {
    struct StickCase {
        Sint16 x;
        Sint16 sdlY; // SDL's y points down
        Vector2 withDeadZone;
    };
    // The dead zone works on each axis alone: with x at -14999 and y at 32767, x drops to 0 while
    // y stays. SDL's y changes sign, and -32768 ends at 32767, the largest signed 16-bit value.
    const StickCase cases[] = {
        {14999, -14999, {0.0f, 0.0f}},           {15000, -15000, {15000.0f, 15000.0f}},
        {-15000, 15000, {-15000.0f, -15000.0f}}, {-14999, 32767, {0.0f, -32767.0f}},
        {-32768, -32768, {-32768.0f, 32767.0f}},
    };
    for (const StickCase& c : cases) {
        SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, c.x);
        SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, c.sdlY);
        Frame();
        EXPECT_EQ(GetRightStick(true).x, c.withDeadZone.x) << c.x;
        EXPECT_EQ(GetRightStick(true).y, c.withDeadZone.y) << c.sdlY;
        EXPECT_EQ(GetRightStick(false).x, static_cast<float>(c.x));
    }
}

TEST_F(GamepadInputTest, AStickTouchSwitchesToTheControllerOnce) {
    SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 10000); // inside the dead zone
    Frame();
    EXPECT_TRUE(broadcasts.controlTypes.empty());

    SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
    Frame();
    SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    Frame();
    ASSERT_EQ(broadcasts.controlTypes.size(), 1u);
    EXPECT_EQ(broadcasts.controlTypes[0].previousType, kControlKeyboardMouse);
    EXPECT_EQ(broadcasts.controlTypes[0].newType, kControlController);
    EXPECT_EQ(ControlType, kControlController);

    // Back to the keyboard; the stick still held switches to the controller again.
    SetControlType(kControlKeyboardMouse);
    Frame();
    // Broadcast 0 is the first stick touch, 1 the call to SetControlType and 2 the stick still
    // held.
    ASSERT_EQ(broadcasts.controlTypes.size(), 3u);
    EXPECT_EQ(broadcasts.controlTypes[2].previousType, kControlKeyboardMouse);
    EXPECT_EQ(broadcasts.controlTypes[2].newType, kControlController);
}

TEST_F(GamepadInputTest, VibrationCountsDownInFrameTime) {
    FakeClock clock;
    FrameRateController::SetLimiter(false);
    // Each frame is slow enough to count as the longest frame, 1/30 s.
    const auto endFrame = [&] {
        FrameRateController::BeginFrame();
        clock.AdvanceMilliseconds(100.0);
        FrameRateController::EndFrame();
    };
    endFrame();
    SetGamepadVibration(0.15f, 30000, 30000);
    // Four steps of 1/30 s leave 0.15 - 0.133 = 0.017 s, so the motors still run. The fifth step
    // would go below zero: the time stops at 0 and both motors are switched off.
    for (int frame = 0; frame < 4; ++frame) {
        Frame();
        EXPECT_EQ(pad.rumble().low, 30000) << frame;
        EXPECT_EQ(pad.rumble().high, 30000) << frame;
        endFrame();
    }
    Frame();
    EXPECT_EQ(pad.rumble().low, 0);
    EXPECT_EQ(pad.rumble().high, 0);
    EXPECT_EQ(GetGamepadVibration().secondsLeft, 0.0f);
}

TEST_F(GamepadInputTest, WithoutAPadNothingOfItChanges) {
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    Frame();
    EXPECT_TRUE(IsGamepadConnected());
    pad.Unplug();
    SetGamepadVibration(0.5f, 100, 200);
    Frame();
    EXPECT_FALSE(IsGamepadConnected());
    // Key 10 does not even age from pressed to down, and no key-up is sent for the button lost
    // with the pad.
    EXPECT_EQ(KeyStates().controller.current[10], kKeyPressed) << "the last state stays";
    EXPECT_EQ(GetGamepadVibration().secondsLeft, 0.5f);
    EXPECT_TRUE(broadcasts.keyUps.empty());
}

} // namespace

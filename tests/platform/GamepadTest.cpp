#include "platform/Gamepad.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

struct Rumble {
    Uint16 low = 0;
    Uint16 high = 0;
    int calls = 0;
};

int RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    auto* rumble = static_cast<Rumble*>(userdata);
    rumble->low = low;
    rumble->high = high;
    ++rumble->calls;
    return 0;
}

// A virtual game controller in SDL's standard layout, plugged in for the test.
class VirtualPadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        Plug();
    }
    void TearDown() override {
        Unplug();
        platform::CloseGamepad();
    }

    void Plug() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.userdata = &rumble;
        desc.Rumble = &RecordRumble;
        deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(deviceIndex, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(deviceIndex);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
    }
    void Unplug() {
        if (!joystick)
            return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == id)
                SDL_JoystickDetachVirtual(index);
        }
    }
    // SDL reads a trigger's raw value v as about (v + 32768) / 2.
    void SetTrigger(SDL_GameControllerAxis axis, int reading) {
        SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(reading * 2 - 32768));
    }

    Rumble rumble;
    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(VirtualPadTest, ReadsButtonsTriggersAndSticksInThePadLayout) {
    const SDL_GameControllerButton pressed[] = {SDL_CONTROLLER_BUTTON_A,
                                                SDL_CONTROLLER_BUTTON_Y,
                                                SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                                SDL_CONTROLLER_BUTTON_START,
                                                SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                SDL_CONTROLLER_BUTTON_LEFTSTICK};
    for (SDL_GameControllerButton button : pressed)
        SDL_JoystickSetVirtualButton(joystick, button, SDL_PRESSED);
    SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768); // all the way up
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, 12000);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTY, 20000); // down

    platform::GamepadState state;
    ASSERT_TRUE(platform::GetGamepadState(state));
    EXPECT_EQ(state.buttons, platform::pad::A | platform::pad::Y | platform::pad::DpadLeft |
                                 platform::pad::Start | platform::pad::RightShoulder |
                                 platform::pad::LeftThumb);
    EXPECT_EQ(state.leftTrigger, 255);
    EXPECT_EQ(state.rightTrigger, 0);
    EXPECT_EQ(state.thumbLX, -32768);
    EXPECT_EQ(state.thumbLY, 32767);
    EXPECT_EQ(state.thumbRX, 12000);
    EXPECT_EQ(state.thumbRY, -20000);
}

TEST_F(VirtualPadTest, RumbleDrivesTheLowFrequencyMotorWithTheLeftSpeed) {
    platform::SetGamepadRumble(40000, 1000);
    EXPECT_EQ(rumble.low, 40000);
    EXPECT_EQ(rumble.high, 1000);
    platform::SetGamepadRumble(0, 0);
    EXPECT_EQ(rumble.low, 0);
    EXPECT_EQ(rumble.high, 0);
}

TEST_F(VirtualPadTest, PicksUpAndDropsControllersWhileRunning) {
    EXPECT_TRUE(platform::IsGamepadConnected());
    Unplug();
    platform::GamepadState state;
    EXPECT_FALSE(platform::GetGamepadState(state));
    EXPECT_FALSE(platform::IsGamepadConnected());
    Plug();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    ASSERT_TRUE(platform::GetGamepadState(state));
    EXPECT_EQ(state.buttons, platform::pad::B);
}

} // namespace

#pragma once
#include <cstdint>

namespace platform {

// Gamepad 0 in the layout of the classic Windows pad interface: button bits, triggers 0..255,
// sticks -32768..32767 with y up.
struct GamepadState {
    std::uint16_t buttons = 0;
    std::uint8_t leftTrigger = 0;
    std::uint8_t rightTrigger = 0;
    std::int16_t thumbLX = 0;
    std::int16_t thumbLY = 0;
    std::int16_t thumbRX = 0;
    std::int16_t thumbRY = 0;
};

namespace pad {
inline constexpr std::uint16_t DpadUp = 0x0001, DpadDown = 0x0002, DpadLeft = 0x0004, DpadRight = 0x0008,
                               Start = 0x0010, Back = 0x0020, LeftThumb = 0x0040, RightThumb = 0x0080,
                               LeftShoulder = 0x0100, RightShoulder = 0x0200, A = 0x1000, B = 0x2000,
                               X = 0x4000, Y = 0x8000;
}

// Reads gamepad 0, the first SDL game controller; false when none is connected. Controllers
// plugged in or pulled out are picked up here.
bool GetGamepadState(GamepadState& state);
bool IsGamepadConnected();
// Motor speeds of gamepad 0, the left one on the low-frequency motor; kept until changed.
// Without a pad nothing happens.
void SetGamepadRumble(std::uint16_t leftSpeed, std::uint16_t rightSpeed);
// Lets go of the controller (and of SDL's controller support).
void CloseGamepad();

} // namespace platform

#pragma once
#include <SDL_keycode.h>
#include <SDL_scancode.h>

namespace platform {

// Windows virtual-key codes, which the input bindings are written in.
namespace vk {
inline constexpr int Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12,
                     Escape = 0x1B, Space = 0x20, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28,
                     F1 = 0x70, F10 = 0x79, F12 = 0x7B;
}

// The virtual-key code of a key, 0 for a key Windows has no code for. Letters follow the keyboard
// layout, as on Windows; every other key is taken by its position.
int VirtualKeyFor(SDL_Scancode scancode, SDL_Keycode keycode);

} // namespace platform

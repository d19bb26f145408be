#pragma once
#include <cstdint>

namespace platform {

// The window messages the game's window procedure sees, in the order they happened. The word
// parameter carries what the Windows message would: the virtual-key code of a key message, and
// the wheel delta in the high 16 bits of a wheel message (so its sign as a 32-bit value is the
// direction of the turn).
enum class MessageKind {
    KeyDown,
    KeyUp,
    // Alt, F10 and keys pressed or released while Alt is held: left to the default handling.
    SysKeyDown,
    SysKeyUp,
    LeftButtonDown,
    LeftButtonUp,
    RightButtonDown,
    RightButtonUp,
    MouseWheel,
    Move,
    Size,
    Close,
    Destroy,
    Quit,
};

struct Message {
    MessageKind kind;
    std::uint64_t wparam = 0;
};

// One notch of the wheel, as Windows counts it.
inline constexpr int kWheelDelta = 120;

} // namespace platform

#pragma once

// How the player plays: 1 keyboard and mouse, 2 controller; 3 at program start, which is neither.
// The input poll switches it to the controller when a stick moves; SetControlType does the rest.
inline constexpr unsigned char kControlKeyboardMouse = 1;
inline constexpr unsigned char kControlController = 2;
inline constexpr unsigned char kControlUnknown = 3;

extern unsigned char ControlType;

// Switches to the type (0, a mouse key, counts as keyboard and mouse), broadcasts the change and
// confines the cursor to the window and shows the game's cursor unless the controller is now in
// use. No change, nothing sent.
void SetControlType(unsigned char type);

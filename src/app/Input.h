#pragma once
// Input: keyboard, mouse and gamepad 0 as per-key states asked about by action name, broadcast
// key, mouse-move and control-type events, the cursor on the virtual screen and the sticks.
// A module of free operations over process-wide state. The window procedure hands it the key
// and button messages as they arrive; PollInput, once per frame, turns them into events.
#include "app/ControlType.h"
#include "app/InputEvents.h"
#include "foundation/Vector2.h"
#include "platform/WindowMessage.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Devices as numbered in key events.
inline constexpr unsigned char kDeviceMouse = 0;
inline constexpr unsigned char kDeviceKeyboard = 1;
inline constexpr unsigned char kDeviceController = 2;

inline constexpr unsigned kKeyboardKeyCount = 255;
inline constexpr unsigned kControllerKeyCount = 16;
inline constexpr unsigned kMouseButtonCount = 2;

// Controller indices: 0-3 d-pad up, down, left, right; 4 start; 5 back; 6, 7 stick presses;
// 8, 9 shoulders; 10-13 A, B, X, Y; 14, 15 left and right trigger (down above 80 of 255).
inline constexpr unsigned char kControllerLeftTrigger = 14;
inline constexpr unsigned char kControllerRightTrigger = 15;

// Action name to key index, per device: a virtual-key code, a controller index, a mouse button
// (0 left, 1 right).
struct InputActionMaps {
    std::map<std::string, unsigned char> keyboard;
    std::map<std::string, unsigned char> controller;
    std::map<std::string, unsigned char> mouse;
};

// 0 up, 1 down, 2 went down at this poll.
inline constexpr unsigned char kKeyUp = 0;
inline constexpr unsigned char kKeyDown = 1;
inline constexpr unsigned char kKeyPressed = 2;

struct KeyStateTable {
    std::vector<unsigned char> current;
    std::vector<unsigned char> previous;
};

struct InputKeyStates {
    KeyStateTable keyboard;
    KeyStateTable controller;
    KeyStateTable mouse;
};

struct GamepadVibration {
    float secondsLeft = 0.0f;
    std::uint16_t leftSpeed = 0;
    std::uint16_t rightSpeed = 0;
};

// Zeroes every state and the vibration, then reads the bindings. Throws when the file cannot be
// read or a binding is not an unsigned number (or, on the keyboard, a string).
void LoadInputs(const std::string& path = "data\\load\\Inputs.json");

// Records a key, button or wheel message; false for any other message.
bool HandleInputMessage(platform::MessageKind message, std::uint64_t wparam);

// Once per frame and per loading frame, after the message pump.
void PollInput();

// Advances one key: a new press becomes 2 and, with the window focused, a KeyDownEvent; 2 becomes
// 1; a release sends a KeyUpEvent with the window focused.
void UpdateKeyState(unsigned char& current, unsigned char& previous, unsigned char key, unsigned char device);

// Down on the keyboard, the controller or the mouse (in that order); with onlyThisFrame, only
// when it went down at this poll.
bool IsActionPressed(const std::string& action, bool onlyThisFrame = false);

// The keys bound to the action read as held, not as new, and send no KeyDownEvent.
void SetActionHeld(const std::string& action);

// Raw stick units, x right, y up; with the dead zone each axis inside (-15000, 15000) reads 0.
Vector2 GetLeftStick(bool applyDeadZone);
Vector2 GetRightStick(bool applyDeadZone);

// 1 or -1 in the frame whose pump got a wheel turn away from or towards the user, else 0.
int GetMouseWheel();

// The cursor on the 1280 x 720 virtual screen, origin at the centre, y up, as of the last poll.
Vector2 GetCursorPosition();
Vector2 GetCursorMovement();
unsigned char GetLeftTrigger();

// The pad vibrates at these speeds until the seconds have passed in frame time.
void SetGamepadVibration(float seconds, std::uint16_t leftSpeed, std::uint16_t rightSpeed);
const GamepadVibration& GetGamepadVibration();

const InputActionMaps& ActionMaps();
const InputKeyStates& KeyStates();

bool IsGamepadConnected();

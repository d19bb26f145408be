/*
 * Turns raw device input into per-key states, events and cursor and stick values, all held in one
 * process-wide state. Window messages only write a key's current value; PollInput later compares
 * it with the previous one, which is where presses and releases are recognised and sent as events.
 * The gamepad brings no messages, so each poll reads it whole and passes it through the same
 * comparison. Queries by action name go through the maps that LoadInputs fills, so it has to run
 * before any action can match. The poll belongs after the message pump, or keys would lag a frame
 * behind.
 */
#include "app/Input.h"

#include "app/FrameRateController.h"
#include "app/WindowManager.h"
#include "foundation/DataError.h"
#include "foundation/MathUtils.h"
#include "foundation/Parser.h"
#include "foundation/events/EventDispatcher.h"
#include "graphics/Letterbox.h"
#include "platform/Gamepad.h"
#include "platform/Window.h"

#include <cstdint>
#include <utility>

namespace {

constexpr float kDeadZone = 15000.0f;
constexpr std::uint8_t kTriggerThreshold = 80;

// The pad's button bits in controller-index order (0x0400 and 0x0800 are not buttons).
constexpr std::uint16_t kButtonBits[] = {0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040,
                                         0x0080, 0x0100, 0x0200, 0x1000, 0x2000, 0x4000, 0x8000};

KeyStateTable MakeTable(unsigned size) {
    return {std::vector<unsigned char>(size, 0), std::vector<unsigned char>(size, 0)};
}

struct InputState {
    InputActionMaps maps;
    InputKeyStates states{MakeTable(kKeyboardKeyCount), MakeTable(kControllerKeyCount),
                          MakeTable(kMouseButtonCount)};
    Vector2 cursor;
    Vector2 previousCursor;
    Vector2 cursorMovement;
    std::int32_t wheelValue = 0;
    // A turn counts from the poll after its message to the next poll, and never again. (Every
    // frame polls, so that is the frame whose pump received it.)
    bool wheelTurned = false;
    bool wheelSeen = false;
    Vector2 leftStick;
    Vector2 rightStick;
    unsigned char leftTrigger = 0;
    GamepadVibration vibration;
};

// Built on first use, so the tables have their full size before any caller can index them.
InputState& State() {
    static InputState state;
    return state;
}

void Send(kesh::Event& event) {
    kesh::EventDispatcher::getInstance().SendEvent(event);
}

// Keeps the low eight bits, so 321 would bind key 65. A value that JsonCpp cannot convert to an
// unsigned number throws, and LoadInputs turns that into an error naming the binding.
unsigned char LowByte(const Json::Value& value) {
    return static_cast<unsigned char>(value.asUInt() & 0xFFu);
}

// Every binding of one section; place follows the binding being read.
void BindAll(const Json::Value& root, const std::string& key, std::map<std::string, unsigned char>& map,
             std::string& place) {
    // Set before the section is checked, so that an error about the section itself names it and
    // not the last binding of the section before.
    place = key;
    const Json::Value& section = Utils::ExpectObject(root[key], key);
    for (auto it = section.begin(); it != section.end(); ++it) {
        place = key + "." + it.name();
        map[it.name()] = LowByte(*it);
    }
}

bool IsDown(const KeyStateTable& table, const std::map<std::string, unsigned char>& map,
            const std::string& action, bool onlyThisFrame) {
    const auto found = map.find(action);
    // An unbound action, or an index the device does not have, such as mouse button 2, counts as
    // not down.
    if (found == map.end() || found->second >= table.current.size())
        return false;
    const unsigned char state = table.current[found->second];
    // A key that has just gone down is in state 2, which satisfies both questions; a held key in
    // state 1 satisfies only the second.
    return onlyThisFrame ? state == kKeyPressed : state != kKeyUp;
}

void Hold(KeyStateTable& table, const std::map<std::string, unsigned char>& map, const std::string& action) {
    const auto found = map.find(action);
    if (found == map.end() || found->second >= table.current.size())
        return;
    // With both values at 1, the next UpdateKeyState sees no change and sends no KeyDownEvent.
    // Setting only the current value would look like a new press. A later release is still
    // noticed, because the previous value is not up.
    table.current[found->second] = kKeyDown;
    table.previous[found->second] = kKeyDown;
}

void UpdateTable(KeyStateTable& table, unsigned char device) {
    for (std::size_t key = 0; key < table.current.size(); ++key)
        UpdateKeyState(table.current[key], table.previous[key], static_cast<unsigned char>(key), device);
}

Vector2 WithDeadZone(Vector2 stick, bool applyDeadZone) {
    if (applyDeadZone) {
        // Each axis is tested alone, so (20000, 9000) becomes (20000, 0): a slightly slanted push
        // turns into a straight one. An axis beyond the limit keeps its full value and is not
        // rescaled.
        if (stick.x > -kDeadZone && stick.x < kDeadZone)
            stick.x = 0.0f;
        if (stick.y > -kDeadZone && stick.y < kDeadZone)
            stick.y = 0.0f;
    }
    return stick;
}

void PollCursor(InputState& state) {
    state.previousCursor = state.cursor;
    const int width = WindowManager::GetWidth();
    const int height = WindowManager::GetHeight();
    const platform::WindowSize client = platform::GetClientSize();
    // A minimised window has no client area to map the mouse into: the cursor stays put.
    if (width <= 0 || height <= 0 || client.width <= 0 || client.height <= 0) {
        state.cursorMovement = Vector2();
        return;
    }
    const platform::WindowPoint mouse = platform::GetMousePosition();
    // Moves the origin to the window's centre and turns y upwards. In an 800 x 600 window, the
    // mouse at (500, 200) becomes (100, 100).
    const Vector2 centred(static_cast<float>(mouse.x - width / 2),
                          static_cast<float>(-(mouse.y - height / 2)));
    // The letterbox translation is measured from the window's corner, but these coordinates are
    // taken from its centre, where the bars cancel out: only the scale applies.
    const Matrix3 letterbox = ComputeLetterboxMatrix(client.width, client.height);
    state.cursor = Vector2(centred.x * letterbox.m[0], centred.y * letterbox.m[4]);
    state.cursorMovement = state.cursor - state.previousCursor;
    // Listeners hear only of real movement; a resting mouse sends nothing, although its zero
    // movement is still stored.
    if (!math::IsNearZero(state.cursorMovement.x) || !math::IsNearZero(state.cursorMovement.y)) {
        MouseMoveEvent event(state.cursorMovement);
        Send(event);
    }
}

void PollGamepad(InputState& state) {
    platform::GamepadState pad;
    if (!platform::GetGamepadState(pad))
        return;
    KeyStateTable& table = state.states.controller;
    for (std::size_t index = 0; index < std::size(kButtonBits); ++index) {
        // The pad reports only up or down, so a held button is written as 1 at every poll. At the
        // first poll, 1 after 0 becomes 2; at the second, 1 after 2 stays 1. The pressed state
        // thus lasts one poll here too. Bit 0x1000 stands at position 10, which is the A button.
        table.current[index] = (pad.buttons & kButtonBits[index]) != 0 ? kKeyDown : kKeyUp;
        UpdateKeyState(table.current[index], table.previous[index], static_cast<unsigned char>(index),
                       kDeviceController);
    }
    // Triggers are analogue and are made into keys here: 80 still reads as up, 81 as down. The
    // left one's raw value is kept as well, for GetLeftTrigger.
    table.current[kControllerLeftTrigger] = pad.leftTrigger > kTriggerThreshold ? kKeyDown : kKeyUp;
    state.leftTrigger = pad.leftTrigger;
    UpdateKeyState(table.current[kControllerLeftTrigger], table.previous[kControllerLeftTrigger],
                   kControllerLeftTrigger, kDeviceController);
    table.current[kControllerRightTrigger] = pad.rightTrigger > kTriggerThreshold ? kKeyDown : kKeyUp;
    UpdateKeyState(table.current[kControllerRightTrigger], table.previous[kControllerRightTrigger],
                   kControllerRightTrigger, kDeviceController);

    // Stored raw, because the dead zone is each caller's choice in GetLeftStick and GetRightStick.
    state.leftStick = Vector2(pad.thumbLX, pad.thumbLY);
    state.rightStick = Vector2(pad.thumbRX, pad.thumbRY);

    GamepadVibration& vibration = state.vibration;
    if (vibration.secondsLeft > 0.0f) {
        vibration.secondsLeft -= static_cast<float>(FrameRateController::getLastFrameDuration());
        // Clearing the whole record also zeroes the speeds, so the call below stops the motors in
        // the same poll in which the time runs out.
        if (vibration.secondsLeft <= 0.0f)
            vibration = GamepadVibration{};
    }
    platform::SetGamepadRumble(vibration.leftSpeed, vibration.rightSpeed);

    // Uses the sticks stored above, with the dead zone, so that a stick resting slightly off
    // centre does not take control from the keyboard and mouse.
    if (ControlType != kControlController &&
        (GetRightStick(true).LengthSquared() > 0.0f || GetLeftStick(true).LengthSquared() > 0.0f)) {
        // The event is built while ControlType still holds the old type, and sent after the
        // change, so listeners that read ControlType see the new one.
        ControlTypeChangeEvent event(ControlType, kControlController);
        ControlType = kControlController;
        Send(event);
    }
}

} // namespace

bool KeyEvent::IsAction(const std::string& action) const {
    const InputActionMaps& maps = State().maps;
    const std::map<std::string, unsigned char>* map = nullptr;
    if (device == kDeviceKeyboard)
        map = &maps.keyboard;
    else if (device == kDeviceController)
        map = &maps.controller;
    else if (device == kDeviceMouse)
        map = &maps.mouse;
    if (!map)
        return false;
    // The lookup goes from action to key, so several actions may share a key and each of them
    // matches the event.
    const auto found = map->find(action);
    return found != map->end() && found->second == key;
}

void LoadInputs(const std::string& path) {
    InputState& state = State();
    // Clearing comes before the file is read, so a failed load leaves no old bindings or held keys
    // behind.
    state.states = {MakeTable(kKeyboardKeyCount), MakeTable(kControllerKeyCount),
                    MakeTable(kMouseButtonCount)};
    state.vibration = GamepadVibration{};
    state.maps = InputActionMaps{};

    const Json::Value root = Parser::ParseFile(path);
    std::string place;
    try {
        place = "Keyboard";
        const Json::Value& keyboard = Utils::ExpectObject(root["Keyboard"], place);
        for (auto it = keyboard.begin(); it != keyboard.end(); ++it) {
            place = "Keyboard." + it.name();
            if (it->isString()) {
                const std::string text = it->asString();
                // Only the first character counts, as its character code. "W" gives 87, which is
                // also the virtual-key code of that key; a lower-case "w" would give 119, which is
                // another key.
                state.maps.keyboard[it.name()] = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
            } else {
                state.maps.keyboard[it.name()] = LowByte(*it);
            }
        }
        BindAll(root, "Controller", state.maps.controller, place);
        BindAll(root, "Mouse", state.maps.mouse, place);
    } catch (const Json::Exception& error) {
        // Start-up ends here either way; the line after the library's message says where.
        throw Utils::DataError(error, path, place);
    }
}

bool HandleInputMessage(platform::MessageKind message, std::uint64_t wparam) {
    InputState& state = State();
    switch (message) {
    case platform::MessageKind::KeyDown:
    case platform::MessageKind::KeyUp:
        // Codes of 255 and above lie outside the table.
        if (wparam < kKeyboardKeyCount)
            state.states.keyboard.current[wparam] =
                message == platform::MessageKind::KeyDown ? kKeyDown : kKeyUp;
        return true;
    case platform::MessageKind::LeftButtonDown:
        state.states.mouse.current[0] = kKeyDown;
        return true;
    case platform::MessageKind::LeftButtonUp:
        state.states.mouse.current[0] = kKeyUp;
        return true;
    case platform::MessageKind::RightButtonDown:
        state.states.mouse.current[1] = kKeyDown;
        return true;
    case platform::MessageKind::RightButtonUp:
        state.states.mouse.current[1] = kKeyUp;
        return true;
    case platform::MessageKind::MouseWheel:
        // The turn sits in the upper half of the low 32 bits, signed. Narrowing to 32 bits before
        // making it signed keeps that sign: 0xFF880000 becomes negative, a turn towards the user.
        state.wheelValue = static_cast<std::int32_t>(static_cast<std::uint32_t>(wparam));
        state.wheelTurned = true;
        return true;
    default:
        return false;
    }
}

// Compares the key's reported state with that of the last poll. Held keyboard key: 0, then 2 with
// a KeyDownEvent, then 1 until the release sends a KeyUpEvent. Repeated key-down messages write 1
// over 1 or 2 and start no new press, since the previous value is no longer 0. Without focus only
// the events are dropped; the states still advance, so the key does not count as new when focus
// returns.
void UpdateKeyState(unsigned char& current, unsigned char& previous, unsigned char key,
                    unsigned char device) {
    if (current == kKeyDown && previous == kKeyUp) {
        current = kKeyPressed;
        if (WindowManager::HasFocus()) {
            KeyDownEvent event(key, device);
            Send(event);
        }
    } else if (current == kKeyPressed) {
        current = kKeyDown;
    } else if (current == kKeyUp && previous != kKeyUp) {
        if (WindowManager::HasFocus()) {
            KeyUpEvent event(key, device);
            Send(event);
        }
    }
    // Must come last, so that the next poll compares with the state as changed here, 2 included.
    previous = current;
}

void PollInput() {
    InputState& state = State();
    // Takes the flag and clears it in one step, so a turn is visible until the next poll replaces
    // wheelSeen.
    state.wheelSeen = std::exchange(state.wheelTurned, false);
    // The cursor goes first, so a listener to the key and button events below already finds this
    // poll's position.
    PollCursor(state);
    UpdateTable(state.states.keyboard, kDeviceKeyboard);
    UpdateTable(state.states.mouse, kDeviceMouse);
    PollGamepad(state);
}

bool IsActionPressed(const std::string& action, bool onlyThisFrame) {
    const InputState& state = State();
    return IsDown(state.states.keyboard, state.maps.keyboard, action, onlyThisFrame) ||
           IsDown(state.states.controller, state.maps.controller, action, onlyThisFrame) ||
           IsDown(state.states.mouse, state.maps.mouse, action, onlyThisFrame);
}

void SetActionHeld(const std::string& action) {
    InputState& state = State();
    Hold(state.states.keyboard, state.maps.keyboard, action);
    Hold(state.states.controller, state.maps.controller, action);
    Hold(state.states.mouse, state.maps.mouse, action);
}

Vector2 GetLeftStick(bool applyDeadZone) {
    return WithDeadZone(State().leftStick, applyDeadZone);
}

Vector2 GetRightStick(bool applyDeadZone) {
    return WithDeadZone(State().rightStick, applyDeadZone);
}

int GetMouseWheel() {
    const InputState& state = State();
    if (!state.wheelSeen)
        return 0;
    // Only the direction is reported, however far the wheel turned.
    return state.wheelValue > 0 ? 1 : -1;
}

Vector2 GetCursorPosition() {
    return State().cursor;
}

Vector2 GetCursorMovement() {
    return State().cursorMovement;
}

unsigned char GetLeftTrigger() {
    return State().leftTrigger;
}

void SetGamepadVibration(float seconds, std::uint16_t leftSpeed, std::uint16_t rightSpeed) {
    // Replaces a vibration still running, it does not add to it. The motors follow at the next
    // poll that finds a pad.
    State().vibration = {seconds, leftSpeed, rightSpeed};
}

const GamepadVibration& GetGamepadVibration() {
    return State().vibration;
}

const InputActionMaps& ActionMaps() {
    return State().maps;
}

const InputKeyStates& KeyStates() {
    return State().states;
}

bool IsGamepadConnected() {
    return platform::IsGamepadConnected();
}

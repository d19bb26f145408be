#include "platform/Gamepad.h"

#include <SDL.h>
#include <algorithm>

namespace platform {
namespace {

SDL_GameController* controller = nullptr;

struct ButtonBit {
    SDL_GameControllerButton button;
    std::uint16_t bit;
};

constexpr ButtonBit kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, pad::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, pad::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, pad::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, pad::DpadRight},
    {SDL_CONTROLLER_BUTTON_START, pad::Start},
    {SDL_CONTROLLER_BUTTON_BACK, pad::Back},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, pad::LeftThumb},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, pad::RightThumb},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, pad::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, pad::RightShoulder},
    {SDL_CONTROLLER_BUTTON_A, pad::A},
    {SDL_CONTROLLER_BUTTON_B, pad::B},
    {SDL_CONTROLLER_BUTTON_X, pad::X},
    {SDL_CONTROLLER_BUTTON_Y, pad::Y},
};

// Drops a controller that went away and opens the first one there is, if none is open.
SDL_GameController* Controller() {
    // The pad is read whether or not the window has the focus; input decides what to report.
    static const bool readInBackground = SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    (void)readInBackground;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return nullptr;
    SDL_GameControllerUpdate();
    if (controller && !SDL_GameControllerGetAttached(controller)) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    if (!controller) {
        for (int index = 0; index < SDL_NumJoysticks() && !controller; ++index) {
            if (SDL_IsGameController(index))
                controller = SDL_GameControllerOpen(index);
        }
        if (controller)
            SDL_GameControllerUpdate();
    }
    return controller;
}

std::uint8_t Trigger(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    const int value = std::max<int>(0, SDL_GameControllerGetAxis(pad, axis));
    return static_cast<std::uint8_t>((value * 255 + 32767 / 2) / 32767);
}

// SDL's y grows downwards; negating -32768 needs the clamp.
std::int16_t Upwards(std::int16_t y) {
    return static_cast<std::int16_t>(std::min(32767, -static_cast<int>(y)));
}

} // namespace

bool GetGamepadState(GamepadState& state) {
    SDL_GameController* pad = Controller();
    if (!pad)
        return false;
    state = GamepadState{};
    for (const ButtonBit& entry : kButtons) {
        if (SDL_GameControllerGetButton(pad, entry.button))
            state.buttons |= entry.bit;
    }
    state.leftTrigger = Trigger(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    state.rightTrigger = Trigger(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    state.thumbLX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    state.thumbLY = Upwards(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    state.thumbRX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
    state.thumbRY = Upwards(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    return true;
}

bool IsGamepadConnected() {
    return Controller() != nullptr;
}

void SetGamepadRumble(std::uint16_t leftSpeed, std::uint16_t rightSpeed) {
    SDL_GameController* pad = Controller();
    if (!pad)
        return;
    // SDL's rumble runs out after its duration; the game renews it every frame, so a stalled
    // frame loop does not leave the pad shaking.
    constexpr Uint32 kRenewedEachFrameMs = 1000;
    (void)SDL_GameControllerRumble(pad, leftSpeed, rightSpeed, kRenewedEachFrameMs);
}

void CloseGamepad() {
    if (controller)
        SDL_GameControllerClose(controller);
    controller = nullptr;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace platform

#pragma once
// A virtual game controller in SDL's standard layout, for the pad tests: plug it in, set its
// buttons and axes, read back the rumble the game asked for.
#include <SDL.h>

class VirtualPad {
public:
    struct Rumble {
        Uint16 low = 0;
        Uint16 high = 0;
    };

    VirtualPad() = default;
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    ~VirtualPad() { Unplug(); }

    // Starts SDL's controller subsystem if needed; false (with SDL_GetError) on failure.
    bool Plug();
    void Unplug();

    void SetButton(SDL_GameControllerButton button, bool pressed);
    void SetAxis(SDL_GameControllerAxis axis, Sint16 value);
    // SDL reads a trigger's raw value v as about (v + 32768) / 2: this sets the reading 0..32767.
    void SetTriggerReading(SDL_GameControllerAxis axis, int reading);

    SDL_Joystick* joystick() const { return joystick_; }
    const Rumble& rumble() const { return rumble_; }

private:
    static int RecordRumble(void* userdata, Uint16 low, Uint16 high);

    Rumble rumble_;
    SDL_Joystick* joystick_ = nullptr;
};

/*
 * Attaches a virtual joystick through SDL and forwards button and axis writes to it. Plug must
 * succeed before the setters run, since they hand the stored joystick straight to SDL. Rumble
 * travels the other way: SDL calls a static function that writes into the object. Unplug closes
 * the handle and then detaches the device, and does nothing when no pad is open.
 */
#include "support/VirtualPad.h"

bool VirtualPad::Plug() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // SDL hands this pointer back to the rumble callback, so the object must stay in place while
    // plugged in.
    desc.userdata = &rumble_;
    desc.Rumble = &RecordRumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0)
        return false;
    joystick_ = SDL_JoystickOpen(index);
    return joystick_ != nullptr;
}

void VirtualPad::Unplug() {
    if (!joystick_)
        return;
    // Device indexes can shift as pads come and go, so the instance id, read before the handle is
    // closed, finds the device to detach.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id)
            SDL_JoystickDetachVirtual(index);
    }
}

void VirtualPad::SetButton(SDL_GameControllerButton button, bool pressed) {
    SDL_JoystickSetVirtualButton(joystick_, button, pressed ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualPad::SetAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
}

// Reading 0 gives -32768, 16384 gives 0 and 32767 gives 32766, so the whole range fits a Sint16.
void VirtualPad::SetTriggerReading(SDL_GameControllerAxis axis, int reading) {
    SetAxis(axis, static_cast<Sint16>(reading * 2 - 32768));
}

int VirtualPad::RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    auto* rumble = static_cast<Rumble*>(userdata);
    rumble->low = low;
    rumble->high = high;
    return 0;
}

#include "app/ControlType.h"

#include "app/InputEvents.h"
#include "app/WindowManager.h"
#include "foundation/events/EventDispatcher.h"

unsigned char ControlType = kControlUnknown;

void SetControlType(unsigned char type) {
    // The mouse's device number is 0; it is the keyboard-and-mouse type, not a change to "0".
    const unsigned char newType = type == 0 ? kControlKeyboardMouse : type;
    if (newType == ControlType)
        return;
    ControlTypeChangeEvent event(ControlType, newType);
    ControlType = newType;
    kesh::EventDispatcher::getInstance().SendEvent(event);
    WindowManager::SetCursorConfinement(newType != kControlController);
}

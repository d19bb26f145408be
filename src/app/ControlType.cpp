#include "app/ControlType.h"

#include "app/InputEvents.h"
#include "app/WindowManager.h"
#include "foundation/events/EventDispatcher.h"
#include "game/ui/MouseComponent.h"
#include "game/ui/PauseGameComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"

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
    // The game's cursor goes with the mouse; during a pause its menu needs it whatever the lock.
    const std::shared_ptr<Entity> mouse = Factory::FindObject("Mouse");
    if (const auto cursor = mouse ? mouse->GetComponent<MouseComponent>() : nullptr)
        cursor->SetVisible(newType != kControlController, PauseGameComponent::IsGamePaused());
}

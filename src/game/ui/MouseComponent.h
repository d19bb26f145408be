#pragma once
// The game's own cursor, on the object "Mouse": it follows the mouse, hides the system cursor,
// hides itself once the mouse has been still for "mouse_show_cd" seconds and comes back with the
// next movement. Others show and hide it through SetVisible, or lock it hidden for a while.
#include "foundation/CoolDown.h"
#include "objects/Component.h"

#include <memory>

class AppStateChangeEvent;
class LogicUpdateEvent;
class MouseMoveEvent;

class MouseComponent : public Component {
public:
    MouseComponent();
    MouseComponent(const MouseComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    // "mouse_show_cd" only, when present; "active" is not read.
    void Load(const Json::Value& value) override;
    // Listens to state changes, movement and frames; the first cursor hides the system one.
    void Initialize() override;

    // Unforced, a locked cursor stays hidden and a still mouse's cursor is not shown again.
    void SetVisible(bool value, bool force);
    // Hides the cursor until Unlock (or a state change, when it was shown at the lock). A second
    // lock remembers the hidden state of the first, so its Unlock shows nothing.
    void Lock();
    void Unlock();

    bool showOnMove = true;
    bool visible = true;
    bool locked = false;
    bool visibleBeforeLock = true;
    CoolDown hideCountdown;

private:
    void OnStateChange(const AppStateChangeEvent& event);
    void OnMouseMove(const MouseMoveEvent& event);
    void OnLogicUpdate(const LogicUpdateEvent& event);
};

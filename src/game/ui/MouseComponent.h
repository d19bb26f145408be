#pragma once
// The game's own cursor, on the object "Mouse". So far it is shown and hidden by others only;
// following the mouse and hiding when it is still come with the menus.
#include "foundation/CoolDown.h"
#include "objects/Component.h"

#include <memory>

class MouseComponent : public Component {
public:
    MouseComponent();
    MouseComponent(const MouseComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    // "mouse_show_cd" only, when present; "active" is not read.
    void Load(const Json::Value& value) override;

    // Unforced, a locked cursor stays hidden and a still mouse's cursor is not shown again.
    void SetVisible(bool value, bool force);

    bool showOnMove = true;
    bool visible = true;
    bool locked = false;
    bool visibleBeforeLock = true;
    CoolDown hideCountdown;
};

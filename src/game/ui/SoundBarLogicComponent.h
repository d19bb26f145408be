#pragma once
// The volume bar "SoundBar" of the options and pause menus: shows the master volume on its life
// bar when it starts, and while the first mouse button is held over the bar the volume follows
// the cursor along it, 0 at its left edge and 1 at its right edge as the player sees them.
#include "objects/Component.h"

#include <memory>

class LogicUpdateEvent;

class SoundBarLogicComponent : public Component {
public:
    SoundBarLogicComponent();
    SoundBarLogicComponent(const SoundBarLogicComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    // Listens to frames (they go on during a pause) and shows the volume.
    void Initialize() override;

private:
    void OnLogicUpdate(const LogicUpdateEvent& event);
};

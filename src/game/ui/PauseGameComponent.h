#pragma once
// The pause of the object "Menu_pause". So far only its flag: set while the game is paused, read
// by the player's keys and by the cursor on a change of control type.
#include "objects/StateMachineComponent.h"

#include <memory>

class PauseGameComponent : public StateMachineComponent {
public:
    PauseGameComponent();
    PauseGameComponent(const PauseGameComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;

    // The flag of "Menu_pause"; false when there is no such object or it has no pause.
    static bool IsGamePaused();

    bool paused = false;
};

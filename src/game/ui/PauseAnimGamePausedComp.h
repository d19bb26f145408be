#pragma once
// Holds its entity's animation on its frame while the game is paused, and plays it again after.
#include "objects/Component.h"

#include <memory>

class PauseStartedEvent;
class PauseEndedEvent;

class PauseAnimGamePausedComp : public Component {
public:
    PauseAnimGamePausedComp();

    std::shared_ptr<IClonable> Clone() const override;
    Json::Value Save() const override { return Json::Value(); }
    void Initialize() override;

    void OnPauseStarted(const PauseStartedEvent& event);
    void OnPauseEnded(const PauseEndedEvent& event);

    // True when new, so an end of pause without its start sets the animation playing.
    bool was_playing = true;
};

#pragma once
// The pause of the object "Menu_pause": freezes the world by switching off the state machines,
// physics and collisions, slides the pause menu in over the level and out again, shows and hides
// the menu's tree, frees and confines the cursor and tells the world through the pause events.
// Frames, input, rendering and sound go on; what must move while paused runs from the frame event.
#include "foundation/Interpolator.h"
#include "foundation/Vector2.h"
#include "objects/StateMachineComponent.h"

#include <memory>

class WindowFocusEvent;

class PauseGameComponent : public StateMachineComponent {
public:
    PauseGameComponent();
    // The copy's slide is bound to its own owner by Initialize.
    PauseGameComponent(const PauseGameComponent& other);

    std::shared_ptr<IClonable> Clone() const override;
    Json::Value Save() const override { return Json::Value(); }
    void Initialize() override;
    // Leaving the level while paused: the world runs again, without an end-of-pause event.
    void Terminate() override;

    // Asks for a pause or for its end; refused while the hero has no control or walks out.
    bool TogglePause();
    void OnLogicUpdate(const LogicUpdateEvent& event);
    void OnWindowFocus(const WindowFocusEvent& event);
    void OnSlideFinished();

    // The flag of "Menu_pause"; false when there is no such object or it has no pause.
    static bool IsGamePaused();

    bool paused = false;
    Interpolator<Vector2> slide;
    bool saved_cursor_visible = true;
    Vector2 hidden_position{0.0f, -1000.0f};
    Vector2 shown_position{0.0f, 0.0f};
    float slide_time = 0.7f;

private:
    void PauseEnter();
    void RunningEnter();
    void RunningUpdate();
    void SetTreeVisible(bool visible);
};

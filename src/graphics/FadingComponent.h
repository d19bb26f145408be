#pragma once
// Fades the colour of its entity's renderable from one colour to another (FadeIn) and back
// (FadeOut). Callers poll the curve's flags: active while a fade runs, finished once it ended;
// one that sets restart_when_done right after FadeOut has the game state restarted at the end.
#include "foundation/Color.h"
#include "foundation/Interpolator.h"
#include "objects/StateMachineComponent.h"

#include <memory>

class FadingComponent : public StateMachineComponent {
public:
    FadingComponent();
    // Copies the settings and the curve; the copy has no states until it is initialised.
    FadingComponent(const FadingComponent& other);

    std::shared_ptr<IClonable> Clone() const override;
    // "color_from", "color_to" (the channels given) and "interp_time", each only when present.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(); }
    // The states ("Idle" first), the renderable's colour as the curve's target and one key frame.
    void Initialize() override;

    // From color_from to color_to; restarts a fade that runs. Shows the renderable.
    void FadeIn();
    // From color_to to color_from.
    void FadeOut();

    float interp_time = 1.0f;
    Color color_from{255, 255, 255, 255};
    Color color_to{255, 255, 255, 255};
    Interpolator<Color> colorCurve;
    // Cleared when it takes effect.
    bool restart_when_done = false;

private:
    void Start(const char* state);
    void FadeInEnter();
    void FadeOutEnter();
    void Enter(const Color& from, const Color& to);
    void FadeUpdate();
};

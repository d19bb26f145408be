/*
 * Runs a colour fade as a small state machine. FadeIn and FadeOut ask for a state, its enter
 * handler gives the curve the two colours and the duration, and FadeUpdate advances the curve by
 * the event's time step until it finishes and the machine returns to Idle. Initialize has to come
 * first: it adds the states and points the curve at the renderable's colour.
 */
#include "graphics/FadingComponent.h"

#include "app/Application.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"

FadingComponent::FadingComponent() : StateMachineComponent("FadingComponent") {}

// The copied curve still holds the other component's target, a pointer into another entity's
// renderable, hence the reset in the body.
FadingComponent::FadingComponent(const FadingComponent& other)
    : StateMachineComponent(other), interp_time(other.interp_time), color_from(other.color_from),
      color_to(other.color_to), colorCurve(other.colorCurve), restart_when_done(other.restart_when_done) {
    // Until Initialize finds the copy's own renderable, the copy writes nowhere.
    colorCurve.setTarget(nullptr);
}

std::shared_ptr<IClonable> FadingComponent::Clone() const {
    return CloneOf(*this);
}

void FadingComponent::Load(const Json::Value& value) {
    Utils::LoadValue(value["color_from"], color_from);
    Utils::LoadValue(value["color_to"], color_to);
    Utils::LoadValue(value["interp_time"], interp_time);
}

void FadingComponent::Initialize() {
    AddState(this, "FadeIn", &FadingComponent::FadeInEnter, &FadingComponent::FadeUpdate, nullptr);
    AddState(this, "FadeOut", &FadingComponent::FadeOutEnter, &FadingComponent::FadeUpdate, nullptr);
    AddState(this, "Idle", nullptr, nullptr, nullptr);
    SetInitialState("Idle");
    const std::shared_ptr<RenderableComponent> renderable = GetOwnerComponent<RenderableComponent>();
    // A raw pointer into the renderable, which therefore has to outlive the curve's use of it.
    colorCurve.setTarget(renderable ? &renderable->color.value : nullptr);
    // From nothing, so a copy of a started fade holds one frame too, not two.
    colorCurve.frames.clear();
    colorCurve.AddKeyFrame(Color(255, 255, 255, 255), Color(255, 255, 255, 255), 0.0f);
}

void FadingComponent::FadeIn() {
    Start("FadeIn");
}

void FadingComponent::FadeOut() {
    Start("FadeOut");
}

void FadingComponent::Start(const char* state) {
    ChangeState(state);
    // Enter rewinds the curve too; doing it here as well means the rewind does not depend on when
    // the enter handler runs.
    colorCurve.Restart();
    if (const std::shared_ptr<RenderableComponent> renderable = GetOwnerComponent<RenderableComponent>())
        renderable->setVisible(true);
}

void FadingComponent::FadeInEnter() {
    Enter(color_from, color_to);
}

void FadingComponent::FadeOutEnter() {
    Enter(color_to, color_from);
}

void FadingComponent::Enter(const Color& from, const Color& to) {
    colorCurve.SetFirstFrame(from, to, interp_time, false);
    colorCurve.Restart();
}

void FadingComponent::FadeUpdate() {
    colorCurve.Update(lastUpdateEvent.dt);
    if (!colorCurve.isFinished())
        return;
    ChangeState("Idle");
    if (restart_when_done) {
        // Cleared before the call, so one request gives one restart even if restart() leads back
        // here.
        restart_when_done = false;
        Application::getInstance().restart();
    }
}

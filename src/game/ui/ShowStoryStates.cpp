// The states of the story: the glide from "top" to "mid", the prologue's wait, the ending's way
// down to "bot" into the dark, the sign, and the fade out of the story.
#include "app/Application.h"
#include "engine/Engine.h"
#include "game/ui/ShowStoryComponent.h"
#include "graphics/FadingComponent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/PrettyCameraBehaviorCMP.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"

namespace {

// Given to both the camera's path and its zoom on the way to "bot", so that the two ease alike
// over the same time.
constexpr unsigned char kEaseOut = 2;

} // namespace

// A story without a fade leaves this state on the first update, since a missing fade counts as
// finished.
void ShowStoryComponent::FadingUpdate() {
    // The camera holds at "top" until the picture is in full view.
    if (FadeFinished())
        ChangeState("MoveCameraTop");
}

// The glide and the prologue's wait share this state. mid_wait_time gets no time until the curve
// has finished, so it measures the stay at "mid" alone; the ending leaves before touching it.
void ShowStoryComponent::MoveCameraTopUpdate() {
    cameraCurve.Update(lastUpdateEvent.dt);
    if (!cameraCurve.isFinished())
        return;
    if (is_ending) {
        ChangeState("MoveCameraBot");
        return;
    }
    mid_wait_time.Update(lastUpdateEvent.dt);
    if (mid_wait_time.isReady())
        ChangeState("GoToLevel1");
}

void ShowStoryComponent::MoveCameraBotEnter() {
    const Vector2 bottom = ChildPosition("bot");
    GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    const auto camera = graphics ? graphics->getCamera<PrettyCameraBehaviorCMP>("MainCamera") : nullptr;
    const Vector2 from = camera ? camera->getTransform().translation : cameraStandIn;
    cameraCurve.SetFirstFrame(from, bottom, top_to_bot_time, false);
    // The curve has already run to its end on the way to "mid", so it is rewound for its new
    // frame.
    cameraCurve.Restart();
    cameraCurve.setInterpFunction(kEaseOut);
    if (camera)
        camera->ZoomTo(mid_to_bot_size, top_to_bot_time, kEaseOut);
    else
        Warn("there is no \"MainCamera\" to zoom.");
}

void ShowStoryComponent::MoveCameraBotUpdate() {
    cameraCurve.Update(lastUpdateEvent.dt);
    if (!cameraCurve.isFinished())
        return;
    bot_wait_time.Update(lastUpdateEvent.dt);
    if (bot_wait_time.isReady())
        ChangeState("FadeOutLeaveGlow");
}

void ShowStoryComponent::FadeOutLeaveGlowEnter() {
    if (const auto fade = GetChildFadingComponent("fading"))
        fade->FadeIn();
    else
        Warn("the story has no overlay \"fading\" with a FadingComponent.");
}

// A missing overlay counts as not running, so the dark wait then starts at once and the ending
// still moves on.
void ShowStoryComponent::FadeOutLeaveGlowUpdate() {
    if (ChildFadeRunning(GetChildFadingComponent("fading")))
        return;
    all_dark_glow_wait_time.Update(lastUpdateEvent.dt);
    if (all_dark_glow_wait_time.isReady())
        ChangeState("ThanksForPlaying");
}

void ShowStoryComponent::ThanksForPlayingEnter() {
    if (const auto fade = GetChildFadingComponent("fading_front"))
        fade->FadeOut();
    else
        Warn("the story has no overlay \"fading_front\" with a FadingComponent.");
}

void ShowStoryComponent::ThanksForPlayingUpdate() {
    if (ChildFadeRunning(GetChildFadingComponent("fading_front")))
        return;
    // The glow gives way to the sign only after the front overlay has stopped fading. Both calls
    // repeat on each update of the wait and set the same values again.
    if (const auto glow = GlowRenderable())
        glow->setVisible(false);
    if (const std::shared_ptr<Entity> sign = thanksForPlaying.lock())
        if (const auto renderable = sign->GetComponent<RenderableComponent>())
            renderable->setVisible(true);
    thanks_for_playing_cd.Update(lastUpdateEvent.dt);
    if (thanks_for_playing_cd.isReady())
        ChangeState("GoToMainMenu");
}

void ShowStoryComponent::LeaveEnter() {
    // After a skip the fade to black already runs: starting it again would flash the picture.
    if (skip_requested)
        return;
    // Without a fade nothing is started, and the leaving state finds FadeFinished() true on its
    // next update.
    if (const auto fade = GetFadingComponent())
        fade->FadeOut();
}

void ShowStoryComponent::GoToLevel1Update() {
    if (FadeFinished())
        Application::getInstance().setState("Level2");
}

void ShowStoryComponent::GoToMainMenuUpdate() {
    if (FadeFinished())
        Application::getInstance().setState("Level16");
}

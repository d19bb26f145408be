// The pause menu of every level: its set-up, the fades it drives while the world stands still,
// its actions and the registrations that tie its buttons to them.
#include "app/Application.h"
#include "app/ControlType.h"
#include "app/Input.h"
#include "engine/Engine.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "game/ui/ButtonComponent.h"
#include "game/ui/FadingObject.h"
#include "game/ui/MenuComponent.h"
#include "game/ui/PauseGameComponent.h"
#include "graphics/FadingComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/StateMachineSystem.h"
#include "objects/TransformComponent.h"

#include <functional>

namespace {

// Every fade below root, each child before its own children.
void ForEachFade(const std::weak_ptr<Entity>& root, const std::function<void(FadingComponent&)>& action) {
    const std::shared_ptr<Entity> entity = root.lock();
    const auto hierarchy = entity ? entity->GetComponent<ObjectHierarchyComponent>() : nullptr;
    // An expired root or one without children is simply skipped, so callers need not check that
    // the menu still exists.
    if (!hierarchy)
        return;
    hierarchy->ForEachChild(
        [&action](const std::shared_ptr<Entity>& child) {
            if (const auto fade = child->GetComponent<FadingComponent>())
                action(*fade);
        },
        true);
}

// Takes null so that callers can pass FadingOf(...).get() directly. The temporary shared pointer
// lives until the end of that full expression, which covers the whole call.
void UpdateIfActive(FadingComponent* fade, const LogicUpdateEvent& event) {
    if (fade && fade->isActive())
        fade->Update(event);
}

} // namespace

// Ties pairs of menu name and button name to handlers. A handler that serves two buttons is built
// once as a callback and added twice: resume answers to both "resume" and "back_button", and the
// how-to-play page has a pair of its own.
void MenuComponent::RegisterPauseMenu() {
    // The member is a weak pointer and does not keep the page alive, so each later use locks it
    // first.
    pause_htp_menu = Factory::CreateArchetype("Menu_pause_htp", true);
    const auto resume = MakeMemberCallBack<MenuComponent>(this, &MenuComponent::OnResume);
    Register("pause_menu", "pause_enter", &MenuComponent::OnPauseEnter);
    AddCallBack("pause_menu", "resume", resume);
    Register("pause_menu", "restart_level", &MenuComponent::OnRestartLevel);
    Register("pause_menu", "restart_checkpoint", &MenuComponent::OnRestartFromCheckpoint);
    Register("pause_menu", "pause_htp", &MenuComponent::OnPauseHowToPlay);
    Register("pause_menu", "volume_up", &MenuComponent::OnVolumeUp);
    Register("pause_menu", "volume_down", &MenuComponent::OnVolumeDown);
    Register("pause_menu", "fullscreen", &MenuComponent::OnFullscreen);
    Register("pause_menu", "return_to_menu", &MenuComponent::OnReturnToMenu);
    AddCallBack("pause_menu", "back_button", resume);
    const auto htpBack = MakeMemberCallBack<MenuComponent>(this, &MenuComponent::OnPauseHowToPlayBack);
    AddCallBack("pause_htp", "back", htpBack);
    AddCallBack("pause_htp", "back_button", htpBack);
}

void MenuComponent::InitializeLevel() {
    // The current menu is set while the level loads, then the menu is switched off. OnPauseEnter
    // activates it again, and input opens only when PauseGameComponent reports the end of the
    // slide.
    ShowPauseMenu();
    SetActive(false);
    input_enabled = false;
    if (const std::shared_ptr<Entity> overlay = Factory::CreateArchetype("Menu_HideObject", true)) {
        pause_overlay = overlay;
        if (const auto renderable = overlay->GetComponent<RenderableComponent>()) {
            renderable->setZOrder(-1);
            renderable->visible.value = false;
        }
    }
    const std::shared_ptr<Entity> window = confirmation_menu.lock();
    // The scale is multiplied, not set, so this must run once per window: 1.0 becomes 0.8, and a
    // second run would give 0.64.
    if (const auto transform = window ? window->GetComponent<TransformComponent>() : nullptr)
        transform->transform.get().scale *= 0.8f;
}

// The buttons hang below the child "dummy", not directly below the owner, so that child becomes
// the current menu. Without it the current menu is set to null.
void MenuComponent::ShowPauseMenu() {
    const std::shared_ptr<Entity> owner = getOwner();
    const auto hierarchy = owner ? owner->GetComponent<ObjectHierarchyComponent>() : nullptr;
    SetCurrentMenu(hierarchy ? hierarchy->FindChild("dummy") : nullptr);
    if (last_input_device == 1 || last_input_device == 2)
        HighlightButton(0, false);
}

// Fades are advanced here by hand because the state machines are switched off during a pause. The
// menu's own fades move on every call, the black one only while a restart or a return to the main
// menu is pending.
void MenuComponent::UpdatePausedObjects(const LogicUpdateEvent& event) {
    UpdateIfActive(FadingOf(hide_object.lock()).get(), event);
    UpdateIfActive(FadingOf(pause_overlay.lock()).get(), event);
    ForEachFade(pause_htp_menu, [&event](FadingComponent& fade) { UpdateIfActive(&fade, event); });
    if (!restart_pending && !back_to_main_pending)
        return;
    // The fade is updated before it is tested, so the level is left in the same call that
    // completes it.
    const auto fading = FadingOf(Factory::FindObject("FadingObject"));
    if (fading)
        fading->Update(event);
    // Without the black fade there is nothing to wait for.
    if (!fading || fading->colorCurve.isFinished())
        LeaveLevel();
}

// A pending restart goes before a pending return to the main menu. The flag is cleared before the
// application is called, so the next frame does not ask for the same thing again.
void MenuComponent::LeaveLevel() {
    if (restart_pending) {
        restart_pending = false;
        Application::getInstance().restart();
        return;
    }
    back_to_main_pending = false;
    Application::getInstance().setLevel(16);
}

// Works as a toggle, since the same action opens and closes the pause. Closing goes straight to
// OnResume and so skips the checks on the hero that TogglePause makes before a pause.
void MenuComponent::OnPauseEnter() {
    const auto pause = GetOwnerComponent<PauseGameComponent>();
    if (!pause)
        return;
    if (pause->paused) {
        OnResume();
        return;
    }
    if (!pause->TogglePause())
        return;
    if (const auto overlay = FadingOf(pause_overlay.lock()))
        overlay->FadeOut();
    // Only the menu is activated here. Its input stays off until
    // PauseGameComponent::OnSlideFinished, so no button can be used while the menu slides in.
    SetActive(true);
    // Taken afresh at each pause, so the first button is highlighted according to the device in
    // use now, not the one last used in the menu.
    last_input_device = ControlType;
    if (last_input_device == 1 || last_input_device == 2)
        HighlightButton(0, false);
}

void MenuComponent::OnResume() {
    // The change to "Running" is carried out only while the state machines run, so they are
    // switched on before it is requested. Physics and collisions follow in
    // PauseGameComponent::RunningEnter.
    if (StateMachineSystem* machines = Engine::find<StateMachineSystem>())
        machines->setActive(true);
    if (const auto pause = GetOwnerComponent<PauseGameComponent>())
        pause->ChangeState("Running");
    // The press that resumed must not reach the hero as a jump.
    if (ControlType == kControlController)
        SetActionHeld("player_up");
    if (const auto overlay = FadingOf(pause_overlay.lock())) {
        overlay->colorCurve.Restart();
        overlay->FadeIn();
    }
    // RunningEnter switches both off as well, but only once that state is entered. Doing it here
    // keeps the menu from reacting in between.
    input_enabled = false;
    SetActive(false);
    ForgetHighlight();
}

void MenuComponent::OnRestartLevel() {
    // The checkpoint file is emptied only once the restart is confirmed.
    confirmation_type = ConfirmationType::LevelRestart;
    OpenConfirmationWindow();
}

void MenuComponent::OnRestartFromCheckpoint() {
    confirmation_type = ConfirmationType::RestartFromCheck;
    OpenConfirmationWindow();
}

// Only notes what is being asked and opens the window. The level itself is left in LeaveLevel,
// once the pending flag is set and the black fade is over.
void MenuComponent::OnReturnToMenu() {
    confirmation_type = ConfirmationType::BackToMain;
    OpenConfirmationWindow();
}

void MenuComponent::OnPauseHowToPlay() {
    // These fades are only started here; UpdatePausedObjects moves them on while the game is
    // paused.
    ForEachFade(pause_htp_menu, [](FadingComponent& fade) { fade.FadeIn(); });
    SetCurrentMenu(pause_htp_menu.lock());
}

void MenuComponent::OnPauseHowToPlayBack() {
    ForEachFade(pause_htp_menu, [](FadingComponent& fade) { fade.FadeOut(); });
    // The pause menu becomes current at once, while the page is still fading out.
    ShowPauseMenu();
}

// The one confirmation window: a question slid into the middle of the view over a dimmed
// screen, answered by "yes", "no" or the back key.
#include "app/Application.h"
#include "foundation/Log.h"
#include "game/level/CheckpointComponent.h"
#include "game/ui/MenuComponent.h"
#include "game/ui/SlotSelectionComponent.h"
#include "graphics/Camera.h"
#include "graphics/FadingComponent.h"
#include "graphics/RenderableComponent.h"
#include "graphics/SpriteLayer.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"

namespace {

constexpr unsigned char kEaseOut = 2;

// Each question is a picture, so a new confirmation type needs its own case here as well as in the
// switches for closing and for "yes".
const char* QuestionTexture(MenuComponent::ConfirmationType type) {
    switch (type) {
    case MenuComponent::ConfirmationType::GameExit:
        return "game_exit_confirmation_menu_bg";
    case MenuComponent::ConfirmationType::BackToMain:
        return "back_to_main_confirmation_menu_bg";
    case MenuComponent::ConfirmationType::LevelRestart:
        return "level_restart_confirmation_menu_bg";
    case MenuComponent::ConfirmationType::RestartFromCheck:
        return "restart_from_check_confirmation_menu_bg";
    case MenuComponent::ConfirmationType::DeleteSlot:
        return "delete_slot_confirmation_menu_bg";
    default:
        return "";
    }
}

// Gives null both for an object that is gone and for one without the component, so the callers
// need a single check.
std::shared_ptr<FadingComponent> FadeOf(const std::weak_ptr<Entity>& object) {
    const std::shared_ptr<Entity> entity = object.lock();
    return entity ? entity->GetComponent<FadingComponent>() : nullptr;
}

std::shared_ptr<TransformComponent> TransformOf(const std::weak_ptr<Entity>& object) {
    const std::shared_ptr<Entity> entity = object.lock();
    return entity ? entity->GetComponent<TransformComponent>() : nullptr;
}

} // namespace

// Creates the window once and reuses it for every question. It waits hidden, away from the middle
// of the view, until a slide starts.
void MenuComponent::PrepareConfirmationWindow() {
    const std::shared_ptr<Entity> window = Factory::CreateArchetype("Menu_confirmation", true);
    confirmation_menu = window;
    SetTreeVisible(false, window);
    const auto transform = TransformOf(window);
    if (transform)
        transform->transform.get().translation = Vector2(1000.0f, 1000.0f);
    // The slide writes straight into the window's transform through a raw pointer. Replacing the
    // window or its transform component means setting this target again.
    confirmation_slide.setTarget(transform ? &transform->transform.get().translation : nullptr);
    confirmation_slide.setInterpFunction(kEaseOut);
    confirmation_slide.frames.clear();
    // Only the duration of this frame lasts; StartConfirmationSlide fills in the start and end
    // each time.
    confirmation_slide.AddKeyFrame(Vector2(), Vector2(), confirm_window_interp_time);
    confirmation_slide.setActive(false);
    confirmation_slide.setCallBack(nullptr);
}

// The caller sets confirmation_type first, as it picks the picture here and the answer's effect
// later. A type of None is only logged and the window still opens.
void MenuComponent::OpenConfirmationWindow() {
    if (confirmation_type == ConfirmationType::None)
        GetLogStream() << "WARNING MenuComponent::OpenConfirmationWindow: Invalid confirmation window type."
                       << std::endl;
    const std::shared_ptr<Entity> window = confirmation_menu.lock();
    const auto hierarchy = window ? window->GetComponent<ObjectHierarchyComponent>() : nullptr;
    if (const auto background = hierarchy ? hierarchy->GetChildComponent<RenderableComponent>("background")
                                          : nullptr)
        background->SetTexture(QuestionTexture(confirmation_type));
    // Must come before SetCurrentMenu: the slide looks at the current menu to choose its side, and
    // afterwards that would be the window itself and no longer "Menu_Slot".
    StartConfirmationSlide(true);
    SetCurrentMenu(window);
    // Stays off until UpdateConfirmationSlide finishes, so the question cannot be answered while
    // the window is still moving.
    input_enabled = false;
    if (const auto dim = FadeOf(hide_object))
        dim->FadeOut();
    if (IsMainMenuState()) {
        const std::shared_ptr<SpriteLayer> menuLayer = layer.lock();
        const std::shared_ptr<Camera> camera = menuLayer ? menuLayer->getCamera() : nullptr;
        const auto transform = TransformOf(window);
        if (camera && transform) {
            transform->transform.get().translation = camera->getTransform().translation;
            transform->transform.get().orientation = camera->getTransform().orientation;
        }
    }
    // Follows SetCurrentMenu, which clears the highlight and makes the window's buttons the ones
    // being indexed.
    if (last_input_device == 1 || last_input_device == 2)
        HighlightButton(1, false);
}

// The type tells which menu the question was asked from, and that menu becomes current again. With
// None a warning is logged, but the window still slides out.
void MenuComponent::CloseConfirmationWindow() {
    switch (confirmation_type) {
    case ConfirmationType::GameExit:
        ShowMenu("Menu_main");
        if (last_input_device == 1 || last_input_device == 2)
            HighlightButton(1, false);
        break;
    case ConfirmationType::DeleteSlot:
        ShowMenu("Menu_Slot");
        if (last_input_device == 1 || last_input_device == 2)
            HighlightButton(0, false);
        break;
    case ConfirmationType::BackToMain:
    case ConfirmationType::LevelRestart:
    case ConfirmationType::RestartFromCheck:
        ShowPauseMenu();
        break;
    case ConfirmationType::None:
        GetLogStream() << "WARNING MenuComponent::CloseConfirmationWindow: Invalid confirmation window type."
                       << std::endl;
        break;
    }
    // Runs after the switch has restored the menu, so a window opened from "Menu_Slot" leaves by
    // the side it came in from.
    StartConfirmationSlide(false);
    input_enabled = false;
    // Cleared only after the switch has used it. The next opening has to set a type of its own.
    confirmation_type = ConfirmationType::None;
    if (const auto dim = FadeOf(hide_object))
        dim->FadeIn();
}

// Used for both directions; only the order of the two end points differs. The whole window is made
// visible first, since it has to be seen while leaving as well as while arriving.
void MenuComponent::StartConfirmationSlide(bool opening) {
    confirmation_opening = opening;
    confirmation_sliding = true;
    const std::shared_ptr<Entity> window = confirmation_menu.lock();
    SetTreeVisible(true, window);
    Vector2 open(0.0f, 0.0f);
    // In a level these points are used as they are, so opening moves the window from (0, 1000) to
    // (0, 0). From the slot menu it comes along x instead, from (1000, 0).
    Vector2 closed(0.0f, 1000.0f);
    if (IsMainMenuState()) {
        const std::shared_ptr<Entity> menu = current_menu_entity.lock();
        if (menu && menu->getName() == "Menu_Slot")
            closed = Vector2(1000.0f, 0.0f);
        const std::shared_ptr<SpriteLayer> menuLayer = layer.lock();
        const std::shared_ptr<Camera> camera = menuLayer ? menuLayer->getCamera() : nullptr;
        if (camera) {
            // Placed in the view, wherever the camera is and however it turns and zooms.
            const Matrix3 view = camera->getCameraMatrix();
            // For a camera matrix that only shifts by (500, 200), the open point becomes (500,
            // 200) and the closed point (500, 1200).
            open = view * open;
            closed = view * closed;
            if (const auto transform = TransformOf(window))
                transform->transform.get().orientation = camera->getTransform().orientation;
        }
    }
    confirmation_slide.setActive(true);
    if (!confirmation_slide.frames.empty()) {
        confirmation_slide.frames[0].start = opening ? closed : open;
        confirmation_slide.frames[0].end = opening ? open : closed;
    }
    // Comes after the new end points are set, so the slide runs its full time from the start even
    // if an earlier one was cut short.
    confirmation_slide.Restart();
}

// Input returns after opening and closing alike. Only now is a closing window hidden, because
// hiding it earlier would cut off its way out.
void MenuComponent::UpdateConfirmationSlide(float dt) {
    confirmation_slide.Update(dt);
    if (!confirmation_slide.isFinished())
        return;
    input_enabled = true;
    confirmation_sliding = false;
    SetTreeVisible(confirmation_opening, confirmation_menu.lock());
    confirmation_slide.setActive(false);
}

// Leaving the level takes several updates: the pending flag is set, the component is deactivated,
// and UpdatePausedObjects completes the job after the black fade. The other answers act at once.
void MenuComponent::OnConfirmYes() {
    switch (confirmation_type) {
    case ConfirmationType::GameExit:
        Application::getInstance().quit();
        break;
    case ConfirmationType::BackToMain:
    case ConfirmationType::LevelRestart: {
        if (confirmation_type == ConfirmationType::LevelRestart) {
            // Emptied only now: a "no" keeps the checkpoint the player has.
            CheckpointComponent::SaveCheckpointFile(Json::Value());
            restart_pending = true;
        } else {
            back_to_main_pending = true;
        }
        // Stops menu navigation and the rest of Update, so "yes" cannot be chosen again from the
        // keys during the fade.
        SetActive(false);
        const auto fading = FadeOf(Factory::FindObject("FadingObject"));
        // Nothing to wait for without the fading object, so the level is left directly. The
        // pending flag is already set by then, and LeaveLevel depends on it.
        if (!fading) {
            LeaveLevel();
            break;
        }
        fading->FadeOut();
        break;
    }
    case ConfirmationType::RestartFromCheck:
        // Unlike a level restart, this leaves the checkpoint file as it is.
        Application::getInstance().restart();
        break;
    case ConfirmationType::DeleteSlot:
        // The slot is erased before the window closes and "Menu_Slot" becomes current again.
        EraseCurrentSlot();
        CloseConfirmationWindow();
        break;
    case ConfirmationType::None:
        break;
    }
}

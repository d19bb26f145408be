/*
 * Connects debugging shortcuts to the game in two ways. DebugKeysHandler reads the key states
 * during the logic update, where it toggles and refreshes the FPS text that LevelStartHook created
 * and moves the player. Application::OnKeyDown instead reacts to single key events, and only with
 * the debug flag set, to quit, restart, change the window mode or jump to a level. The text is
 * reached through a weak reference that has to be locked at each use.
 */
#include "app/DebugKeys.h"

#include "app/Application.h"
#include "app/ComponentLookup.h"
#include "app/FrameRateController.h"
#include "app/Input.h"
#include "app/LevelStart.h"
#include "app/WindowManager.h"
#include "foundation/Log.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "graphics/SpriteTextComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"

#include <sstream>

namespace {

constexpr unsigned char kKeyC = 67;
constexpr unsigned char kKeyX = 88;
constexpr unsigned char kKeyZ = 90;
constexpr unsigned char kKeyR = 82;
constexpr unsigned char kKeyF = 70;
constexpr unsigned char kKey1 = 49;
constexpr unsigned char kKey9 = 57;

// The keyboard table has 255 entries, so code 255 has no slot and reads as up instead of indexing
// past the end.
unsigned char KeyboardState(unsigned char key) {
    const auto& current = KeyStates().keyboard.current;
    return key < current.size() ? current[key] : kKeyUp;
}

std::shared_ptr<SpriteTextComponent> FindTextComponent(const std::shared_ptr<Entity>& text) {
    if (!text)
        return nullptr;
    std::shared_ptr<SpriteTextComponent> component = text->GetComponent<SpriteTextComponent>();
    static std::weak_ptr<Entity> warned;
    if (!component)
        WarnOnce(warned, text, "DebugKeysHandler", "the FPS text has no SpriteTextComponent.");
    return component;
}

// "FPS: " and the rate in the stream's default formatting, into a string kept between frames.
void WriteFramesPerSecond(SpriteTextComponent& text) {
    static std::ostringstream stream;
    // The stream is static, so without this the new rate would be appended to the text of the
    // previous frames.
    stream.str(std::string());
    stream << "FPS: " << FrameRateController::getFramesPerSecond();
    text.text.value = stream.str();
}

// A walk out of the level is stopped, so the hero stays where it is put.
void MovePlayerToCursor() {
    const std::shared_ptr<Entity> player = Factory::FindObject("red_davide");
    if (!player)
        return;
    const auto control = player->GetComponent<PlayerControlComponent>();
    if (!control) {
        static std::weak_ptr<Entity> warned;
        WarnOnce(warned, player, "DebugKeysHandler", "\"red_davide\" has no PlayerControlComponent.");
    } else if (control->IsCurrentState("WalkForward")) {
        control->ChangeState("Idle");
    }
    const auto renderable = player->GetComponent<RenderableComponent>();
    const std::shared_ptr<Camera> camera = renderable ? renderable->getCamera() : nullptr;
    const auto transform = player->GetComponent<TransformComponent>();
    if (!camera || !transform) {
        static std::weak_ptr<Entity> warned;
        WarnOnce(warned, player, "DebugKeysHandler",
                 "\"red_davide\" has no RenderableComponent with a camera and a TransformComponent.");
        return;
    }
    // The cursor is measured from the centre of the virtual screen, so the camera has to turn it
    // into a world position before it can serve as a translation.
    transform->transform.get().translation = camera->ViewToWorld(GetCursorPosition());
}

} // namespace

void DebugKeysHandler(const LogicUpdateEvent&) {
    const bool control = IsActionPressed("Control", false);
    // Z and X may be held for any length of time, but C must have gone down at this very poll.
    // That state lasts one poll, so holding all the keys toggles the text once and not on every
    // frame. C has to come last.
    if (control && KeyboardState(kKeyZ) != kKeyUp && KeyboardState(kKeyX) != kKeyUp &&
        KeyboardState(kKeyC) == kKeyPressed) {
        if (const auto text = FindTextComponent(FpsTextReference().lock())) {
            text->setVisible(!text->visible.value);
            // The wish is kept outside the entity, because SetUpFpsText reads it for the text of
            // the next level.
            FpsTextVisible() = text->visible.value;
        }
    }
    if (FpsTextVisible())
        if (const auto text = FindTextComponent(FpsTextReference().lock()))
            WriteFramesPerSecond(*text);
    // Asking for a new press gives one jump per key press; a held key does not drag the player
    // along.
    if (control && IsActionPressed("GoTo", true))
        MovePlayerToCursor();
}

void Application::OnKeyDown(const KeyDownEvent& event) {
    if (!debug || event.device != kDeviceKeyboard)
        return;
    if (event.IsAction("close_game_instantly"))
        quit();
    if (!IsActionPressed("Control", false))
        return;
    // Virtual-key codes 49 to 57 equal the characters '1' to '9', so key 51 becomes '3' and
    // selects the state "Level3".
    if (event.key == kKeyR)
        restart();
    else if (event.key == kKeyF)
        WindowManager::SetFullscreen(!WindowManager::IsFullscreen());
    else if (event.key >= kKey1 && event.key <= kKey9)
        setState(std::string("Level") + static_cast<char>(event.key));
}

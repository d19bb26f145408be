#include "app/DebugKeys.h"

#include "app/Application.h"
#include "app/Input.h"
#include "app/LevelStart.h"
#include "app/WindowManager.h"
#include "foundation/Log.h"
#include "objects/Entity.h"
#include "objects/Factory.h"

namespace {

constexpr unsigned char kKeyC = 67;
constexpr unsigned char kKeyX = 88;
constexpr unsigned char kKeyZ = 90;
constexpr unsigned char kKeyR = 82;
constexpr unsigned char kKeyF = 70;
constexpr unsigned char kKey1 = 49;
constexpr unsigned char kKey9 = 57;

unsigned char KeyboardState(unsigned char key) {
    const auto& current = KeyStates().keyboard.current;
    return key < current.size() ? current[key] : kKeyUp;
}

} // namespace

void DebugKeysHandler(const LogicUpdateEvent&) {
    const bool control = IsActionPressed("Control", false);
    if (control && KeyboardState(kKeyZ) != kKeyUp && KeyboardState(kKeyX) != kKeyUp &&
        KeyboardState(kKeyC) == kKeyPressed) {
        // The text's own visible flag is toggled through its sprite text component.
        if (!FpsTextReference().expired())
            FpsTextVisible() = !FpsTextVisible();
    }
    if (control && IsActionPressed("GoTo", true)) {
        const std::shared_ptr<Entity> player = Factory::FindObject("red_davide");
        (void)player;
    }
}

void Application::OnKeyDown(const KeyDownEvent& event) {
    if (!debug || event.device != kDeviceKeyboard)
        return;
    if (event.IsAction("close_game_instantly"))
        quit();
    if (!IsActionPressed("Control", false))
        return;
    if (event.key == kKeyR)
        restart();
    else if (event.key == kKeyF)
        WindowManager::SetFullscreen(!WindowManager::IsFullscreen());
    else if (event.key >= kKey1 && event.key <= kKey9)
        setState(std::string("Level") + static_cast<char>(event.key));
}

/*
 * Drives the whole application from a test by listening to its own events. Run starts the
 * application and blocks; meanwhile each logic update moves the fake clock, records the state and
 * calls the script, and each render calls the drawn hook with the same frame number. The run ends
 * when the script quits, when another state is requested, or when the frame limit is passed. The
 * static helpers feed input in and look up live objects for the script.
 */
#include "MenuDriver.h"

#include "../player/PlayerDriver.h"

#include "app/AppStateChangeEvent.h"
#include "app/Application.h"
#include "app/FrameRateController.h"
#include "app/Input.h"
#include "app/WindowManager.h"
#include "game/ui/ButtonComponent.h"
#include "game/ui/MenuComponent.h"
#include "graphics/RenderEvents.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Window.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>


namespace {

// At 1/60 s a frame this is 40 s of game time, a bound that keeps a script without a quit from
// hanging the test run.
constexpr int kMostFrames = 2400;

} // namespace

MenuDriver::MenuDriver() {
    name = "MenuDriver";
    Subscribe<MenuDriver, const LogicUpdateEvent>(this, &MenuDriver::OnFrame);
    Subscribe<MenuDriver, const PostRenderEvent>(this, &MenuDriver::OnRendered);
    Subscribe<MenuDriver, AppStateChangeEvent>(this, &MenuDriver::OnChange);
    // The fake counter and the forced focus are global to the process, so the destructor must undo
    // both or later tests would inherit them.
    platform::SetCounterForTesting(&FrameClock::Read, FrameClock::kTicksPerSecond);
    // Keys and the mouse reach the game only with the focus; offscreen has none.
    platform::SetKeyboardFocusForTesting(1);
}

MenuDriver::~MenuDriver() {
    platform::SetCounterForTesting(nullptr, 0);
    platform::SetKeyboardFocusForTesting(-1);
}

int MenuDriver::Run() {
    WorkingFolder folder(QUELLON_SOURCE_DIR);
    // Drops what earlier tests logged, so that log holds this run only.
    ClearLog();
    Application application("tests\\game\\fixtures\\menu\\Application.json");
    FrameRateController::SetLimiter(false);
    // A fixed seed makes random choices repeat from run to run.
    platform::SeedRandom(7);
    application.RunState();
    // Picks up what was logged after the last frame, during the shutdown of the state.
    log += LogText();
    ClearLog();
    return application.getNextStateId() == Application::kQuit ? 0 : 1;
}

void MenuDriver::OnFrame(const LogicUpdateEvent&) {
    // Comes before the script, so the script already sees this frame's time.
    FrameClock::NextFrame();
    log += LogText();
    ClearLog();
    // Starts from -1, so the first frame is 0 and states[n] is the state of frame n.
    ++frame;
    const std::string state = Application::getInstance().getCurrentStateName();
    states.push_back(state);
    if (frame > kMostFrames) {
        ADD_FAILURE() << "the script never quit";
        Quit();
        // The script is skipped from here on; the failure alone would not end the run.
        return;
    }
    if (script)
        script(frame, state);
}

void MenuDriver::OnRendered(const PostRenderEvent&) {
    log += LogText();
    ClearLog();
    if (drawn)
        drawn(frame);
}

void MenuDriver::OnChange(AppStateChangeEvent& event) {
    // A quit is not a request for another state, and recording it would add an entry to every run
    // that ends normally.
    if (event.to == "QUIT")
        return;
    requested.emplace_back(event.to, frame);
    // Every later request of the frame names the same state; the first one ends the run.
    if (requested.size() == 1)
        Quit();
}

void MenuDriver::Press(std::uint64_t key) {
    HandleInputMessage(platform::MessageKind::KeyDown, key);
}

void MenuDriver::Release(std::uint64_t key) {
    HandleInputMessage(platform::MessageKind::KeyUp, key);
}

void MenuDriver::MouseButton(bool down) {
    HandleInputMessage(down ? platform::MessageKind::LeftButtonDown : platform::MessageKind::LeftButtonUp, 0);
}

void MenuDriver::PointAt(const Vector2& view) {
    PlayerDriver::PointAt(view);
}

std::array<unsigned char, 4> MenuDriver::PixelAt(const Vector2& view) {
    return PlayerDriver::PixelAt(view);
}

void MenuDriver::Quit() {
    Application::getInstance().quit();
}

std::shared_ptr<Entity> MenuDriver::Object(const std::string& name) {
    return Factory::FindObject(name);
}

std::shared_ptr<MenuComponent> MenuDriver::Menu() {
    const std::shared_ptr<Entity> root = Object("MainMenuRoot");
    return root ? root->GetComponent<MenuComponent>() : nullptr;
}

std::shared_ptr<Entity> MenuDriver::Child(const std::string& parent, const std::string& name) {
    const std::shared_ptr<Entity> object = Object(parent);
    // A missing parent, hierarchy or child all give null, so a script can poll before the menu
    // exists.
    const auto hierarchy = object ? object->GetComponent<ObjectHierarchyComponent>() : nullptr;
    return hierarchy ? hierarchy->FindChild(name) : nullptr;
}

std::string MenuDriver::Highlighted() {
    const std::shared_ptr<MenuComponent> menu = Menu();
    const std::shared_ptr<ButtonComponent> button = menu ? menu->highlighted.lock() : nullptr;
    return button ? button->name : "";
}

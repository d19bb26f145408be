/*
 * Sets up and takes down the game window around a test, and builds the SDL events a test feeds to
 * it. The Push functions just queue an event; Frame, or a pump by the test, carries it through
 * WindowManager and the input poll, whose broadcasts the BroadcastLog member collects. The quit
 * callback counts into a static, as the helpers are static too, so SetUp has to reset it.
 */
#include "WindowTestSupport.h"

#include "platform/Window.h"
#include "support/LogCapture.h"

#include <cstdlib>
#include <fstream>

BroadcastLog::BroadcastLog() {
    Subscribe<BroadcastLog, KeyDownEvent>(this, &BroadcastLog::OnKeyDown);
    Subscribe<BroadcastLog, KeyUpEvent>(this, &BroadcastLog::OnKeyUp);
    Subscribe<BroadcastLog, MouseMoveEvent>(this, &BroadcastLog::OnMouseMove);
    Subscribe<BroadcastLog, ControlTypeChangeEvent>(this, &BroadcastLog::OnControlType);
    Subscribe<BroadcastLog, WindowFocusEvent>(this, &BroadcastLog::OnFocus);
}

void WindowTest::SetUp() {
    quitRequests = 0;
    // Set before the window exists, so that a quit is counted and does not look for an
    // Application.
    WindowManager::SetQuitRequestForTesting([] { ++quitRequests; });
    platform::SetDesktopSizeForTesting(1920, 1080);
    platform::SetKeyboardFocusForTesting(1);
    WindowManager::Init("Quellon");
    LoadBindings("{}");
    // Runs one frame to let start-up broadcasts out. The focus record and the log are emptied
    // after it, so a test sees just what it causes.
    Frame();
    broadcasts.focus.clear();
    ClearLog();
}

void WindowTest::TearDown() {
    // Drops events the test left unpumped, which would otherwise reach the next test's window.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Mode and confinement are reset while the window still exists; Shutdown and the destruction
    // follow.
    WindowManager::SetFullscreen(false);
    WindowManager::SetCursorConfinement(false);
    WindowManager::Shutdown();
    platform::DestroyGameWindow();
    platform::SetKeyboardFocusForTesting(-1);
    platform::SetDesktopSizeForTesting(0, 0);
    platform::SetDesktopMousePositionForTesting(std::nullopt);
    WindowManager::SetQuitRequestForTesting(nullptr);
    ControlType = kControlUnknown;
    ClearLog();
}

void WindowTest::Frame() {
    WindowManager::PumpMessages();
    PollInput();
}

void WindowTest::PushKey(bool down, SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod, Uint8 repeat) {
    SDL_Event event{};
    // SDL_Event is a union whose members share the type field, so both names set the same value.
    event.type = event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = keycode;
    event.key.keysym.mod = mod;
    // SDL copies the event into its queue, so the local may go out of scope.
    SDL_PushEvent(&event);
}

void WindowTest::PushButton(bool down, Uint8 button) {
    SDL_Event event{};
    event.type = event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.button = button;
    SDL_PushEvent(&event);
}

void WindowTest::PushWheel(Sint32 notches) {
    SDL_Event event{};
    event.type = event.wheel.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
}

void WindowTest::PushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = event.window.type = SDL_WINDOWEVENT;
    event.window.event = what;
    // Names the current window, so the window must exist when this is called.
    event.window.windowID = SDL_GetWindowID(WindowManager::GetHandle());
    SDL_PushEvent(&event);
}

void WindowTest::LoadBindings(const std::string& json) {
    // HOME must be set, since the path is built from it. A later call overwrites the same file.
    const std::string path = std::string(std::getenv("HOME")) + "/Inputs.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // LoadInputs reads it.
    std::ofstream(path) << json;
    LoadInputs(path);
}

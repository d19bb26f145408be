/*
 * Wraps the game's single SDL window and keeps its state in one shared WindowState. Messages
 * caused here go at once through CallWindowProcedure to the installed procedure, or to
 * DefaultWindowProc when none is set. A Close that reaches DefaultWindowProc hides the window and
 * sends Destroy; a quit posted with PostQuitMessage waits until the pump collects it with
 * TakePostedQuit. InitVideo belongs before CreateGameWindow, and most other calls do nothing or
 * give zeros while there is no window.
 */
#include "platform/Window.h"

#include <SDL.h>
#include <cstring>
#include <optional>

namespace platform {
namespace {

// A closed window has destroyed set while its pointer stays valid, so a non-null window alone
// doesn't mean an open one. The procedure and the overrides outlive a window; CreateGameWindow
// resets the other fields.
struct WindowState {
    SDL_Window* window = nullptr;
    WindowProcedure procedure = nullptr;
    bool destroyed = false;
    bool minimized = false;
    bool quitPosted = false;
    bool cursorConfined = false;
    bool decorated = true;
    WindowSize desktopOverride;
    // Negative means no override, 0 forces "not focused" and a positive value forces "focused".
    int focusOverride = -1;
    std::optional<WindowPoint> desktopMouseOverride;
};

WindowState& State() {
    static WindowState state;
    return state;
}

} // namespace

void SetWindowProcedure(WindowProcedure procedure) {
    State().procedure = procedure;
}

// A procedure passes what it doesn't handle to DefaultWindowProc, not back to this function, which
// would call the procedure again without end.
void CallWindowProcedure(const Message& message) {
    if (State().procedure)
        State().procedure(message);
    else
        DefaultWindowProc(message);
}

bool InitVideo() {
    // A close is reported as a close, not also as a quit: the window procedure turns it into the
    // quit request itself.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Returning early keeps SDL's count of subsystem starts at one, however often this is called.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

bool CreateGameWindow(const std::string& title, int width, int height) {
    // There is room for one handle only, so the old window must go before its pointer is
    // overwritten.
    DestroyGameWindow();
    // The pixel format is fixed when the window is made, so it is asked for here.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    WindowState& state = State();
    state.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                    height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    // Flags of an earlier window must not reach the new one: with destroyed still set, its events
    // and its Close would be ignored, and an old posted quit would end the new run.
    state.destroyed = false;
    state.minimized = false;
    state.quitPosted = false;
    state.cursorConfined = false;
    state.decorated = true;
    return state.window != nullptr;
}

// Really frees the window, unlike a Close, which only hides it. Sends no Destroy message and
// leaves the destroyed flag as it was.
void DestroyGameWindow() {
    WindowState& state = State();
    if (state.window)
        SDL_DestroyWindow(state.window);
    state.window = nullptr;
    state.cursorConfined = false;
}

SDL_Window* GetWindowHandle() {
    return State().window;
}

// The procedure runs before this returns, so a procedure that places the window on Move or Size
// would recurse. The messages carry no numbers; the procedure has to ask for position and size.
void PlaceWindow(int x, int y, int width, int height) {
    SDL_Window* window = State().window;
    if (!window)
        return;
    SDL_SetWindowPosition(window, x, y);
    SDL_SetWindowSize(window, width, height);
    CallWindowProcedure({MessageKind::Move});
    CallWindowProcedure({MessageKind::Size});
}

void SetWindowDecorated(bool decorated) {
    SDL_Window* window = State().window;
    if (!window)
        return;
    State().decorated = decorated;
    SDL_SetWindowBordered(window, decorated ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(window, decorated ? SDL_TRUE : SDL_FALSE);
}

bool IsWindowDecorated() {
    return State().decorated;
}

void ShowGameWindow() {
    if (State().window)
        SDL_ShowWindow(State().window);
}

WindowPoint GetWindowPosition() {
    WindowPoint point;
    if (State().window)
        SDL_GetWindowPosition(State().window, &point.x, &point.y);
    return point;
}

// Gives 0 x 0 without a window too, so check the height before dividing by it.
WindowSize GetClientSize() {
    WindowSize size;
    const WindowState& state = State();
    if (state.window && !state.minimized)
        SDL_GetWindowSize(state.window, &size.width, &size.height);
    return size;
}

void DefaultWindowProc(const Message& message) {
    WindowState& state = State();
    // The destroyed test makes a second Close do nothing, so Destroy is sent once per window.
    if (message.kind != MessageKind::Close || !state.window || state.destroyed)
        return;
    // The window stays allocated, hidden, until the program ends: the graphics context may
    // still refer to it.
    state.destroyed = true;
    SDL_HideWindow(state.window);
    ConfineCursor(false);
    // Sent last, so the procedure already finds IsWindowDestroyed true and the cursor free.
    CallWindowProcedure({MessageKind::Destroy});
}

void PostQuitMessage() {
    State().quitPosted = true;
}

// Reading clears the flag: one post gives one Quit, and two posts before a read merge into one.
bool TakePostedQuit() {
    const bool posted = State().quitPosted;
    State().quitPosted = false;
    return posted;
}

bool IsWindowDestroyed() {
    return State().destroyed;
}

void SetMinimized(bool minimized) {
    State().minimized = minimized;
}

WindowSize GetDesktopSize() {
    const WindowState& state = State();
    // Both sides must be positive; 1920 x 0 still gives the real size.
    if (state.desktopOverride.width > 0 && state.desktopOverride.height > 0)
        return state.desktopOverride;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return {};
    return {mode.w, mode.h};
}

void SetDesktopSizeForTesting(int width, int height) {
    State().desktopOverride = {width, height};
}

bool HasKeyboardFocus() {
    const WindowState& state = State();
    if (state.focusOverride >= 0)
        return state.focusOverride != 0;
    // The destroyed test is needed because the handle outlives a close.
    return state.window && !state.destroyed && SDL_GetKeyboardFocus() == state.window;
}

void SetKeyboardFocusForTesting(int focused) {
    State().focusOverride = focused;
}

void ConfineCursor(bool confine) {
    WindowState& state = State();
    if (!state.window)
        return;
    if (confine != state.cursorConfined)
        SDL_SetWindowMouseGrab(state.window, confine ? SDL_TRUE : SDL_FALSE);
    state.cursorConfined = confine;
}

bool IsCursorConfined() {
    return State().cursorConfined;
}

void ShowSystemCursor(bool visible) {
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// With the mouse at (500, 300) on the desktop and the window at (400, 250) the result is (100,
// 50); a mouse at x = 390 gives -10. The test override is looked at before the driver, so it goes
// through the same subtraction on drivers without a desktop.
WindowPoint GetMousePosition() {
    const WindowState& state = State();
    WindowPoint desktop;
    if (state.desktopMouseOverride) {
        desktop = *state.desktopMouseOverride;
    } else {
        // The window-relative state stops at the window's edge; the desktop position does not.
        // Drivers without a desktop answer with the window-relative state, already in client
        // coordinates.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
            WindowPoint point;
            SDL_GetMouseState(&point.x, &point.y);
            return point;
        }
        SDL_GetGlobalMouseState(&desktop.x, &desktop.y);
    }
    const WindowPoint window = GetWindowPosition();
    return {desktop.x - window.x, desktop.y - window.y};
}

void SetDesktopMousePositionForTesting(std::optional<WindowPoint> position) {
    State().desktopMouseOverride = position;
}

} // namespace platform

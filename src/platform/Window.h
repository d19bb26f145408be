#pragma once
#include "platform/WindowMessage.h"

#include <optional>
#include <string>

struct SDL_Window;

namespace platform {

// The game's one window over SDL. Sizes and positions are those of the client area.
struct WindowSize {
    int width = 0;
    int height = 0;
};
struct WindowPoint {
    int x = 0;
    int y = 0;
};

// Receives the messages that the window sends at once, as Windows does from inside the call
// that causes them (placing the window sends Move and Size, closing it sends Destroy), and
// every message the pump dispatches.
using WindowProcedure = void (*)(const Message& message);
void SetWindowProcedure(WindowProcedure procedure);
void CallWindowProcedure(const Message& message);

// Starts SDL's video and events; false when that fails.
bool InitVideo();
// Creates the hidden, resizable, OpenGL-capable window with the given client size; false on
// failure. A window made earlier is destroyed first.
bool CreateGameWindow(const std::string& title, int width, int height);
void DestroyGameWindow();
// Null before CreateGameWindow.
SDL_Window* GetWindowHandle();

// Moves and sizes the window, then sends Move and Size through the procedure.
void PlaceWindow(int x, int y, int width, int height);
// A decorated window has a frame and can be resized; an undecorated one is a bare popup.
void SetWindowDecorated(bool decorated);
// As last asked for (not every video driver reports it back).
bool IsWindowDecorated();
void ShowGameWindow();
WindowPoint GetWindowPosition();
// Empty while the window is minimised, as on Windows.
WindowSize GetClientSize();

// The default handling of a message the procedure did not handle: Close destroys the window,
// which hides it and sends Destroy; everything else is ignored.
void DefaultWindowProc(const Message& message);
// Queues Quit; the pump hands it out once no other message is pending.
void PostQuitMessage();
bool TakePostedQuit();
bool IsWindowDestroyed();
// Kept from the window events the pump reads.
void SetMinimized(bool minimized);

// The desktop's size; tests may replace it (0 x 0 gives the real one back).
WindowSize GetDesktopSize();
void SetDesktopSizeForTesting(int width, int height);

// Whether our window has the keyboard focus; tests may force an answer (-1 gives the real one).
bool HasKeyboardFocus();
void SetKeyboardFocusForTesting(int focused);

// Keeps the mouse inside the client area, or frees it.
void ConfineCursor(bool confine);
bool IsCursorConfined();
void ShowSystemCursor(bool visible);
// The mouse position relative to the client area: its place on the desktop less the window's, so
// a cursor that is not confined to the window reads outside it.
WindowPoint GetMousePosition();
// Tests may place the mouse on the desktop (nothing gives the real one back).
void SetDesktopMousePositionForTesting(std::optional<WindowPoint> position);

} // namespace platform

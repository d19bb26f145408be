#pragma once
// The game's one window: created centred on the desktop, switched between windowed and full
// screen, the cursor confined to it, and the message pump with its window procedure. A record
// with free operations, like input.
#include "foundation/events/WindowFocusEvent.h"
#include "platform/WindowMessage.h"

#include <string>

struct SDL_Window;

namespace WindowManager {

// Creates the window, shows it with a 1229 x 720 client area centred on the desktop and logs the
// maximum resolution. Throws std::runtime_error when the window cannot be made.
bool Init(const std::string& title);
// Focus check, cursor confinement and every pending window message.
void PumpMessages();
// Full screen is a borderless window at (0, 0) of the maximum resolution; leaving it restores
// the position and size saved on entering.
void SetFullscreen(bool on);
void ClipCursorToWindow(bool confine);
// At most 1920 x 1080, else the desktop's size.
void UpdateMaxResolution();
void WindowProc(const platform::Message& message);
// Clears the record; the window itself stays until the program ends.
void Shutdown();

bool IsFullscreen();
bool HasFocus();
// The client area as the last size message reported it.
int GetWidth();
int GetHeight();
int GetMaxWidth();
int GetMaxHeight();
SDL_Window* GetHandle();

// While set (and the window has the focus) the pump keeps the cursor inside the window.
void SetCursorConfinement(bool confine);
bool GetCursorConfinement();
// Whether the cursor is confined right now.
bool IsCursorClipped();

// How the window asks the game to end: the application's quit, unless a test replaces it
// (null restores it).
using QuitRequest = void (*)();
void SetQuitRequestForTesting(QuitRequest request);

} // namespace WindowManager

// Shows or hides the system cursor when that changes.
void SetSystemCursorVisible(bool visible);
bool IsSystemCursorVisible();

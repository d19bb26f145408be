/*
 * Runs the game's single window over the platform layer, with its whole state in one file-local
 * record that the free functions share. Init fills the record, installs WindowProc and creates the
 * window, after which PumpMessages is meant to run repeatedly: it reports focus changes, applies
 * cursor confinement and passes pending messages to WindowProc. Size and move messages write the
 * client size back into the record, while SetFullscreen swaps that size with the saved windowed
 * placement. Quit and destroy messages both end in RequestQuit.
 */
#include "app/WindowManager.h"

#include "app/Application.h"
#include "app/Input.h"
#include "engine/Engine.h"
#include "foundation/Log.h"
#include "foundation/events/EventDispatcher.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Renderer.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "platform/WindowEvents.h"

#include <stdexcept>

namespace WindowManager {
namespace {

constexpr int kInitialWidth = 1229;
constexpr int kInitialHeight = 720;

// The saved fields hold the windowed position and size to return to after full screen. The handle
// is borrowed from the platform layer: Shutdown only forgets it.
struct Record {
    SDL_Window* handle = nullptr;
    int width = 0;
    int height = 0;
    int savedX = 0;
    int savedY = 0;
    int savedWidth = 0;
    int savedHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;
    bool fullscreen = false;
    bool focus = false;
    bool confineCursor = false;
    bool cursorShown = true;
};

Record record;
QuitRequest quitRequest = nullptr;

// Throws when there is no application.
void QuitApplication() {
    Application::getInstance().quit();
}

// A null quitRequest selects the application's own quit, which can throw; callers must be ready
// for that.
void RequestQuit() {
    (quitRequest ? quitRequest : &QuitApplication)();
}

} // namespace

bool Init(const std::string& title) {
    record.width = record.savedWidth = kInitialWidth;
    record.height = record.savedHeight = kInitialHeight;
    record.fullscreen = false;
    record.focus = false;

    platform::SetWindowProcedure(&WindowProc);
    if (!platform::InitVideo()) {
        platform::ShowMessageBox("Could not register the window", "Quellon");
        throw std::runtime_error("WindowManager::Init: Could not register the window class!");
    }
    if (!platform::CreateGameWindow(title, 1280, 720)) {
        platform::ShowMessageBox("Failed to Create the window!", "Quellon");
        throw std::runtime_error("WindowManager::Init: Failed to Create the window!");
    }
    record.handle = platform::GetWindowHandle();

    const platform::WindowSize desktop = platform::GetDesktopSize();
    // Half the desktop less 640 and 360, truncated toward zero: a 1920 x 1080 desktop gives (320,
    // 180).
    record.savedX = static_cast<int>(static_cast<float>(desktop.width) * 0.5f - 640.0f);
    record.savedY = static_cast<int>(static_cast<float>(desktop.height) * 0.5f - 360.0f);

    platform::SetWindowDecorated(true);
    platform::PlaceWindow(record.savedX, record.savedY, kInitialWidth, kInitialHeight);
    platform::ShowGameWindow();

    // SetFullscreen takes its size from these maximums, so they must be known before the first
    // switch.
    UpdateMaxResolution();
    GetLogStream() << "WindowManager: "
                   << "The maximun resolution supported is " << record.maxWidth << "x" << record.maxHeight
                   << std::endl
                   << std::endl;
    return true;
}

void UpdateMaxResolution() {
    const platform::WindowSize desktop = platform::GetDesktopSize();
    // One side over the cap is enough to take both values from it: 2560 x 1440 gives 1920 x 1080,
    // while 1366 x 768 is kept.
    if (desktop.width > 1920 || desktop.height > 1080) {
        record.maxWidth = 1920;
        record.maxHeight = 1080;
    } else {
        record.maxWidth = desktop.width;
        record.maxHeight = desktop.height;
    }
}

void PumpMessages() {
    // Focus is polled and compared with the recorded value, so listeners get one event per change.
    // The record is updated before sending, so a listener that calls HasFocus reads the new state.
    const bool focus = platform::HasKeyboardFocus();
    if (focus != record.focus) {
        record.focus = focus;
        WindowFocusEvent event(focus);
        kesh::EventDispatcher::getInstance().SendEvent(event);
    }
    // Reapplied on every pump: losing the focus releases the cursor without clearing
    // confineCursor, and regaining it confines the cursor again.
    ClipCursorToWindow(record.confineCursor && record.focus);

    // Drains the queue; an empty optional ends the loop.
    while (std::optional<platform::Message> message = platform::PeekWindowMessage()) {
        if (message->kind == platform::MessageKind::Quit)
            RequestQuit();
        WindowProc(*message);
    }
}

void SetFullscreen(bool on) {
    // Besides saving work, this keeps a second call with true from overwriting the saved windowed
    // placement with the full-screen one.
    if (on == record.fullscreen)
        return;
    if (on) {
        // The placement has to be saved before width and height are overwritten below, or there
        // would be nothing to restore.
        const platform::WindowPoint position = platform::GetWindowPosition();
        record.savedX = position.x;
        record.savedY = position.y;
        record.savedWidth = record.width;
        record.savedHeight = record.height;
        record.width = record.maxWidth;
        record.height = record.maxHeight;
        platform::SetWindowDecorated(false);
        platform::PlaceWindow(0, 0, record.maxWidth, record.maxHeight);
        platform::ShowGameWindow();
    } else {
        // Client sizes throughout, so the window comes back exactly as it was.
        record.width = record.savedWidth;
        record.height = record.savedHeight;
        platform::SetWindowDecorated(true);
        platform::PlaceWindow(record.savedX, record.savedY, record.width, record.height);
    }
    Renderer::setViewport(0, 0, record.width, record.height, true, false);
    record.fullscreen = on;
    GetLogStream() << "WindowManager: Changed to " << (on ? "Fullscreen" : "Windowed") << std::endl;
}

void ClipCursorToWindow(bool confine) {
    platform::ConfineCursor(confine);
}

void WindowProc(const platform::Message& message) {
    // Input sees each message first; one it reports as handled never reaches the switch or the
    // default procedure.
    if (HandleInputMessage(message.kind, message.wparam))
        return;
    switch (message.kind) {
    case platform::MessageKind::Destroy:
        platform::PostQuitMessage();
        try {
            RequestQuit();
        } catch (const std::exception&) {
            // Without an application the posted quit is all there is to do.
        }
        return;
    case platform::MessageKind::Move:
    case platform::MessageKind::Size: {
        // The size is asked of the platform instead of being unpacked from the message, so moves
        // and resizes can share this branch.
        const platform::WindowSize client = platform::GetClientSize();
        record.width = client.width;
        record.height = client.height;
        // The window can exist before any GraphicsSystem is registered; until then only the
        // recorded size changes.
        if (Engine::IsRegistered<GraphicsSystem>())
            Renderer::setViewport(0, 0, 1280, 720, true, true);
        platform::DefaultWindowProc(message);
        return;
    }
    // PumpMessages has already requested the quit before passing this message on, so nothing is
    // left to do.
    case platform::MessageKind::Quit:
        return;
    default:
        platform::DefaultWindowProc(message);
        return;
    }
}

void Shutdown() {
    // The procedure is detached before the fields are cleared. The maximum size and the flags keep
    // their values; Init resets only fullscreen and focus among the flags.
    platform::SetWindowProcedure(nullptr);
    record.handle = nullptr;
    record.width = record.height = 0;
    record.savedWidth = record.savedHeight = 0;
}

bool IsFullscreen() {
    return record.fullscreen;
}
bool HasFocus() {
    return record.focus;
}
int GetWidth() {
    return record.width;
}
int GetHeight() {
    return record.height;
}
int GetMaxWidth() {
    return record.maxWidth;
}
int GetMaxHeight() {
    return record.maxHeight;
}
SDL_Window* GetHandle() {
    return record.handle;
}

void SetCursorConfinement(bool confine) {
    // Only stores the wish; the next PumpMessages applies it.
    record.confineCursor = confine;
}
bool GetCursorConfinement() {
    return record.confineCursor;
}
bool IsCursorClipped() {
    // Asks the platform, so the answer can differ from GetCursorConfinement, for example while the
    // window lacks the focus.
    return platform::IsCursorConfined();
}

void SetQuitRequestForTesting(QuitRequest request) {
    quitRequest = request;
}

} // namespace WindowManager

void SetSystemCursorVisible(bool visible) {
    // cursorShown starts true, so a first call with true does nothing and the platform is called
    // only on a real change.
    if (visible == WindowManager::record.cursorShown)
        return;
    WindowManager::record.cursorShown = visible;
    platform::ShowSystemCursor(visible);
}

bool IsSystemCursorVisible() {
    return WindowManager::record.cursorShown;
}

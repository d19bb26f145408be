/*
 * Drives the static WindowManager with SDL events and test settings, and checks window placement,
 * full-screen switching, focus, quitting, a failed start-up, the viewport and the system cursor.
 * The fixture it builds on makes a fresh window for each test; the test then changes the desktop,
 * the focus or the event queue and reads the result back through the platform functions, SDL, the
 * log and the recorded broadcasts. Focus changes and pushed events are checked after a
 * PumpMessages call, which is what picks them up. The GL function table is swapped by one test,
 * which puts it back itself.
 */
#include "app/WindowManager.h"
#include "engine/Engine.h"
#include "graphics/GL.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Renderer.h"
#include "platform/Window.h"
#include "support/LogCapture.h"
#include "support/ViewportRecorder.h"

#include "WindowTestSupport.h"

#include <SDL.h>
#include <csignal>
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class WindowManagerTest : public WindowTest {
protected:
    // Compares the size twice, as the platform reports it and as WindowManager does, so a size
    // that one side failed to take over shows up. The position comes from the platform alone.
    static void ExpectWindowAt(int x, int y, int width, int height) {
        const platform::WindowPoint position = platform::GetWindowPosition();
        const platform::WindowSize size = platform::GetClientSize();
        EXPECT_EQ(position.x, x);
        EXPECT_EQ(position.y, y);
        EXPECT_EQ(size.width, width);
        EXPECT_EQ(size.height, height);
        EXPECT_EQ(WindowManager::GetWidth(), width);
        EXPECT_EQ(WindowManager::GetHeight(), height);
    }
};

TEST_F(WindowManagerTest, InitShowsTheWindowCentredOnTheDesktop) {
    // Must come before Init, which places the window by the desktop size. The fixture already made
    // a window on a 1920 x 1080 desktop, so this second Init has to move it.
    platform::SetDesktopSizeForTesting(2560, 1440);
    ASSERT_TRUE(WindowManager::Init("Quellon"));
    // On this desktop the corner is at 1280 - 640 = 640 and 720 - 360 = 360.
    ExpectWindowAt(2560 / 2 - 640, 1440 / 2 - 360, 1229, 720);
    EXPECT_TRUE(SDL_GetWindowFlags(WindowManager::GetHandle()) & SDL_WINDOW_SHOWN);
    EXPECT_TRUE(SDL_GetWindowFlags(WindowManager::GetHandle()) & SDL_WINDOW_OPENGL);
    EXPECT_STREQ(SDL_GetWindowTitle(WindowManager::GetHandle()), "Quellon");
    EXPECT_FALSE(WindowManager::IsFullscreen());
    // The log is compared whole. SetUp emptied it, so the line comes from this Init, and the 2560
    // x 1440 desktop is reported as the capped 1920 x 1080.
    EXPECT_EQ(LogText(), "WindowManager: The maximun resolution supported is 1920x1080\n\n");
}

TEST_F(WindowManagerTest, MaximumResolutionIsTheDesktopUpToFullHd) {
    struct Case {
        int desktopWidth, desktopHeight, maxWidth, maxHeight;
    };
    // Width and height are capped separately: 1920 x 1200 loses just its height, down to 1080,
    // while 1600 x 900 and 1024 x 768 lie under both limits and stay as they are.
    const Case cases[] = {
        {2560, 1440, 1920, 1080}, {1600, 900, 1600, 900}, {1920, 1200, 1920, 1080}, {1024, 768, 1024, 768}};
    for (const Case& c : cases) {
        platform::SetDesktopSizeForTesting(c.desktopWidth, c.desktopHeight);
        WindowManager::UpdateMaxResolution();
        EXPECT_EQ(WindowManager::GetMaxWidth(), c.maxWidth) << c.desktopWidth << "x" << c.desktopHeight;
        EXPECT_EQ(WindowManager::GetMaxHeight(), c.maxHeight) << c.desktopWidth << "x" << c.desktopHeight;
        // Full screen has to use the maximum just computed, from the corner of the desktop. Going
        // back to windowed at the end of the pass makes the next switch a real change again.
        WindowManager::SetFullscreen(true);
        ExpectWindowAt(0, 0, c.maxWidth, c.maxHeight);
        WindowManager::SetFullscreen(false);
    }
}

TEST_F(WindowManagerTest, LeavingFullScreenRestoresTheSavedWindowExactly) {
    // Differs from the size and place Init gives, so a restore to the defaults would fail the
    // test.
    platform::PlaceWindow(100, 50, 1000, 600); // where the player left it
    // Asking for the mode already in use must do nothing, not even log.
    WindowManager::SetFullscreen(false);
    EXPECT_EQ(LogText(), "") << "already windowed";

    WindowManager::SetFullscreen(true);
    EXPECT_TRUE(WindowManager::IsFullscreen());
    ExpectWindowAt(0, 0, 1920, 1080);
    EXPECT_FALSE(platform::IsWindowDecorated());
    // The renderer's viewport has to follow the window in both directions, 1920 wide here and 1000
    // after the return.
    EXPECT_EQ(Renderer::getViewport().width, 1920);
    EXPECT_EQ(LogText(), "WindowManager: Changed to Fullscreen\n");

    // Leaves just the second message for the exact comparison below.
    ClearLog();
    WindowManager::SetFullscreen(false);
    EXPECT_FALSE(WindowManager::IsFullscreen());
    ExpectWindowAt(100, 50, 1000, 600);
    EXPECT_TRUE(platform::IsWindowDecorated());
    EXPECT_EQ(Renderer::getViewport().width, 1000);
    EXPECT_EQ(LogText(), "WindowManager: Changed to Windowed\n");

    // A second round trip gives the same window again: nothing shrinks.
    WindowManager::SetFullscreen(true);
    WindowManager::SetFullscreen(false);
    ExpectWindowAt(100, 50, 1000, 600);
}

TEST_F(WindowManagerTest, FocusChangesAreSentOnceAndRuleTheCursorConfinement) {
    // Confinement is a wish that holds while the window has the focus: losing the focus frees the
    // cursor and regaining it clips the cursor again without a new call.
    WindowManager::SetCursorConfinement(true);
    WindowManager::PumpMessages();
    EXPECT_TRUE(WindowManager::HasFocus());
    EXPECT_TRUE(WindowManager::IsCursorClipped());

    platform::SetKeyboardFocusForTesting(0);
    WindowManager::PumpMessages();
    // The second pump sees the same lost focus and must not broadcast it again, so the record
    // holds a single false.
    WindowManager::PumpMessages();
    EXPECT_EQ(broadcasts.focus, std::vector<bool>{false});
    EXPECT_FALSE(WindowManager::HasFocus());
    EXPECT_FALSE(WindowManager::IsCursorClipped());

    platform::SetKeyboardFocusForTesting(1);
    WindowManager::PumpMessages();
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(broadcasts.focus, (std::vector<bool>{false, true}));
    EXPECT_TRUE(WindowManager::IsCursorClipped());

    // The focus is still held here, so the release can come from the setting alone.
    WindowManager::SetCursorConfinement(false);
    WindowManager::PumpMessages();
    EXPECT_FALSE(WindowManager::IsCursorClipped());
}

TEST_F(WindowManagerTest, ClosingTheWindowOrASignalRequestsTheQuitTwice) {
    struct Way {
        const char* name;
        std::function<void()> close;
    };
    const auto raiseSignal = [](int signal) {
        // Reading the handler with a null new action leaves it in place. With the default action
        // the raise would end the test process, so the assertion returns from the lambda before
        // it. That return leaves just the lambda, and the test goes on to its counts.
        struct sigaction current {};
        sigaction(signal, nullptr, &current);
        ASSERT_NE(current.sa_handler, SIG_DFL) << "SDL turns the signal into its quit event";
        std::raise(signal);
    };
    const Way ways[] = {
        {"window closed", [] { PushWindowEvent(SDL_WINDOWEVENT_CLOSE); }},
        {"SIGTERM", [&] { raiseSignal(SIGTERM); }},
        {"SIGINT", [&] { raiseSignal(SIGINT); }},
    };
    for (const Way& way : ways) {
        // Closing destroys the window, so each way needs a new one. The count starts again at zero
        // after Init.
        WindowManager::Init("Quellon");
        quitRequests = 0;
        way.close();
        WindowManager::PumpMessages();
        // Once as the window is destroyed, once as the pump takes the posted quit.
        EXPECT_EQ(quitRequests, 2) << way.name;
        EXPECT_TRUE(platform::IsWindowDestroyed()) << way.name;
        // The quit has been taken by now, so a further pump must leave the count at two.
        WindowManager::PumpMessages();
        EXPECT_EQ(quitRequests, 2) << way.name;
    }
}

TEST_F(WindowManagerTest, WithoutAnApplicationThePostedQuitThrows) {
    // Takes away the counting callback set in SetUp, so the quit goes to the Application instance,
    // of which this test creates none. The error has to travel out through PumpMessages.
    WindowManager::SetQuitRequestForTesting(nullptr);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    try {
        WindowManager::PumpMessages();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "ERROR Application::getInstance: Application does not Exist.");
    }
}

TEST_F(WindowManagerTest, AWindowThatCannotBeMadeEndsStartUp) {
    platform::DestroyGameWindow();
    // SDL counts the starts of a subsystem, so one quit may not be enough. Video has to be down
    // for Init to start it again and meet the bad driver name.
    while (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Copied into a string because the pointer from getenv need not stay valid once the variable
    // is removed.
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY"); // the message box must not find a screen to wait on
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    try {
        WindowManager::Init("Quellon");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "WindowManager::Init: Could not register the window class!");
    }
    // A usable driver has to be named before the last Init, which shows that a failed start-up
    // does not block a later one.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!display.empty())
        setenv("DISPLAY", display.c_str(), 1);
    EXPECT_TRUE(WindowManager::Init("Quellon"));
}

TEST_F(WindowManagerTest, SizeMessagesSetTheLetterboxedViewportOnceGraphicsIsThere) {
    ASSERT_FALSE(Engine::IsRegistered<GraphicsSystem>());
    // Keeps the whole function table, so that the recorder can stand in for one entry and the rest
    // can be put back afterwards.
    const GLFunctions saved = gl;
    gl.Viewport = &RecordViewport;
    viewportCalls.clear();
    platform::PlaceWindow(0, 0, 1920, 1200);
    // With no GraphicsSystem registered, a size message must not reach GL.
    EXPECT_TRUE(viewportCalls.empty());

    Engine::RegisterSystem<GraphicsSystem>();
    platform::PlaceWindow(0, 0, 1920, 1200);
    // The engine and the function table are restored before the comparison, so a mismatch leaves
    // nothing behind for later tests. The expected offset is (1200 - 1080) / 2 = 60, a band above
    // and below a 1920 x 1080 picture.
    Engine::Clear();
    gl = saved;
    // Move and size each set the whole virtual screen, forced.
    EXPECT_EQ(viewportCalls, (std::vector<GLViewportCall>{{0, 60, 1920, 1080}, {0, 60, 1920, 1080}}));
}

TEST_F(WindowManagerTest, TheSystemCursorIsShownOrHiddenOnChange) {
    ASSERT_TRUE(IsSystemCursorVisible());
    SetSystemCursorVisible(false);
    EXPECT_FALSE(IsSystemCursorVisible());
    // SDL_QUERY reads the cursor state without changing it, which checks SDL itself besides the
    // program's own flag.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    SetSystemCursorVisible(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

} // namespace

// Closing the window or a termination signal ends the real application's state loop.
#include "app/AppStateChangeEvent.h"
#include "app/Application.h"
#include "app/WindowManager.h"
#include "foundation/events/ListenerHandler.h"
#include "platform/Window.h"
#include "support/LogCapture.h"

#include <SDL.h>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records the target of each state change sent while it lives. It subscribes with its own address,
// so it must stay where it was built.
struct QuitWatcher : kesh::ListenerHandler {
    QuitWatcher() { Subscribe<QuitWatcher, AppStateChangeEvent>(this, &QuitWatcher::OnChange); }
    void OnChange(AppStateChangeEvent& event) { targets.push_back(event.to); }
    std::vector<std::string> targets;
};

TEST(WindowQuitTest, CloseAndTerminationSignalsQuitTheApplication) {
    const std::filesystem::path previous = std::filesystem::current_path();
    // The application's data paths are relative, so the folder has to change before the
    // application is built.
    std::filesystem::current_path(std::filesystem::path(QUELLON_SOURCE_DIR) / "tests/app/fixtures/game");
    struct Way {
        const char* name;
        std::function<void()> close;
    };
    const Way ways[] = {
        {"window closed",
         [] {
             SDL_Event event{};
             event.type = event.window.type = SDL_WINDOWEVENT;
             event.window.event = SDL_WINDOWEVENT_CLOSE;
             // The event carries the id of the window that this pass's application made, which is
             // why it is looked up at the time of the close.
             event.window.windowID = SDL_GetWindowID(WindowManager::GetHandle());
             SDL_PushEvent(&event);
         }},
        {"SIGTERM", [] { std::raise(SIGTERM); }},
    };
    for (const Way& way : ways) {
        // Built anew for each way, since the one before has been told to quit.
        Application application("data\\load\\Application.json");
        // Made after the application, so changes sent during start-up are not in its list.
        QuitWatcher watcher;
        struct sigaction current {};
        sigaction(SIGTERM, nullptr, &current);
        ASSERT_NE(current.sa_handler, SIG_DFL) << "SDL turns the signal into its quit event";
        way.close();
        WindowManager::PumpMessages();
        // The whole list is compared: two requests to quit, as the window goes and as the posted
        // quit is taken, and no other state between them.
        EXPECT_EQ(watcher.targets, (std::vector<std::string>{"QUIT", "QUIT"})) << way.name;
        EXPECT_EQ(application.getNextStateId(), Application::kQuit) << way.name;
    }
    // Removes the window that the last pass may have left, and its log, before the next test in
    // the process.
    platform::DestroyGameWindow();
    ClearLog();
    std::filesystem::current_path(previous);
}

} // namespace

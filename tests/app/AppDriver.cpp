/*
 * Lets tests play the part of the game: a Director listens to frame and state-change events,
 * passes frames to a test's callback and gathers the log. RunSandboxFrames wraps this around the
 * full entry point, while RunUntilQuit steps an application the test built itself.
 */
#include "AppDriver.h"

#include "app/Application.h"
#include "app/EntryPoint.h"
#include "foundation/Utils.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

std::string ReadEngineLog() {
    std::ifstream file(Utils::GetSaveFolder() + "Engine.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

FixtureFolder::FixtureFolder(const std::string& name)
    : WorkingFolder(std::filesystem::path(QUELLON_SOURCE_DIR) / "tests/app/fixtures" / name) {}

bool RunSandboxFrames(const std::function<bool(const LogicUpdateEvent&)>& onFrame) {
    WorkingFolder folder(QUELLON_SOURCE_DIR);
    FakeClock clock;
    // The clock moves 4 ms at each reading, so time passes without real waiting.
    clock.AdvanceOnEveryReading(4000);
    Director director;
    director.collectLog = false;
    bool ended = false;
    director.onFrame = [&](const std::string& state, const LogicUpdateEvent& event) {
        Application& application = Application::getInstance();
        if (state != "Level7") {
            application.setState("Level7");
            return;
        }
        // After the first false the callback is not called again; the same flag later proves that
        // the run got this far.
        if (!ended && !onFrame(event)) {
            ended = true;
            application.quit();
        }
    };
    return RunGame("data\\load\\Application.json") == 0 && ended;
}

Director::Director() {
    name = "Director";
    Subscribe<Director, AppStateChangeEvent>(this, &Director::OnStateChange);
    Subscribe<Director, const LogicUpdateEvent>(this, &Director::OnFrame);
}

void Director::CollectLog() {
    log += LogText();
    ClearLog();
}

void Director::OnStateChange(AppStateChangeEvent& event) {
    changes.emplace_back(event.from, event.to);
}

void Director::OnFrame(const LogicUpdateEvent& event) {
    // Collected before the callback runs, so a test reading the log inside it sees what was
    // written up to this frame.
    if (collectLog)
        CollectLog();
    Application& application = Application::getInstance();
    if (onFrame)
        onFrame(application.getCurrentStateName(), event);
    // A script that forgets to end the game must not hang the test.
    if (event.frame > 1000)
        application.quit();
}

void RunUntilQuit(Application& application) {
    for (int states = 0; application.getNextStateId() != Application::kQuit && states < 20; ++states)
        application.RunState();
}

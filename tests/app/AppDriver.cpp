#include "AppDriver.h"

#include "app/Application.h"
#include "foundation/Utils.h"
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

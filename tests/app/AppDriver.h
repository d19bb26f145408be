#pragma once
// Runs the real application end to end: inside a data folder, with a director that plays the
// part of the game's code on every frame and records the state requests.
#include "app/AppStateChangeEvent.h"
#include "foundation/events/ListenerHandler.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "support/WorkingFolder.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class Application;

// "Engine.log" of the save folder, as the last run left it.
std::string ReadEngineLog();

// Runs the test inside a folder of tests/app/fixtures/: the application reads "data\load\..." there.
class FixtureFolder : public WorkingFolder {
public:
    explicit FixtureFolder(const std::string& name);
};

// Watches the frames and the state requests; `onFrame` plays the part of the game's code.
class Director : public kesh::ListenerHandler {
public:
    Director();

    // Moves the log buffer into `log`, so the frame step's flushes lose nothing.
    void CollectLog();

    std::function<void(const std::string& state, const LogicUpdateEvent&)> onFrame;
    std::vector<std::pair<std::string, std::string>> changes;
    std::string log;
    bool collectLog = true;

private:
    void OnStateChange(AppStateChangeEvent& event);
    void OnFrame(const LogicUpdateEvent& event);
};

// Runs the real game on the bundled data into the sandbox ("Level7") on a fake clock and hands
// each of its frames to `onFrame` until that answers false; then the game quits. False when the
// game did not end cleanly or never reached that frame.
bool RunSandboxFrames(const std::function<bool(const LogicUpdateEvent&)>& onFrame);

// Runs states until one asks to quit (at most 20, so a test that forgets to quit ends).
void RunUntilQuit(Application& application);

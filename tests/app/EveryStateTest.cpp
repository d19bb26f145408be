// The real game on the bundled data: every game state of "data\load\Application.json", entered in
// turn by state requests as the game does, runs a few dozen frames and logs no error and no
// warning but those listed below.
#include "app/Application.h"
#include "app/EntryPoint.h"
#include "foundation/Utils.h"
#include "support/FakeClock.h"
#include "support/WorkingFolder.h"

#include "AppDriver.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Warnings the game gives on purpose while parts of it are still missing, each with the reason
// it may appear. Remove an entry when the change that silences its line lands.
struct AllowedWarning {
    std::string line;
    const char* reason;
};

// Archetypes the program makes by name that the data does not have yet; asking for one logs two
// warnings.
struct MissingArchetype {
    const char* name;
    const char* reason;
};

// None at present.
const std::vector<MissingArchetype> kMissingArchetypes = {};

std::vector<AllowedWarning> AllowedWarnings() {
    std::vector<AllowedWarning> allowed = {
        {"ERROR Parser::ParseFile: Unable to open the file \"" + Utils::GetSaveFolder() + "game_data.json\"",
         "the next-level loader reads the progress file at every level start but the first; a fresh save "
         "folder has none"},
        {"ERROR Parser::ParseFile: Unable to open the file \"" + Utils::GetSaveFolder() +
             "checkpoint_saved.json\"",
         "the music of \"Level2\" asks the checkpoint file, which a fresh save folder lacks until "
         "checkpoints write it at each change of state"},
        {"WARNING ArrowSelectionMenu::Initialize: no object \"red_davide\".",
         "the level initializer makes the arrow menu in every level, and levels 2 to 6 have no hero yet"},
    };
    // The first load binds every archetype, the loading screen's too, before that screen has
    // loaded its own table; it binds them again itself when it is made.
    for (const auto& [kind, name] :
         {std::pair{"Texture", "loading_bg"}, std::pair{"Texture", "loading_spinner"},
          std::pair{"Animation", "loading_spinner"}})
        allowed.push_back({std::string("WARNING ResourceManager::getResource<class ") + kind +
                               ">: Trying to get \"" + name + "\" and does not exist, returning nullptr.",
                           "the loading screen's own textures, bound once before its table is loaded"});
    // Bound in every state, drawn only in the sandbox and the levels so far; the intro, the first
    // state, binds the sheet's animation too.
    for (const auto& [kind, name] : {std::pair{"Texture", "tileset"}, std::pair{"Texture", "tile_fill"},
                                     std::pair{"Animation", "tileset"}})
        allowed.push_back({std::string("WARNING ResourceManager::getResource<class ") + kind +
                               ">: Trying to get \"" + name + "\" and does not exist, returning nullptr.",
                           "the \"TileMap\" archetype's sheet and fill are in the sandbox's table only "
                           "until the levels get their tilesets"});
    for (const MissingArchetype& missing : kMissingArchetypes) {
        const std::string name = missing.name;
        allowed.push_back(
            {"WARNING ResourceManager::getResource<class Factory::Archetype>: Trying to get \"" + name +
                 "\" and does not exist, returning nullptr.",
             missing.reason});
        allowed.push_back({"WARNING Factory::CreateArchetype: Unable to create the archetype\"" + name + "\"",
                           missing.reason});
    }
    return allowed;
}

// Frames each state runs before the next is asked for.
constexpr int kFramesPerState = 40;

bool IsAllowed(const std::string& line) {
    static const std::vector<AllowedWarning> allowed = AllowedWarnings();
    for (const AllowedWarning& warning : allowed)
        if (line == warning.line)
            return true;
    return false;
}

TEST(EveryStateTest, EveryGameStateRunsWithoutErrorsOrUnlistedWarnings) {
    WorkingFolder folder(QUELLON_SOURCE_DIR);
    // Steady frames of about 1/60 s, without spinning the limiter in real time.
    FakeClock clock;
    clock.AdvanceOnEveryReading(4000);

    Director director;
    director.collectLog = false;
    std::vector<std::string> order;
    std::vector<std::string> visited;
    director.onFrame = [&](const std::string& state, const LogicUpdateEvent& event) {
        Application& application = Application::getInstance();
        if (order.empty()) {
            // The initial state first, then every other state in id order.
            order.push_back(application.getCurrentStateName());
            for (const auto& [id, gameState] : application.getStates())
                if (id != application.getInitialStateId())
                    order.push_back(gameState.name);
        }
        if (event.frame == 0)
            visited.push_back(state);
        if (event.frame != kFramesPerState)
            return;
        if (visited.size() < order.size())
            application.setState(order[visited.size()]);
        else
            application.quit();
    };
    EXPECT_EQ(RunGame("data\\load\\Application.json"), 0);
    EXPECT_EQ(visited, order);
    EXPECT_GE(order.size(), 10u);

    // Each offending line once, however often it was logged.
    std::set<std::string> offending;
    std::istringstream log(ReadEngineLog());
    for (std::string line; std::getline(log, line);)
        if ((line.find("ERROR") != std::string::npos || line.find("WARNING") != std::string::npos) &&
            !IsAllowed(line))
            offending.insert(line);
    for (const std::string& line : offending)
        ADD_FAILURE() << "an error, or a warning not on the allow-list: " << line;
}

} // namespace

// The real game on the bundled data: every game state of "data\load\Application.json", entered in
// turn by state requests as the game does, runs a few dozen frames and logs no error and no
// warning but those listed below.
#include "app/Application.h"
#include "app/EntryPoint.h"
#include "foundation/Parser.h"
#include "foundation/Utils.h"
#include "game/level/NextLevelLoader.h"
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

// Lines the game logs on purpose on the bundled data, each with the reason it appears.
struct AllowedWarning {
    std::string line;
    const char* reason;
};

std::string MissingResource(const char* kind, const char* name) {
    return std::string("WARNING ResourceManager::getResource<class ") + kind + ">: Trying to get \"" + name +
           "\" and does not exist, returning nullptr.";
}

std::vector<AllowedWarning> AllowedWarnings() {
    std::vector<AllowedWarning> allowed;
    // Every load binds every archetype. The first, the intro's, comes before the loading screen has
    // been made and has loaded its own table.
    for (const auto& [kind, name] :
         {std::pair{"Texture", "loading_bg"}, std::pair{"Texture", "loading_spinner"},
          std::pair{"Animation", "loading_spinner"}})
        allowed.push_back({MissingResource(kind, name),
                           "the loading screen's own pictures, bound once before its table is loaded"});
    // Each level's table brings its own tile sheet under these names; the screens have none.
    for (const auto& [kind, name] : {std::pair{"Texture", "tileset"}, std::pair{"Texture", "tile_fill"},
                                     std::pair{"Animation", "tileset"}})
        allowed.push_back({MissingResource(kind, name),
                           "the \"TileMap\" archetype's sheet and fill, bound in the screens too, which "
                           "draw no tile map"});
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
    // The levels run here in id order, not after one another: the progress file the levels before
    // each one leave is written up front, as a player's save folder has it.
    Parser::SaveToFile(Utils::GetSaveFolder() + NextLevelLoader::kProgressFile,
                       Json::Value(Json::objectValue), true);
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

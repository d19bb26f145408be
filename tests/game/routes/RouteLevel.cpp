/*
 * Runs one route on the real game and gives its steps their helpers. LevelRun::Run clears the
 * saved checkpoint and progress, sets up the driver, adds a script that reseeds the random source
 * on chosen frames, and hands over to Route::Run; Errors then reads the driver's log. The preview
 * helpers need a live preview object, so they belong to the time of an aim.
 */
#include "RouteLevel.h"

#include "app/Application.h"
#include "foundation/Parser.h"
#include "foundation/Utils.h"
#include "game/level/CheckpointComponent.h"
#include "game/level/NextLevelLoader.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/TailRenderableComponent.h"
#include "objects/Entity.h"
#include "platform/Random.h"

#include <algorithm>
#include <deque>
#include <limits>

void JumpBefore(RouteRun& run, const LevelGrid& grid, const std::vector<int>& columns) {
    constexpr std::uint64_t kSpace = 32;
    const float x = run.HeroAt().x;
    // With 20 columns, column 12 starts at 64 * 12 - 32 * 20 = 128, so the tap falls between x 38
    // and 128. Asking for Grounded keeps a hero already in the air from tapping again.
    for (const int column : columns)
        if (run.Grounded() && x > grid.ColumnLeft(column) - 90.0f && x < grid.ColumnLeft(column))
            run.Tap(kSpace);
}

namespace {

const std::deque<TailObject::Point>& PreviewPoints() {
    const auto preview = PlayerDriver::Control()->aimFeedback.previewObject.lock();
    return preview->GetComponent<TailRenderableComponent>()->tail.points;
}

} // namespace

Vector2 PreviewEnd() {
    const auto& points = PreviewPoints();
    return points.empty() ? Vector2() : points.front().position;
}

// Measures to the curve's points, not to the stretches between them. A curve without points gives
// the largest float, which reads as a miss.
float PreviewMiss(const Vector2& target) {
    float nearest = std::numeric_limits<float>::max();
    for (const auto& point : PreviewPoints())
        nearest = std::min(nearest, (point.position - target).Length());
    return nearest;
}

LevelRun::LevelRun(std::string name, std::vector<RouteStep> steps, RouteStart start)
    : route(std::move(name), std::move(steps)), start(std::move(start)) {}

bool LevelRun::Run(const std::string& last, const std::string& first) {
    const std::string saves = Utils::GetSaveFolder();
    Utils::RemoveFile(saves + CheckpointComponent::kFileName);
    Utils::RemoveFile(saves + NextLevelLoader::kProgressFile);
    if (start.progress)
        Parser::SaveToFile(saves + NextLevelLoader::kProgressFile, Json::Value(Json::objectValue), true);
    driver.settings = "tests\\game\\routes\\levels.json";
    // The draws before the route's own seeds (the scenes' set-up) the same on every run too.
    driver.seed = 1;
    driver.window = PlayerDriver::kSmallWindow;
    if (start.direct) {
        Json::Value settings =
            Parser::ParseFile(std::string(QUELLON_SOURCE_DIR) + "/tests/game/routes/levels.json");
        // Only the first state changes, and the result goes to the save folder, so the fixture
        // itself stays as it is.
        settings["initial_state"] = start.state;
        driver.settings = saves + "levels_from_" + start.state + ".json";
        Parser::SaveToFile(driver.settings, settings, false);
    }
    // The script holds `this`, so the LevelRun must stay in place while the driver can call it.
    driver.script = [this](int frame) {
        const std::string state = Application::getInstance().getCurrentStateName();
        for (const RouteSeed& seed : start.seeds)
            if (seed.state == state && seed.frame == frame)
                platform::SeedRandom(seed.value);
    };
    Focused focus;
    return route.Run(driver, start.state, last, first);
}

std::string LevelRun::Errors(const std::vector<std::string>& allowed) const {
    std::string errors;
    std::size_t from = 0;
    // Each piece runs from the word ERROR to the line's end, so `allowed` is not matched against
    // text before it. Going on from that end counts a line once, and a last line without a newline
    // ends the search.
    while ((from = driver.log.find("ERROR", from)) != std::string::npos) {
        const std::size_t end = driver.log.find('\n', from);
        const std::string line = driver.log.substr(from, end - from);
        if (std::none_of(allowed.begin(), allowed.end(),
                         [&line](const std::string& part) { return line.find(part) != std::string::npos; }))
            errors += line + "\n";
        from = end;
    }
    return errors;
}

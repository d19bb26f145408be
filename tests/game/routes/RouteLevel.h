#pragma once
// What every level's route shares besides its steps: the map's cell geometry, the jump before a
// gap, the aim preview's curve, and one run of the real game on the route fixture's settings.
#include "Route.h"

#include "../player/PlayerDriver.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A level map of cells of 64 centred on the origin, columns from the left, rows from the bottom.
struct LevelGrid {
    int columns = 0;
    int rows = 0;

    constexpr float ColumnLeft(int column) const {
        return 64.0f * static_cast<float>(column) - 32.0f * static_cast<float>(columns);
    }
    constexpr float RowTop(int row) const {
        return 64.0f * static_cast<float>(row + 1) - 32.0f * static_cast<float>(rows);
    }
    Vector2 CellCentre(int column, int row) const {
        return Vector2(ColumnLeft(column) + 32.0f, RowTop(row) - 32.0f);
    }
};

// Taps jump while standing, walking right, just before the left edge of each of `columns`: a gap
// or a step ahead.
void JumpBefore(RouteRun& run, const LevelGrid& grid, const std::vector<int>& columns);

// The aim preview's curve: where it ends, and how near it passes the point.
Vector2 PreviewEnd();
float PreviewMiss(const Vector2& target);

// The game seeds its random source from the clock: a route seeds it on that frame of every start
// of the state, so that the draws are the same on every run.
struct RouteSeed {
    std::string state;
    std::uint32_t value = 0;
    int frame = 1;
};

struct RouteStart {
    RouteStart(std::string state, bool progress = false, std::vector<RouteSeed> seeds = {},
               bool direct = false)
        : state(std::move(state)), progress(progress), seeds(std::move(seeds)), direct(direct) {}

    // The first state.
    std::string state;
    // The progress file the level before leaves, for a level played on from it.
    bool progress = false;
    std::vector<RouteSeed> seeds;
    // The route fixture's settings start in "Level1", which ends before its first frame when the
    // first state is another. Direct, they are written anew to start in the first state, so that no
    // loading screen comes first (its fades cost minutes of frames under the sanitizers). The way in
    // moves the clock the game seeds its first draws from: a route keeps the one it was found with.
    bool direct = false;
};

// One run of a route on a fresh save folder (no checkpoint, no progress but the one asked for),
// the keyboard focused.
class LevelRun {
public:
    LevelRun(std::string name, std::vector<RouteStep> steps, RouteStart start);

    // Runs the steps from the one named `first` up to the one named `last` (see Route::Run); the
    // driver's script is the run's own, its other settings the caller's.
    bool Run(const std::string& last = "", const std::string& first = "");
    // The log's ERROR lines, but those holding one of `allowed`.
    std::string Errors(const std::vector<std::string>& allowed = {}) const;

    PlayerDriver driver;
    Route route;

private:
    RouteStart start;
};

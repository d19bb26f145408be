#pragma once
// Each level's route steps, played by the level's own route test and, one level after another, by
// the whole game's chain. Each level's steps begin once the hero stands in the level and end on
// the next state; a level whose way is not all found yet ends where it stops.
#include "Route.h"
#include "RouteLevel.h"

#include "foundation/Vector2.h"

#include <memory>
#include <vector>

class Entity;

// What Level1's route saw, checked at its end.
struct Level1Seen {
    Vector2 restartedAt;
    bool restartedInControl = false;
    float aimDegrees = 40.0f;
    int aimFrom = -1;
    int wheelTurns = 0;
    std::weak_ptr<Entity> arrow;
    Vector2 stuckAt;
    int travelFrom = -1;
    Vector2 letGoAt;
    Vector2 secondRestartAt;
    bool secondRestartInControl = false;
};

// The draws the patrols of Level2 and Level3 were found with.
inline const RouteSeed kLevel2Seed{"Level2", 4, 1};
inline const RouteSeed kLevel3Seed{"Level3", 3, 0};
inline const RouteSeed kLevel4Seed{"Level4", 4, 0};

std::vector<RouteStep> Level1Steps(Level1Seen& seen);
std::vector<RouteStep> Level2Steps();
std::vector<RouteStep> Level3Steps();
std::vector<RouteStep> Level4Steps();
std::vector<RouteStep> Level5Steps();
std::vector<RouteStep> Level6Steps();

#pragma once
// A route plays a level as a player would: a short list of steps, each pushing input every frame
// until what the game shows says it is done (the hero's place or state, a scene over, another
// game state), within a frame limit of its own. A step that runs out of frames fails the test
// with the route's and the step's names, the frame and the hero's state and position.
#include "foundation/Vector2.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class PlayerDriver;
class PlayerControlComponent;
class VirtualPad;

class RouteRun;

struct RouteStep {
    std::string name;
    // Frames the step may take, counted from the frame it starts.
    int mostFrames = 600;
    // Every frame while the step is the current one, before `done` is asked; may be empty.
    std::function<void(RouteRun&)> act;
    // True once the step is reached; the next step starts on the next frame.
    std::function<bool(RouteRun&)> done;
};

// What a step sees of the game, and the input it pushes.
class RouteRun {
public:
    // The frame within the level state, as the driver counts it (a restart counts anew).
    int frame = 0;
    // Frames since the current step started.
    int inStep = 0;
    // Restarts (deaths) since the current game state began: a change of state counts anew.
    int restarts = 0;
    std::string gameState;

    // The hero's translation and state machine state; (0, 0) and "" when there is no hero.
    Vector2 HeroAt() const;
    std::string HeroState() const;
    bool HeroIn(const char* state) const;
    // In control and standing ("Idle" or "Move").
    bool Grounded() const;

    // A key held from now until released; a tap presses it now and lets go two frames later. On a
    // pad, the pad plays the keys it has: A and D the left stick's push, space its A button.
    void Hold(std::uint64_t key);
    void Let(std::uint64_t key);
    void Tap(std::uint64_t key);
    void LetAll();

    // Called by the route once a frame before the step acts.
    void Advance();

    VirtualPad* pad = nullptr;

private:
    void Push(std::uint64_t key, bool down);

    std::vector<std::uint64_t> held;
    std::vector<std::pair<std::uint64_t, int>> taps;
};

class Route {
public:
    Route(std::string name, std::vector<RouteStep> steps);

    // Runs the steps from the one named `first` (the first when empty) up to and including the one
    // named `last` (all when empty) on the driver's settings from `firstState`, then quits. True
    // when that step was reached. The driver's own script, if any, runs first every frame.
    bool Run(PlayerDriver& driver, const std::string& firstState, const std::string& last = "",
             const std::string& first = "");

    // The steps as given, for a longer route that plays them among others.
    const std::vector<RouteStep>& Steps() const { return steps; }

    // The frame (within its level state) at which each step was reached; -1 for steps not reached.
    std::vector<int> reached;
    // Plugged in, it plays the keys it has (see RouteRun::Hold).
    VirtualPad* pad = nullptr;

private:
    std::string name;
    std::vector<RouteStep> steps;
};

// What every level's route needs besides its steps.
// The window keeps the keyboard's focus while it lives, so that pushed keys reach the game.
class Focused {
public:
    Focused();
    ~Focused();
};

// The checkpoint file is in the save folder.
bool CheckpointWritten();

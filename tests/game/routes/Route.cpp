/*
 * Plays a route, a list of steps, on the running game from inside the driver's per-frame script.
 * Each frame refreshes what the steps see, counts down the tapped keys, then lets the current step
 * act and asks whether it is done. Steps act through a RouteRun, which remembers the held and
 * tapped keys and sends them to the keyboard or, when one is set, to a virtual pad. The run ends
 * at the last wanted step or at the first one that outlasts its frame limit.
 */
#include "Route.h"

#include "app/Application.h"
#include "foundation/Utils.h"
#include "game/level/CheckpointComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"
#include "platform/Window.h"
#include "support/VirtualPad.h"

#include "../player/PlayerDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>

Vector2 RouteRun::HeroAt() const {
    const auto player = PlayerDriver::Player();
    return player ? player->GetComponent<TransformComponent>()->transform.get().translation : Vector2();
}

std::string RouteRun::HeroState() const {
    const auto control = PlayerDriver::Control();
    const auto state = control ? control->getCurrentState() : nullptr;
    return state ? state->getName() : "";
}

bool RouteRun::HeroIn(const char* state) const {
    const auto control = PlayerDriver::Control();
    return control && control->IsCurrentState(state);
}

// Control is asked for as well as the state, so a hero standing in "Idle" while control is taken
// away doesn't count.
bool RouteRun::Grounded() const {
    const auto control = PlayerDriver::Control();
    return control && control->hasControl && (HeroIn("Idle") || HeroIn("Move"));
}

// With a pad, A and D are full pushes of one stick axis, so releasing either centres it; keys
// without a pad counterpart still go to the keyboard.
void RouteRun::Push(std::uint64_t key, bool down) {
    if (pad && (key == 'A' || key == 'D')) {
        const Sint16 push = key == 'A' ? -32767 : 32767;
        pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, down ? push : 0);
    } else if (pad && key == ' ') {
        pad->SetButton(SDL_CONTROLLER_BUTTON_A, down);
    } else if (down) {
        PlayerDriver::Press(key);
    } else {
        PlayerDriver::Release(key);
    }
}

// Steps call this every frame; only the first call sends a press.
void RouteRun::Hold(std::uint64_t key) {
    if (std::find(held.begin(), held.end(), key) != held.end())
        return;
    held.push_back(key);
    Push(key, true);
}

void RouteRun::Let(std::uint64_t key) {
    const auto at = std::find(held.begin(), held.end(), key);
    if (at != held.end())
        held.erase(at);
    else if (pad)
        return; // A and D share the pad's stick: letting go of the one not held would stop the other.
    Push(key, false);
}

// The count of 2 falls at the start of each later frame: tapped in frame 10, a key is released in
// frame 12. Tapping it again before then does nothing.
void RouteRun::Tap(std::uint64_t key) {
    for (const auto& tap : taps)
        if (tap.first == key)
            return;
    Push(key, true);
    taps.emplace_back(key, 2);
}

// Tapped keys aren't in this list; they still run out through Advance.
void RouteRun::LetAll() {
    for (const std::uint64_t key : held)
        Push(key, false);
    held.clear();
}

void RouteRun::Advance() {
    for (auto& [key, left] : taps)
        if (--left == 0)
            Push(key, false);
    taps.erase(std::remove_if(taps.begin(), taps.end(), [](const auto& tap) { return tap.second <= 0; }),
               taps.end());
}

Route::Route(std::string name, std::vector<RouteStep> steps)
    : name(std::move(name)), steps(std::move(steps)) {}

// A `last` that matches no step means the whole route, an unmatched `first` the beginning; `first`
// must not come after `last`. Limits of 300 and 1200 give the driver 1510 frames.
bool Route::Run(PlayerDriver& driver, const std::string& firstState, const std::string& last,
                const std::string& first) {
    std::size_t count = steps.size();
    std::size_t start = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].name == last)
            count = i + 1;
        if (steps[i].name == first)
            start = i;
    }
    reached.assign(steps.size(), -1);
    // The driver's own limit is per state; the steps hold the real ones.
    driver.mostFrames =
        std::accumulate(steps.begin() + static_cast<long>(start), steps.begin() + static_cast<long>(count),
                        10, [](int sum, const RouteStep& step) { return sum + step.mostFrames; });
    RouteRun run;
    run.pad = pad;
    std::size_t current = start;
    bool failed = false;
    int restartsBefore = driver.restarts;
    const auto previous = driver.script;
    driver.script = [&](int frame) {
        if (previous)
            previous(frame);
        run.frame = frame;
        const std::string state = Application::getInstance().getCurrentStateName();
        // A new state moves the baseline, so run.restarts counts only restarts within the present
        // state.
        if (state != run.gameState)
            restartsBefore = driver.restarts;
        run.restarts = driver.restarts - restartsBefore;
        run.gameState = state;
        run.Advance();
        if (current >= count || failed)
            return;
        RouteStep& step = steps[current];
        if (step.act)
            step.act(run);
        // Held keys carry over into the next step, which first acts a frame later with inStep at
        // 0.
        if (step.done && step.done(run)) {
            reached[current] = frame;
            run.inStep = 0;
            if (++current == count) {
                run.LetAll();
                PlayerDriver::Quit();
            }
            return;
        }
        if (++run.inStep > step.mostFrames) {
            const Vector2 at = run.HeroAt();
            ADD_FAILURE() << "route " << name << ": step \"" << step.name << "\" not done within "
                          << step.mostFrames << " frames, at frame " << frame << " of " << run.gameState
                          << " (restarts " << run.restarts << "); the hero in \"" << run.HeroState()
                          << "\" at (" << at.x << ", " << at.y << ")";
            failed = true;
            run.LetAll();
            PlayerDriver::Quit();
        }
    };
    driver.Run(firstState);
    // The script refers to this call's locals, so it must not outlive it.
    driver.script = previous;
    run.LetAll();
    // The driver may also stop before the steps are through, without a failure recorded here.
    return !failed && current == count;
}

Focused::Focused() {
    platform::SetKeyboardFocusForTesting(1);
}

Focused::~Focused() {
    platform::SetKeyboardFocusForTesting(-1);
}

// Only the file's existence is tested, so one left from earlier counts too.
bool CheckpointWritten() {
    return std::filesystem::exists(Utils::GetSaveFolder() + CheckpointComponent::kFileName);
}

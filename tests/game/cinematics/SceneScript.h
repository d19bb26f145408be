#pragma once
// The script a scene driver runs: in the first run the hero is placed at frame 2 and the test's
// set-up follows, the scene's trigger is pulled at its frame, the test's step runs every frame of
// every run, and the game quits at the last frame.
#include "foundation/Vector2.h"

#include "../player/PlayerDriver.h"

#include <functional>
#include <vector>

template <class Record>
std::function<void(int)> SceneScript(const std::vector<Record>& records, const int& run, const Vector2& start,
                                     int triggerFrame, std::function<void()> trigger, int quitAt,
                                     std::function<void()> prepare,
                                     const std::function<void(int frame, int run)>& step) {
    return [&records, &run, start, triggerFrame, trigger, quitAt, prepare, &step](int frame) {
        // The record of a restart's first frame comes after its script.
        const int now = run + (!records.empty() && records.back().frame > frame);
        if (now == 0 && frame == 2) {
            PlayerDriver::Place(start);
            if (prepare)
                prepare();
        }
        if (now == 0 && frame == triggerFrame)
            trigger();
        if (step)
            step(frame, now);
        if (frame >= quitAt)
            PlayerDriver::Quit();
    };
}

#pragma once
// How long each case runs: the full run, or a smoke pass of a few frames per case that only
// proves the program still builds and works.
#include "Interleave.h"

#include <string>
#include <vector>

namespace bench {

struct Options {
    bool smoke = false;
    // The game for the start-up case.
    std::string gamePath;
    InterleaveOptions frames;
    std::vector<int> spriteCounts{1000, 10000};
    std::vector<int> particleCounts{10000, 50000};
    std::vector<int> sceneSizes{1000, 10000, 50000};
    int loadRepeats = 5;
    // Each level's frames left out at its start, then the frames timed.
    int levelFrameSettle = 60;
    int levelFrames = 120;
    int startupRuns = 5;
    double startupWindowSeconds = 5.0;
    std::vector<int> memoryCheckpoints{1, 10, 100};
    // The generated scene that alternates with the sandbox in the memory case.
    int memorySceneSize = 10000;

    static Options Smoke();
};

inline Options Options::Smoke() {
    Options options;
    options.smoke = true;
    options.frames = InterleaveOptions{1, 2, 2};
    options.sceneSizes = {100, 1000};
    options.loadRepeats = 1;
    options.levelFrameSettle = 2;
    options.levelFrames = 2;
    options.startupRuns = 1;
    options.startupWindowSeconds = 2.0;
    options.memoryCheckpoints = {1, 2, 4};
    options.memorySceneSize = 100;
    return options;
}

} // namespace bench

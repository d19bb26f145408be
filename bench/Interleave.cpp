/*
 * Times frame loops in blocks and reduces each side to a median. Both public functions go through
 * RunBlock, which puts a side's enter and leave around its frames and fences each one. Warm-up
 * blocks pass no vector, so they do the same work and leave no times.
 */
#include "Interleave.h"

#include "Measure.h"
#include "graphics/GL.h"

#include <vector>

namespace bench {

namespace {

void Fence() {
    gl.Finish();
}

// Runs a block and appends its fenced frame times.
void RunBlock(const Side& side, int frames, std::vector<double>* times) {
    if (side.enter)
        side.enter();
    for (int frame = 0; frame < frames; ++frame) {
        const double start = Now();
        side.frame();
        Fence();
        if (times)
            times->push_back(Now() - start);
    }
    if (side.leave)
        side.leave();
}

} // namespace

Comparison CompareInterleaved(const Side& engine, const Side& reference, const InterleaveOptions& options) {
    RunBlock(engine, options.warmupFrames, nullptr);
    RunBlock(reference, options.warmupFrames, nullptr);
    std::vector<double> engineTimes;
    std::vector<double> referenceTimes;
    // Built after the warm-up, so the steal covers the timed blocks alone.
    const StealMeter steal;
    // With the default options, 8 blocks of 30 frames give each side 240 times.
    for (int block = 0; block < options.blocks; ++block) {
        RunBlock(engine, options.framesPerBlock, &engineTimes);
        RunBlock(reference, options.framesPerBlock, &referenceTimes);
    }
    Comparison result;
    result.stealPercent = steal.Percent();
    result.engineSeconds = Median(std::move(engineTimes));
    result.referenceSeconds = Median(std::move(referenceTimes));
    return result;
}

Comparison MeasureReferenceOnly(const Side& reference, const InterleaveOptions& options) {
    RunBlock(reference, options.warmupFrames, nullptr);
    std::vector<double> times;
    const StealMeter steal;
    for (int block = 0; block < options.blocks; ++block)
        RunBlock(reference, options.framesPerBlock, &times);
    // The engine's time stays 0.0, which EngineFps and Ratio answer with 0.
    Comparison result;
    result.stealPercent = steal.Percent();
    result.referenceSeconds = Median(std::move(times));
    return result;
}

} // namespace bench

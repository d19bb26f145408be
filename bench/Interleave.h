#pragma once
// The A/B comparison of two ways of drawing a frame in one process and one GL context. Each
// frame is fenced with glFinish, so it is timed with the GPU (llvmpipe: the CPU) work it caused;
// the sides alternate in short blocks (A B A B ...), so a change in the machine's load hits both
// alike, and each side is summed up by the median of its frame times.
#include <functional>

namespace bench {

struct Side {
    std::function<void()> frame;
    // Around each block of frames (optional): a reference that binds GL state of its own saves
    // and restores it here, so the engine's record of the current GL state stays true.
    std::function<void()> enter;
    std::function<void()> leave;
};

struct InterleaveOptions {
    int warmupFrames = 10;
    int blocks = 8;
    int framesPerBlock = 30;
};

struct Comparison {
    double engineSeconds = 0.0;    // median fenced frame time of the engine
    double referenceSeconds = 0.0; // median fenced frame time of the reference
    double stealPercent = 0.0;     // the host's CPU steal over the whole case
    double EngineFps() const { return engineSeconds > 0.0 ? 1.0 / engineSeconds : 0.0; }
    double ReferenceFps() const { return referenceSeconds > 0.0 ? 1.0 / referenceSeconds : 0.0; }
    // Engine frames per second over the reference's: 1.0 is as fast as the reference.
    double Ratio() const { return engineSeconds > 0.0 ? referenceSeconds / engineSeconds : 0.0; }
};

Comparison CompareInterleaved(const Side& engine, const Side& reference, const InterleaveOptions& options);

// Only the reference side, for a case whose engine side is not there yet.
Comparison MeasureReferenceOnly(const Side& reference, const InterleaveOptions& options);

} // namespace bench

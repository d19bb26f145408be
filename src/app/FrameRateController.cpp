/*
 * Times each frame between BeginFrame and EndFrame and keeps the results in one shared record.
 * EndFrame measures from the noted start, waits if the limiter asks for it, then derives the rate
 * and caps the duration that other code uses as its time step.
 */
#include "app/FrameRateController.h"

#include "foundation/Utils.h"

namespace FrameRateController {
namespace {

constexpr double kSlowestFrame = 1.0 / 30.0;

struct Record {
    double frameStart = 0.0;
    double lastFrameDuration = 0.0;
    std::uint32_t frameCounter = 0;
    double framesPerSecond = 0.0;
    double minimumFrameTime = 1.0 / 60.0;
    bool limiterOn = true;
};

Record record;

} // namespace

void Reset() {
    record.frameCounter = 0;
    record.frameStart = 0.0;
    record.minimumFrameTime = 1.0 / 60.0;
    record.limiterOn = true;
}

void ResetFrameCounter() {
    record.frameCounter = 0;
    record.frameStart = 0.0;
}

void BeginFrame() {
    record.frameStart = Utils::GetTime();
}

void EndFrame() {
    double duration = Utils::GetTime() - record.frameStart;
    record.lastFrameDuration = duration;
    // Spins on purpose: sleeping would give the frame back to the scheduler for far too long.
    if (record.limiterOn && duration <= record.minimumFrameTime) {
        // Each pass measures again from the frame's start, so the stored duration includes the
        // waiting.
        while (duration <= record.minimumFrameTime) {
            duration = Utils::GetTime() - record.frameStart;
            record.lastFrameDuration = duration;
        }
    }
    record.framesPerSecond = 1.0 / duration;
    ++record.frameCounter;
    // A 40 ms frame gives 25 frames per second and is recorded as 1/30 s at 30. After a long
    // stall, time-based code therefore advances by one slow frame, not by the whole gap.
    if (record.framesPerSecond < 30.0) {
        record.lastFrameDuration = kSlowestFrame;
        record.framesPerSecond = 30.0;
    }
}

void SetLimiter(bool on) {
    record.limiterOn = on;
}

bool IsLimiterOn() {
    return record.limiterOn;
}

std::uint32_t getFrameCounter() {
    return record.frameCounter;
}

double getLastFrameDuration() {
    return record.lastFrameDuration;
}

double getFramesPerSecond() {
    return record.framesPerSecond;
}

double getFrameStart() {
    return record.frameStart;
}

double getMinimumFrameTime() {
    return record.minimumFrameTime;
}

} // namespace FrameRateController

#pragma once
// A performance counter that tests drive by hand: microsecond ticks, optionally advancing by a
// fixed step on every reading (so busy waits end).
#include "platform/Clock.h"

#include <cstdint>

class FakeClock {
public:
    static constexpr std::uint64_t kFrequency = 1000000;

    FakeClock() {
        now = 1000 * kFrequency;
        step = 0;
        platform::SetCounterForTesting(&Read, kFrequency);
    }
    ~FakeClock() { platform::SetCounterForTesting(nullptr, 0); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void AdvanceMicroseconds(std::uint64_t microseconds) { now += microseconds; }
    void AdvanceMilliseconds(double milliseconds) {
        now += static_cast<std::uint64_t>(milliseconds * 1000.0);
    }
    // Every reading after this moves the clock on by `microseconds`.
    void AdvanceOnEveryReading(std::uint64_t microseconds) { step = microseconds; }

private:
    static std::uint64_t Read() {
        const std::uint64_t value = now;
        now += step;
        return value;
    }

    static inline std::uint64_t now = 0;
    static inline std::uint64_t step = 0;
};

// A counter of 3600 ticks a second that tests move a whole frame at a time, so each frame lasts
// 1/60 s exactly (a microsecond counter cannot).
class FrameClock {
public:
    static constexpr std::uint64_t kTicksPerSecond = 3600;
    static constexpr std::uint64_t kTicksPerFrame = 60;

    static std::uint64_t Read() {
        const std::uint64_t value = now;
        now += ticksPerReading;
        return value;
    }
    static void NextFrame() { now += kTicksPerFrame; }
    // Ticks every reading adds, for games whose loops between frames wait on the clock (the
    // loading screen's fade); such frames then last a little over 1/60 s.
    static inline std::uint64_t ticksPerReading = 0;
    static void AdvanceSeconds(double seconds) {
        now += static_cast<std::uint64_t>(seconds * static_cast<double>(ticksPerSecond));
    }
    // The counter's frequency as the game was told it: kTicksPerSecond, or a multiple of
    // kTicksPerFrame for another frame rate.
    static inline std::uint64_t ticksPerSecond = kTicksPerSecond;

private:
    static inline std::uint64_t now = 1000 * kTicksPerSecond;
};

/*
 * Reads time from SDL's performance counter, or from a test function while one is set.
 */
#include "platform/Clock.h"

#include <SDL.h>

namespace platform {
namespace {
std::uint64_t (*testCounter)() = nullptr;
std::uint64_t testFrequency = 1;
} // namespace

std::uint64_t PerformanceCounter() {
    return testCounter ? testCounter() : SDL_GetPerformanceCounter();
}

std::uint64_t PerformanceFrequency() {
    return testCounter ? testFrequency : SDL_GetPerformanceFrequency();
}

void SetCounterForTesting(std::uint64_t (*counter)(), std::uint64_t frequency) {
    testCounter = counter;
    // Zero becomes 1, so dividing ticks by the frequency stays defined.
    testFrequency = frequency == 0 ? 1 : frequency;
}

} // namespace platform

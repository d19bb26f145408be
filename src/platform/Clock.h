#pragma once
#include <cstdint>

namespace platform {

// The high-resolution counter and its ticks per second.
std::uint64_t PerformanceCounter();
std::uint64_t PerformanceFrequency();

// Replaces the counter, so tests can drive time; a null counter restores the real one.
void SetCounterForTesting(std::uint64_t (*counter)(), std::uint64_t frequency);

} // namespace platform

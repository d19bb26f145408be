#include "platform/Random.h"

#include <ctime>

namespace platform {
namespace {
// A linear congruential generator whose high bits give 15-bit values, the range the game's
// arithmetic assumes on every platform.
std::uint32_t state = static_cast<std::uint32_t>(std::time(nullptr));
} // namespace

int Random() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

void SeedRandom(std::uint32_t seed) {
    state = seed;
}

void SeedRandomFromClock() {
    SeedRandom(static_cast<std::uint32_t>(std::time(nullptr)));
}

} // namespace platform

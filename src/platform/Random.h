#pragma once
#include <cstdint>

namespace platform {

// Every random draw of the program divides by this: the generator's largest value.
inline constexpr int kRandomMax = 32767;

// The program's one random source: values 0..kRandomMax.
int Random();
void SeedRandom(std::uint32_t seed);
void SeedRandomFromClock();

} // namespace platform

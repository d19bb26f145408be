#pragma once
// Small shared helpers: the save folder, file tests, the clock, formatting and random picks.
#include "foundation/Vector2.h"
#include "platform/Random.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace Utils {

// The folder of the log and the save files, ending in a separator; created on every call.
std::string GetSaveFolder();
bool FileExists(const std::string& path);
void RemoveFile(const std::string& path);

// Seconds on the high-resolution counter.
double GetTime();

// printf-style into one static buffer of 1024 characters, truncated to fit; valid until the next call.
const char* Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Equal-width buckets over 0..32767; the draws past the last full bucket go to the last element.
template <class List> auto& GetRandomElement(List& list) {
    if (list.empty())
        throw std::out_of_range("Utils::GetRandomElement: the list is empty");
    const std::size_t count = list.size();
    const std::size_t bucket =
        std::max<std::size_t>(1, static_cast<std::size_t>(platform::kRandomMax) / count);
    const std::size_t index = std::min(static_cast<std::size_t>(platform::Random()) / bucket, count - 1);
    return list[index];
}

// A point in the box from min to max; y is drawn first, then x. A component whose bounds are
// equal comes out as its minimum.
Vector2 GetRandomVector2(const Vector2& min, const Vector2& max);

} // namespace Utils

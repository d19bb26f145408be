#include "foundation/Utils.h"

#include "platform/Clock.h"
#include "platform/Files.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>

namespace Utils {

std::string GetSaveFolder() {
    const std::string folder = platform::UserDataFolder();
    // Like the documents folder on its home platform, the parent is created when missing too.
    std::error_code ignored;
    std::filesystem::create_directories(platform::NativePath(folder), ignored);
    return folder;
}

bool FileExists(const std::string& path) {
    return platform::PathExists(path);
}

void RemoveFile(const std::string& path) {
    platform::DeleteFile(path);
}

double GetTime() {
    const std::uint64_t frequency = platform::PerformanceFrequency();
    const std::uint64_t counter = platform::PerformanceCounter();
    const std::uint64_t whole = counter / frequency;
    const std::uint64_t rest = counter - whole * frequency;
    return static_cast<double>(whole) + static_cast<double>(rest) / static_cast<double>(frequency);
}

namespace {
// Every component takes its draw, also one whose bounds are equal (that one comes out as min
// without dividing by zero).
float RandomBetween(float min, float max) {
    const float r = static_cast<float>(platform::Random());
    const float range = max - min;
    if (range == 0.0f) {
        return min;
    }
    return r / (static_cast<float>(platform::kRandomMax) / range) + min;
}
} // namespace

Vector2 GetRandomVector2(const Vector2& min, const Vector2& max) {
    const float y = RandomBetween(min.y, max.y);
    const float x = RandomBetween(min.x, max.x);
    return {x, y};
}

const char* Format(const char* format, ...) {
    static char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

} // namespace Utils

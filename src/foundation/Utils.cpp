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

const char* Format(const char* format, ...) {
    static char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

} // namespace Utils

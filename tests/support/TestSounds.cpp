/*
 * Writes small WAV files byte by byte and waits for things that playback brings about in its own
 * time. The header comes first with its sizes worked out from the frame count, so the file is
 * written in one pass.
 */
#include "support/TestSounds.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// WAV is little-endian; shifting the value gives that order on any host.
void Put32(std::ofstream& file, std::uint32_t value) {
    const char bytes[] = {static_cast<char>(value), static_cast<char>(value >> 8),
                          static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
    file.write(bytes, 4);
}

void Put16(std::ofstream& file, std::uint16_t value) {
    const char bytes[] = {static_cast<char>(value), static_cast<char>(value >> 8)};
    file.write(bytes, 2);
}

} // namespace

std::string WriteTestWav(const std::string& name, double seconds, short amplitude) {
    constexpr std::uint32_t kRate = 22050;
    const char* home = std::getenv("HOME");
    const std::filesystem::path folder = std::filesystem::path(home ? home : "/tmp") / "test-sounds";
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / (name + ".wav");
    // A part frame is dropped: 0.005 s x 22050 = 110.25 becomes 110 frames.
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write("RIFF", 4);
    // The size leaves out the first 8 bytes: 110 frames give 36 + 220 = 256 in a file of 264.
    Put32(file, 36 + frames * 2);
    file.write("WAVEfmt ", 8);
    Put32(file, 16);
    Put16(file, 1); // PCM
    Put16(file, 1); // mono
    Put32(file, kRate);
    Put32(file, kRate * 2);
    Put16(file, 2);
    Put16(file, 16);
    file.write("data", 4);
    Put32(file, frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i)
        Put16(file, static_cast<std::uint16_t>(amplitude));
    return path.string();
}

bool WaitFor(const std::function<bool()>& done) {
    const Uint64 deadline = SDL_GetTicks64() + 2000;
    while (!done()) {
        // One last try, in case the condition came true during the final sleep.
        if (SDL_GetTicks64() > deadline)
            return done();
        SDL_Delay(1);
    }
    return true;
}

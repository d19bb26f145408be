// The bundled music as the game's audio runtime decodes it: each track is 32 bars of four beats at
// its tempo, and its end runs into its start without a click when the loop comes round.
#include "platform/Audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Track {
    const char* name;
    double bpm;
};

// The decoded frames of one channel of a sample the runtime holds, read from the chunk it plays.
std::vector<int> DecodedChannel(platform::SampleHandle sample, int& rate) {
    const platform::ChannelHandle channel = platform::PlaySample(sample, true, 0);
    if (!channel)
        return {};
    const Mix_Chunk* chunk = Mix_GetChunk(channel.channel);
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    std::vector<int> frames;
    if (chunk && format == AUDIO_S16SYS && channels > 0) {
        const auto* values = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        const std::size_t count = chunk->alen / (sizeof(std::int16_t) * static_cast<std::size_t>(channels));
        frames.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            frames.push_back(values[i * static_cast<std::size_t>(channels)]);
    }
    platform::StopChannel(channel);
    return frames;
}

TEST(MusicTracksTest, EveryTrackLastsItsBarsAndLoopsWithoutAJump) {
    ASSERT_TRUE(platform::OpenAudio(8)) << platform::LastAudioError();
    const Track tracks[] = {{"BG1", 90}, {"BG2", 110}, {"BG3", 120}, {"Menu", 80}};
    for (const Track& track : tracks) {
        SCOPED_TRACE(track.name);
        const platform::SampleHandle sample =
            platform::LoadSample(std::string("data\\sounds\\music\\") + track.name + ".ogg");
        ASSERT_NE(sample, 0u) << platform::LastAudioError();
        int rate = 0;
        const std::vector<int> frames = DecodedChannel(sample, rate);
        ASSERT_GT(rate, 0);
        ASSERT_GT(frames.size(), 1000u);

        const double seconds = static_cast<double>(frames.size()) / rate;
        EXPECT_NEAR(seconds, 32 * 4 * 60.0 / track.bpm, 0.010);

        // Music moves between neighbouring samples all the time; what wraps round from the last
        // sample to the first must be no larger a step than nearly all of those.
        std::vector<int> steps;
        steps.reserve(frames.size());
        for (std::size_t i = 1; i < frames.size(); ++i)
            steps.push_back(std::abs(frames[i] - frames[i - 1]));
        const auto typical = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
        std::nth_element(steps.begin(), typical, steps.end());
        EXPECT_LE(std::abs(frames.front() - frames.back()), *typical)
            << "first " << frames.front() << ", last " << frames.back();
    }
    platform::CloseAudio();
}

} // namespace

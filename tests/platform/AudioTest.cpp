/*
 * Exercises the platform audio calls against a real SDL mixer. A sample is loaded to a nonzero
 * handle, played into a channel handle, and that handle is then used to change or query the
 * channel. The runtime is shared by the whole process, so each test must close what it opens; the
 * fixture does this for its tests, while the later ones pick a driver through the environment
 * first and open it themselves. The last test checks the sound itself by reading back the mix
 * written to disk.
 */
#include "platform/Audio.h"

#include "support/TestSounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The variable as the test found it, put back when the test ends; a null value unsets it.
class ScopedEnv {
public:
    // setenv and unsetenv may invalidate the pointer getenv returned, so the old text is copied
    // before the variable is changed.
    ScopedEnv(const char* name, const char* value) : name(name) {
        const char* old = std::getenv(name);
        hadValue = old != nullptr;
        if (old)
            previous = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Also runs when a failed ASSERT leaves the test early, so a changed driver cannot leak into
    // the next test.
    ~ScopedEnv() {
        if (hadValue)
            setenv(name, previous.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* name;
    std::string previous;
    // Tells a variable that was unset from one set to an empty text, which previous alone cannot.
    bool hadValue = false;
};

class AudioTest : public testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, so CloseAudio can follow
    // an open that failed.
    void SetUp() override {
        ASSERT_TRUE(platform::OpenAudio(100)) << platform::LastAudioError();
        loop = platform::LoadSample(WriteTestWav("loop", 0.05));
        blip = platform::LoadSample(WriteTestWav("blip", 0.005));
        ASSERT_NE(loop, 0u) << platform::LastAudioError();
        ASSERT_NE(blip, 0u) << platform::LastAudioError();
    }
    void TearDown() override { platform::CloseAudio(); }

    platform::SampleHandle loop = 0;
    platform::SampleHandle blip = 0;
};

TEST_F(AudioTest, LoadsWavAndOggAndNamesTheReasonOfAFailure) {
    // The fixture sets no driver itself, so this depends on the environment the tests run in.
    EXPECT_EQ(platform::AudioDriverName(), "dummy");
    EXPECT_TRUE(platform::IsSampleLoaded(loop));
    // The path is relative to the working directory and uses backslashes, which the loader has to
    // accept on systems that separate with slashes.
    const platform::SampleHandle ogg = platform::LoadSample("data\\sounds\\music\\Menu.ogg");
    EXPECT_NE(ogg, 0u) << platform::LastAudioError();
    EXPECT_NE(ogg, loop);

    EXPECT_EQ(platform::LoadSample("data\\sounds\\no_such_file.wav"), 0u);
    EXPECT_EQ(platform::LastAudioError(), "the file cannot be opened");
    const std::filesystem::path notSound = std::filesystem::path(std::getenv("HOME")) / "not_sound.wav";
    std::ofstream(notSound) << "plain text";
    EXPECT_EQ(platform::LoadSample(notSound.string()), 0u);
    // Here the file opens but cannot be decoded. Only the prefix is compared, because the rest of
    // the text comes from the mixer library.
    EXPECT_NE(platform::LastAudioError().find("Mix_LoadWAV_RW: "), std::string::npos);
}

TEST_F(AudioTest, AStartPausedIsSilentUntilResumedAtTheVolumeAskedFor) {
    // The arguments are the sample, whether to start paused, and the loop count: -1 repeats
    // without end, 0 plays once.
    const platform::ChannelHandle channel = platform::PlaySample(loop, true, -1);
    ASSERT_TRUE(channel);
    EXPECT_TRUE(platform::IsChannelPlaying(channel));
    EXPECT_TRUE(platform::IsChannelPaused(channel));
    EXPECT_EQ(platform::ChannelMixerVolume(channel), 0);
    EXPECT_EQ(platform::ChannelLoops(channel), -1);
    platform::SetChannelVolume(channel, 0.25f);
    // A volume set before the first resume is remembered but not applied. Resuming then gives 0.25
    // * 128 = 32.
    EXPECT_EQ(platform::ChannelMixerVolume(channel), 0);
    platform::ResumeChannel(channel);
    EXPECT_FALSE(platform::IsChannelPaused(channel));
    EXPECT_EQ(platform::ChannelMixerVolume(channel), 32);
    // Paused again later, the volume stays.
    platform::PauseChannel(channel);
    // Paused and playing are not opposites: a paused channel still counts as playing because it
    // holds its place.
    EXPECT_TRUE(platform::IsChannelPaused(channel));
    EXPECT_TRUE(platform::IsChannelPlaying(channel));
    EXPECT_EQ(platform::ChannelMixerVolume(channel), 32);
}

TEST_F(AudioTest, VolumesAreClampedToTheMixerRange) {
    // 1.7 is cut to 1 and gives 128, -0.2 is raised to 0. NaN compares false with everything, so a
    // clamp built on comparisons needs care to turn it into 0.
    const std::pair<float, int> cases[] = {{0.25f, 32}, {0.5f, 64}, {1.7f, 128}, {-0.2f, 0}, {NAN, 0}};
    const platform::ChannelHandle channel = platform::PlaySample(loop, false, -1);
    EXPECT_EQ(platform::ChannelMixerVolume(channel), 128);
    EXPECT_EQ(platform::ChannelLoops(channel), -1);
    for (const auto& [volume, mixer] : cases) {
        SCOPED_TRACE(volume);
        platform::SetChannelVolume(channel, volume);
        EXPECT_EQ(platform::ChannelMixerVolume(channel), mixer);
    }
}

TEST_F(AudioTest, StaleHandlesDoNothing) {
    const platform::ChannelHandle first = platform::PlaySample(loop, false, -1);
    platform::StopChannel(first);
    EXPECT_FALSE(platform::IsChannelPlaying(first));
    // The freed channel is taken again, under a new generation.
    const platform::ChannelHandle second = platform::PlaySample(loop, false, -1);
    ASSERT_TRUE(second);
    // The same channel number is what makes the test meaningful: only the generation tells the two
    // handles apart.
    EXPECT_EQ(second.channel, first.channel);
    EXPECT_NE(second.generation, first.generation);
    platform::SetChannelVolume(second, 0.5f);
    platform::SetChannelVolume(first, 1.0f);
    platform::PauseChannel(first);
    platform::StopChannel(first);
    EXPECT_TRUE(platform::IsChannelPlaying(second));
    EXPECT_FALSE(platform::IsChannelPaused(second));
    // 0.5 * 128 = 64. Had the stale handle's 1.0 got through, this would read 128.
    EXPECT_EQ(platform::ChannelMixerVolume(second), 64);
    // A stale handle reports volume -1, which no live channel has, but loops 0, which a live
    // one-shot reports too.
    EXPECT_EQ(platform::ChannelMixerVolume(first), -1);
    EXPECT_EQ(platform::ChannelLoops(first), 0);
    EXPECT_FALSE(platform::IsChannelPlaying(platform::ChannelHandle{}));
}

TEST_F(AudioTest, AOneShotEndsALoopDoesNot) {
    const platform::ChannelHandle looped = platform::PlaySample(blip, false, -1);
    const platform::ChannelHandle once = platform::PlaySample(blip, false, 0);
    EXPECT_EQ(platform::ChannelLoops(once), 0);
    // The mixer plays on its own thread, so the end of the sample has to be waited for.
    EXPECT_TRUE(WaitFor([&] { return !platform::IsChannelPlaying(once); }));
    EXPECT_TRUE(platform::IsChannelPlaying(looped));
    // The ended one-shot's handle stays stale when its channel is taken again.
    const platform::ChannelHandle again = platform::PlaySample(loop, false, -1);
    // The looping channel is still busy, so the new sound gets the place the one-shot left.
    EXPECT_EQ(again.channel, once.channel);
    EXPECT_FALSE(platform::IsChannelPlaying(once));
}

TEST_F(AudioTest, BusyChannelsAreNeverTakenOver) {
    std::vector<platform::ChannelHandle> channels;
    // Even numbers start paused, so the 100 channels are half paused and half audible; both kinds
    // must count as busy.
    for (int i = 0; i < 100; ++i)
        channels.push_back(platform::PlaySample(loop, i % 2 == 0, -1));
    for (const platform::ChannelHandle& channel : channels)
        EXPECT_TRUE(channel);
    // With every channel taken, a new sound gets an empty handle rather than pushing out an old
    // one.
    EXPECT_FALSE(platform::PlaySample(loop, false, 0));
    for (const platform::ChannelHandle& channel : channels)
        EXPECT_TRUE(platform::IsChannelPlaying(channel));
    // Channel 42 started paused, so this also shows that stopping a paused channel frees it. It is
    // then the only free one.
    platform::StopChannel(channels[42]);
    EXPECT_EQ(platform::PlaySample(loop, false, 0).channel, 42);
}

TEST_F(AudioTest, OpensAndClosesAgainAndOldHandlesStayHarmless) {
    const platform::ChannelHandle old = platform::PlaySample(loop, false, -1);
    // A second user keeps the runtime open through the first one's close.
    ASSERT_TRUE(platform::OpenAudio(100));
    // Opens are counted: two opens need two closes, and only the second one shuts the runtime
    // down.
    platform::CloseAudio();
    EXPECT_TRUE(platform::IsChannelPlaying(old));
    platform::CloseAudio();
    EXPECT_FALSE(platform::IsAudioOpen());
    EXPECT_FALSE(platform::IsSampleLoaded(loop));
    EXPECT_FALSE(platform::IsChannelPlaying(old));
    platform::StopChannel(old);

    // This open is matched by the close in TearDown.
    ASSERT_TRUE(platform::OpenAudio(100));
    // Closing dropped the samples, so the old sample handle stays invalid after reopening and the
    // file must be loaded again.
    EXPECT_FALSE(platform::PlaySample(loop, false, -1));
    const platform::SampleHandle fresh = platform::LoadSample(WriteTestWav("loop", 0.05));
    EXPECT_NE(fresh, loop);
    const platform::ChannelHandle channel = platform::PlaySample(fresh, false, -1);
    EXPECT_EQ(channel.channel, old.channel);
    // The channel number is in use again, yet the old handle must not match it, so generations may
    // not start over when the runtime reopens.
    EXPECT_FALSE(platform::IsChannelPlaying(old));
    EXPECT_TRUE(platform::IsChannelPlaying(channel));
}

TEST(AudioWithoutRuntimeTest, AnUnknownDriverGivesNoRuntimeAndHarmlessCalls) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    EXPECT_FALSE(platform::OpenAudio(100));
    EXPECT_FALSE(platform::IsAudioOpen());
    EXPECT_FALSE(platform::LastAudioError().empty());
    EXPECT_EQ(platform::AudioDriverName(), "");
    const platform::SampleHandle sample = platform::LoadSample(WriteTestWav("loop", 0.05));
    EXPECT_EQ(sample, 0u);
    // The failed load's 0 is passed on as it is, and the empty channel handle it yields goes
    // through the calls below without effect.
    const platform::ChannelHandle channel = platform::PlaySample(sample, false, -1);
    EXPECT_FALSE(channel);
    platform::SetChannelVolume(channel, 1.0f);
    platform::ResumeChannel(channel);
    platform::UpdateAudio();
    platform::CloseAudio();
    EXPECT_FALSE(platform::IsChannelPlaying(channel));
}

TEST(AudioWithoutRuntimeTest, NoNamedDriverFallsBackOnTheDummyOne) {
    ScopedEnv driver("SDL_AUDIODRIVER", nullptr);
    // A machine with a sound card opens it; one without gets SDL's dummy driver.
    ASSERT_TRUE(platform::OpenAudio(100)) << platform::LastAudioError();
    EXPECT_NE(platform::AudioDriverName(), "");
    EXPECT_TRUE(platform::PlaySample(platform::LoadSample(WriteTestWav("loop", 0.05)), false, -1));
    platform::CloseAudio();
}

// The disk driver writes the mix (signed 16-bit stereo) to a file, as fast as it can.
TEST(AudioMixTest, AStartPausedIsSilentAndAQuarterVolumeAQuarterAmplitude) {
    const std::string mixFile = std::string(std::getenv("HOME")) + "/mix.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", mixFile.c_str());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
    ASSERT_TRUE(platform::OpenAudio(100)) << platform::LastAudioError();
    ASSERT_EQ(platform::AudioDriverName(), "disk");
    // A constant level of 8000 makes the expected output easy to compute: at volume 0.25 it is
    // 2000.
    const platform::SampleHandle level = platform::LoadSample(WriteTestWav("level", 0.5, 8000));
    const auto written = [&] {
        std::error_code error;
        const auto size = std::filesystem::file_size(mixFile, error);
        // Until the driver has created the file, its size counts as 0.
        return error ? std::uintmax_t{0} : size;
    };
    const platform::ChannelHandle channel = platform::PlaySample(level, true, -1);
    platform::SetChannelVolume(channel, 0.25f);
    const std::uintmax_t start = written();
    // Waits for 64 KiB more, which is 32768 samples of mix that must be silent.
    ASSERT_TRUE(WaitFor([&] { return written() > start + 64 * 1024; }));
    // Read before the resume, so everything up to this offset was mixed while the channel was
    // paused.
    const std::uintmax_t resumedAt = written();
    platform::ResumeChannel(channel);
    ASSERT_TRUE(WaitFor([&] { return written() > resumedAt + 256 * 1024; }));
    // Closing ends the writing, so the file is complete and no longer grows when it is read.
    platform::CloseAudio();

    std::ifstream mix(mixFile, std::ios::binary);
    // Sizes are in bytes and a sample takes two, hence the halving here and of resumedAt below.
    std::vector<std::int16_t> samples(written() / 2);
    mix.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    std::size_t loudBefore = 0;
    for (std::size_t i = 0; i < resumedAt / 2; ++i)
        loudBefore += samples[i] != 0;
    EXPECT_EQ(loudBefore, 0u);
    // The resampling to the device rate moves the level by a few parts in a thousand.
    std::size_t quarter = 0;
    for (std::size_t i = resumedAt / 2; i < samples.size(); ++i)
        quarter += std::abs(samples[i] - 2000) <= 20;
    // 20 is one percent of 2000. A quarter of the samples may miss the level, which leaves room
    // for silence mixed between reading the size and the resume taking effect.
    EXPECT_GT(quarter, (samples.size() - resumedAt / 2) * 3 / 4);
}

} // namespace

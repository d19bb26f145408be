#pragma once
// The audio runtime over SDL_mixer: one output device, samples decoded into memory and a fixed
// set of mixer channels. Samples and channels are reached through handles that go stale instead
// of dangling: a handle to a freed sample or to a channel that was stopped, has ended or was taken
// for another sound does nothing and reads as not playing. Main thread only.
#include <cstdint>
#include <string>

namespace platform {

// One decoded sound; 0 is none.
using SampleHandle = std::uint32_t;

// One sound playing (or paused) on a mixer channel: the channel and that start's generation.
struct ChannelHandle {
    int channel = -1;
    std::uint32_t generation = 0;

    explicit operator bool() const { return channel >= 0; }
    bool operator==(const ChannelHandle&) const = default;
};

// Opens the device at 44.1 kHz, 16-bit stereo, with the given number of channels. Without a
// device, retries on SDL's dummy driver unless SDL_AUDIODRIVER names one. False when no runtime
// could be started; every other call then does nothing and returns empty results. Opening an open
// runtime only counts the extra user; each open needs its close.
bool OpenAudio(int channels);
// The last user's close halts every channel and frees every sample.
void CloseAudio();
bool IsAudioOpen();
// The driver the runtime plays on ("pulseaudio", "alsa", "dummy"...), empty without one.
std::string AudioDriverName();
// SDL's reason for the last failure.
std::string LastAudioError();
// Once per frame; the mixer needs nothing from it today.
void UpdateAudio();

// Decodes a WAV or OGG file; 0 on failure (see LastAudioError).
SampleHandle LoadSample(const std::string& path);
bool IsSampleLoaded(SampleHandle sample);

// Starts the sample on a free channel: once (loops 0) or for ever (loops -1). Empty when the
// sample is unknown or every channel is busy; a busy channel is never taken over. A sound
// started paused is silent until ResumeChannel, which applies the volume asked for meanwhile.
ChannelHandle PlaySample(SampleHandle sample, bool paused, int loops);
void PauseChannel(ChannelHandle channel);
void ResumeChannel(ChannelHandle channel);
void StopChannel(ChannelHandle channel);
// 0..1, at once; NaN reads as 0.
void SetChannelVolume(ChannelHandle channel, float volume);

// True while the sound plays or is paused.
bool IsChannelPlaying(ChannelHandle channel);
bool IsChannelPaused(ChannelHandle channel);
// The mixer's own volume of the channel, 0..128; -1 for a stale handle.
int ChannelMixerVolume(ChannelHandle channel);
// The loop count the sound was started with; 0 for a stale handle.
int ChannelLoops(ChannelHandle channel);

} // namespace platform

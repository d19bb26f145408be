/*
 * Keeps one reference-counted SDL_mixer runtime, with its samples and channel table, behind the
 * handle functions. OpenAudio must succeed before samples can load; PlaySample then pairs a free
 * channel with a new generation number. The channel functions pass their handle through Live,
 * which compares that number with the table, so an outdated handle falls through without touching
 * the mixer.
 */
#include "platform/Audio.h"

#include "platform/Files.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace platform {
namespace {

constexpr int kMixerFull = MIX_MAX_VOLUME;

struct ChannelState {
    // The start this channel now plays; 0 once stopped.
    std::uint32_t generation = 0;
    // Kept only to answer ChannelLoops; the mixer does its own counting.
    int loops = 0;
    // The volume asked for, kept while a sound started paused waits for its first resume.
    int wantedVolume = kMixerFull;
    // True from a paused start until the first resume; the mixer volume stays 0 meanwhile.
    bool heldSilent = false;
};

struct Runtime {
    // Opens not yet matched by a close; 0 means the runtime is closed.
    int users = 0;
    std::vector<ChannelState> channels;
    std::map<SampleHandle, Mix_Chunk*> samples;
    // Overwritten by the next failure, not cleared by a success or a close.
    std::string lastError;
};

// Never destroyed: a sound system still registered at exit closes the runtime from a static
// destructor.
Runtime& State() {
    static Runtime* runtime = new Runtime;
    return *runtime;
}

// Never reset, so handles from an earlier open never match anything of a later one.
std::uint32_t nextGeneration = 0;
// Incremented before use, so the first handle is 1 and 0 stays free to mean none.
SampleHandle nextSample = 0;

void NoteError(const char* what) {
    State().lastError = std::string(what) + ": " + SDL_GetError();
}

bool TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        NoteError("SDL_InitSubSystem");
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        NoteError("Mix_OpenAudio");
        // Undoes the init above, so a failed attempt leaves no subsystem reference behind and the
        // retry starts afresh.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// A variable that is set but empty counts as not named, which leaves the dummy retry open.
bool DriverNamedByUser() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver && *driver;
}

// The channel's state when the handle still names the sound it was given for.
ChannelState* Live(ChannelHandle handle) {
    Runtime& runtime = State();
    if (runtime.users == 0 || handle.channel < 0 ||
        handle.channel >= static_cast<int>(runtime.channels.size()))
        return nullptr;
    ChannelState& state = runtime.channels[static_cast<std::size_t>(handle.channel)];
    // Mix_Playing also counts paused channels. It is what notices a sound that ran out by itself,
    // since its generation stays in the table.
    if (state.generation == 0 || state.generation != handle.generation || !Mix_Playing(handle.channel))
        return nullptr;
    return &state;
}

// Scales to the mixer's range with rounding: 0.5 gives 64, and 0.3 gives 38.4, so 38. NaN is
// caught first because clamp would let it through to lround.
int MixerVolume(float volume) {
    if (std::isnan(volume))
        return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * kMixerFull));
}

} // namespace

bool OpenAudio(int channels) {
    Runtime& runtime = State();
    // A repeated open ignores its channel count; the first open's table stays.
    if (runtime.users > 0) {
        ++runtime.users;
        return true;
    }
    if (!TryOpen()) {
        if (DriverNamedByUser())
            return false;
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        const bool opened = TryOpen();
        // The hint is process-wide, so it is reset whether or not the dummy driver opened; a later
        // open tries real devices again.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened)
            return false;
    }
    // Sized by the count the mixer reports rather than the one requested, so table indices match
    // mixer channels.
    runtime.channels.assign(static_cast<std::size_t>(Mix_AllocateChannels(channels)), ChannelState{});
    runtime.users = 1;
    // SDL_mixer takes a pause at tick 0 for no pause at all.
    while (SDL_GetTicks64() == 0)
        SDL_Delay(1);
    return true;
}

void CloseAudio() {
    Runtime& runtime = State();
    // A close without an open is ignored. With two users, the first close only lowers the count to
    // 1.
    if (runtime.users == 0 || --runtime.users > 0)
        return;
    // Playback stops before the chunks it reads are freed, and the chunks go before the mixer that
    // decoded them closes.
    Mix_HaltChannel(-1);
    for (const auto& [handle, chunk] : runtime.samples)
        Mix_FreeChunk(chunk);
    runtime.samples.clear();
    runtime.channels.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool IsAudioOpen() {
    return State().users > 0;
}

std::string AudioDriverName() {
    const char* driver = IsAudioOpen() ? SDL_GetCurrentAudioDriver() : nullptr;
    return driver ? driver : "";
}

std::string LastAudioError() {
    return State().lastError;
}

void UpdateAudio() {}

SampleHandle LoadSample(const std::string& path) {
    Runtime& runtime = State();
    if (runtime.users == 0) {
        runtime.lastError = "the audio runtime is not open";
        return 0;
    }
    std::ifstream file;
    OpenFile(file, path, std::ios::in | std::ios::binary);
    if (!file.is_open()) {
        runtime.lastError = "the file cannot be opened";
        return 0;
    }
    // These bytes must outlive the stream, which reads them in place. The chunk holds its own
    // decoded audio, so both can go when the function returns.
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Closed here: SDL_mixer leaks the stream of a file it cannot read when asked to close it.
    Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 0) : nullptr;
    if (stream)
        SDL_RWclose(stream);
    if (!chunk) {
        NoteError("Mix_LoadWAV_RW");
        return 0;
    }
    const SampleHandle handle = ++nextSample;
    runtime.samples[handle] = chunk;
    return handle;
}

bool IsSampleLoaded(SampleHandle sample) {
    return State().samples.count(sample) != 0;
}

ChannelHandle PlaySample(SampleHandle sample, bool paused, int loops) {
    Runtime& runtime = State();
    const auto found = runtime.samples.find(sample);
    // This also covers a closed runtime, since closing empties the sample map.
    if (found == runtime.samples.end())
        return {};
    for (int channel = 0; channel < static_cast<int>(runtime.channels.size()); ++channel) {
        // Paused channels count as playing here, so a paused sound keeps its channel.
        if (Mix_Playing(channel))
            continue;
        // There is no paused start: a silent one, paused before anyone can hear it.
        Mix_Volume(channel, paused ? 0 : kMixerFull);
        if (Mix_PlayChannel(channel, found->second, loops) != channel) {
            NoteError("Mix_PlayChannel");
            return {};
        }
        if (paused)
            Mix_Pause(channel);
        ChannelState& state = runtime.channels[static_cast<std::size_t>(channel)];
        // The new generation makes handles to the channel's previous sound stale.
        state = ChannelState{++nextGeneration, loops, kMixerFull, paused};
        return {channel, state.generation};
    }
    return {};
}

void PauseChannel(ChannelHandle channel) {
    if (Live(channel))
        Mix_Pause(channel.channel);
}

void ResumeChannel(ChannelHandle channel) {
    ChannelState* state = Live(channel);
    if (!state)
        return;
    if (state->heldSilent) {
        // Restored before resuming, so the sound is heard at the right level from the start. After
        // a volume of 0.5 set while held, this applies 64.
        Mix_Volume(channel.channel, state->wantedVolume);
        state->heldSilent = false;
    }
    Mix_Resume(channel.channel);
}

void StopChannel(ChannelHandle channel) {
    ChannelState* state = Live(channel);
    if (!state)
        return;
    // Clearing the state afterwards sets generation 0, which Live rejects.
    Mix_HaltChannel(channel.channel);
    *state = ChannelState{};
}

void SetChannelVolume(ChannelHandle channel, float volume) {
    ChannelState* state = Live(channel);
    if (!state)
        return;
    state->wantedVolume = MixerVolume(volume);
    // While the sound is held silent the value is only stored, and ResumeChannel applies it.
    if (!state->heldSilent)
        Mix_Volume(channel.channel, state->wantedVolume);
}

bool IsChannelPlaying(ChannelHandle channel) {
    return Live(channel) != nullptr;
}

bool IsChannelPaused(ChannelHandle channel) {
    return Live(channel) && Mix_Paused(channel.channel);
}

int ChannelMixerVolume(ChannelHandle channel) {
    // A volume of -1 asks SDL_mixer for the current value without changing it. A sound still held
    // silent reads 0, not its wanted volume.
    return Live(channel) ? Mix_Volume(channel.channel, -1) : -1;
}

int ChannelLoops(ChannelHandle channel) {
    const ChannelState* state = Live(channel);
    return state ? state->loops : 0;
}

} // namespace platform

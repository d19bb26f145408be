/*
 * Combines a voice's own volume with the master volume and passes the result to its mixer channel.
 */
#include "sound/Voice.h"

#include "sound/SoundSystem.h"

#include <algorithm>
#include <cmath>

void Voice::SetVolume(float volume) {
    if (!channel)
        return;
    // std::clamp would let a NaN through, as comparisons with it are false, so it becomes silence
    // first.
    baseVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (system)
        ApplyMasterVolume(system->getMasterVolume());
}

void Voice::ApplyMasterVolume(float master) {
    effectiveVolume = std::clamp(baseVolume * master, 0.0f, 1.0f);
    platform::SetChannelVolume(channel, master * effectiveVolume);
}

bool Voice::IsPlaying() const {
    return channel && !paused && platform::IsChannelPlaying(channel);
}

#pragma once
// One mixer channel lent from the sound system's pool to a sound component. Volumes are 0..1;
// the channel plays at master × clamp(base × master, 0, 1).
#include "platform/Audio.h"

#include <memory>

class SoundComponent;
class SoundSystem;

class Voice {
public:
    // Nothing without a channel; otherwise keeps the volume, clamped, as the base volume.
    void SetVolume(float volume);
    // Effective volume from the base volume and the master volume, then the channel's volume.
    void ApplyMasterVolume(float master);
    // False without a channel or while paused by the game.
    bool IsPlaying() const;

    // The component that last started a sound on it; empty while the voice is free.
    std::weak_ptr<SoundComponent> owner;
    platform::ChannelHandle channel;
    float effectiveVolume = 1.0f;
    float baseVolume = 1.0f;
    bool looping = false;
    // Paused by the game: the pool takes the voice back at its next update.
    bool paused = false;
    // The pool the voice belongs to; cleared when that system goes.
    SoundSystem* system = nullptr;
};

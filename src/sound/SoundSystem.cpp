#include "sound/SoundSystem.h"

#include <algorithm>

void SoundSystem::Update(const LogicUpdateEvent&) {}

void SoundSystem::SetMasterVolume(float volume) {
    if (volume == masterVolume)
        return;
    masterVolume = std::clamp(volume, 0.0f, 1.0f);
    savedMasterVolume = masterVolume;
    UpdateVoiceVolumes();
}

void SoundSystem::UpdateVoiceVolumes() {
    // Voices are lent out by the sound components; none play before they exist.
}

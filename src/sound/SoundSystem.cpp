#include "sound/SoundSystem.h"

#include "foundation/events/WindowFocusEvent.h"

#include <algorithm>

SoundSystem::SoundSystem() {
    listener.name = "SoundSystem";
    listener.Subscribe<SoundSystem, const WindowFocusEvent>(this, &SoundSystem::OnWindowFocus);
}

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

void SoundSystem::OnWindowFocus(const WindowFocusEvent& event) {
    if (event.focused) {
        masterVolume = savedMasterVolume;
    } else {
        savedMasterVolume = masterVolume;
        masterVolume = 0.0f;
    }
    UpdateVoiceVolumes();
}

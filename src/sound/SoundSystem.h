#pragma once
#include "engine/System.h"
#include "foundation/events/ListenerHandler.h"

class WindowFocusEvent;

// Plays the game's sounds under one master volume; the last system of every frame.
class SoundSystem : public System {
public:
    SoundSystem();

    void Update(const LogicUpdateEvent& event) override;

    // A value different from the current one becomes the master volume and the kept value,
    // clamped to 0..1, and reaches every playing voice; an equal value changes nothing.
    void SetMasterVolume(float volume);
    float getMasterVolume() const { return masterVolume; }
    // The volume restored when the window gets the focus back.
    float getSavedMasterVolume() const { return savedMasterVolume; }

    // Re-applies the master volume to every voice in use.
    void UpdateVoiceVolumes();

    // Silent while the window has no focus; the kept volume comes back with the focus.
    void OnWindowFocus(const WindowFocusEvent& event);

private:
    float masterVolume = 1.0f;
    float savedMasterVolume = 1.0f;
    kesh::ListenerHandler listener;
};

#pragma once
// Plays the sound table through a pool of voices under one master volume, silent while the
// window has no focus; the last system of every frame. Without an audio runtime it plays nothing:
// no voices, no sounds, and every play returns an empty voice.
#include "engine/System.h"
#include "foundation/events/ListenerHandler.h"

#include <memory>
#include <string>
#include <vector>

class Sound;
class Voice;
class WindowFocusEvent;

class SoundSystem : public System {
public:
    static constexpr int kPoolSize = 100;
    static constexpr const char* kSoundTable = "data\\load\\sounds.json";

    // Registers the sound component's creator, starts the runtime and loads the table.
    explicit SoundSystem(const std::string& soundTable = kSoundTable);
    ~SoundSystem() override;

    // Starts the voices played since the last update, then takes back every voice whose sound
    // has ended, was paused by the game or has no channel.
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

    // Voices.
    void CreateVoices();
    // The last free voice, now in use; empty when all are lent out.
    std::shared_ptr<Voice> GetFreeVoice();
    // Stops its channel and gives it back to the pool.
    void StopVoice(const std::shared_ptr<Voice>& voice);
    // Once, on the given voice or a free one; it sounds from the next update on.
    std::shared_ptr<Voice> PlaySound(const std::shared_ptr<Sound>& sound, std::shared_ptr<Voice> voice);
    // For ever, at once unless paused; whoever holds the voice unpauses it.
    std::shared_ptr<Voice> PlaySoundLooped(const std::shared_ptr<Sound>& sound, bool paused,
                                           std::shared_ptr<Voice> voice);

    // Sounds.
    // Loads every [name, path] of the table's "Sounds"; the number of sounds held, or -1 when the
    // table cannot be read.
    int LoadAllSounds(const std::string& path);
    std::shared_ptr<Sound> LoadSound(const std::string& path, const std::string& name);
    // Empty, with the resource manager's warning, for an unknown name.
    std::shared_ptr<Sound> getSound(const std::string& name);

    bool HasRuntime() const { return runtime; }
    const std::vector<std::shared_ptr<Voice>>& getFreeVoices() const { return freeVoices; }
    const std::vector<std::shared_ptr<Voice>>& getVoicesInUse() const { return voicesInUse; }
    const std::vector<std::shared_ptr<Voice>>& getVoicesToStart() const { return voicesToStart; }

private:
    void Init(const std::string& soundTable);
    // The given voice, else a free one; empty without a runtime, a sound or a free voice.
    std::shared_ptr<Voice> TakeVoice(const std::shared_ptr<Sound>& sound, std::shared_ptr<Voice> voice);
    // The voice's new channel, cleared of the game's pause; a start still waiting for its update
    // is stopped first, since it never sounded and nothing else would free its channel.
    void StartOnVoice(Voice& voice, const Sound& sound, bool paused, int loops);

    float masterVolume = 1.0f;
    float savedMasterVolume = 1.0f;
    bool focused = true;
    bool runtime = false;
    int poolSize = kPoolSize;
    std::vector<std::shared_ptr<Voice>> freeVoices;
    std::vector<std::shared_ptr<Voice>> voicesInUse;
    std::vector<std::shared_ptr<Voice>> voicesToStart;
    kesh::ListenerHandler listener;
};

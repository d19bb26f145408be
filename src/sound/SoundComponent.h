#pragma once
// An entity's named sounds, each with its own volume, under one volume factor for the entity.
// Every start borrows a voice from the sound system's pool; the entry remembers the voice it last
// started, which stays this component's only while the voice names it as its owner.
#include "objects/Component.h"

#include <map>
#include <memory>
#include <string>

class Sound;
class SoundSystem;
class Voice;

class SoundComponent : public Component {
public:
    struct Entry {
        std::weak_ptr<Sound> sound;
        std::weak_ptr<Voice> voice;
        std::string name;
        float volume = 0.0f;
    };

    SoundComponent();
    // The copy remembers the same voices but owns none of them.
    SoundComponent(const SoundComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    // "my_volume" when present; each "sounds" element {"name", "volume"} replaces the entry of
    // its name (a missing "volume" is a silent 0). "Component" is not read.
    void Load(const Json::Value& value) override;
    // Stops every voice this component still owns.
    void Terminate() override;

    // The entry's last voice, whoever owns it now; empty for an unknown name.
    std::shared_ptr<Voice> getVoice(const std::string& name) const;
    // Once, at entry volume × my_volume, from the next update on; the entry's own voice is
    // played on again while it is still this component's.
    std::shared_ptr<Voice> Play(const std::string& name);
    // For ever, on a fresh voice (the entry's own voice is stopped first); volume -1 takes the
    // entry's volume.
    std::shared_ptr<Voice> PlayLooped(const std::string& name, bool paused, float volume);
    // Pauses the entry's voice; the pool takes it back at its next update.
    void Pause(const std::string& name);
    // Entry volume = my_volume × volume; the live voice gets the volume itself.
    void SetVolume(const std::string& name, float volume);

    bool Owns(const Voice& voice) const;
    const std::map<std::string, Entry>& getSounds() const { return sounds; }

    float my_volume = 1.0f;

private:
    // Gives the entry the voice it now plays, taking it from any other entry that had it before.
    void Claim(Entry& entry, const std::shared_ptr<Voice>& voice);
    Entry* Find(const std::string& name);
    const Entry* Find(const std::string& name) const;

    std::map<std::string, Entry> sounds;
};

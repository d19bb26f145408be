/*
 * Turns sound names into voices borrowed from the SoundSystem. Load fills the map with names,
 * volumes and weak links to the sounds; Play and PlayLooped look an entry up, let the system start
 * it, then set the volume, name this component as the voice's owner and record the voice through
 * Claim. The pool reuses voices, so a remembered voice proves nothing by itself: Terminate, Pause
 * and both play methods ask Owns before they act on one.
 */
#include "sound/SoundComponent.h"

#include "engine/Engine.h"
#include "foundation/JsonUtils.h"
#include "sound/Sound.h"
#include "sound/SoundSystem.h"
#include "sound/Voice.h"

SoundComponent::SoundComponent() : Component("SoundComponent") {}

std::shared_ptr<IClonable> SoundComponent::Clone() const {
    return CloneOf(*this);
}

void SoundComponent::Load(const Json::Value& value) {
    Utils::LoadValue(value["my_volume"], my_volume);
    SoundSystem* system = Engine::find<SoundSystem>();
    for (const Json::Value& element : value["sounds"]) {
        Entry entry;
        entry.name = element["name"].asString();
        entry.volume = element["volume"].asFloat();
        if (system)
            entry.sound = system->getSound(entry.name);
        // Stored even when no sound was found for the name: the entry then holds an empty link,
        // and playing it yields no voice because TakeVoice refuses an empty sound.
        sounds[entry.name] = entry;
    }
}

void SoundComponent::Terminate() {
    SoundSystem* system = Engine::find<SoundSystem>();
    for (auto& [name, entry] : sounds) {
        const std::shared_ptr<Voice> voice = entry.voice.lock();
        // Owns locks the voice's weak owner, so it can succeed only while a shared_ptr still holds
        // this component; run from the destructor, this loop would stop nothing.
        if (!voice || !Owns(*voice))
            continue;
        if (voice->channel) {
            voice->looping = false;
            voice->paused = true;
            platform::PauseChannel(voice->channel);
        }
        if (system)
            system->StopVoice(voice);
    }
}

bool SoundComponent::Owns(const Voice& voice) const {
    const std::shared_ptr<SoundComponent> owner = voice.owner.lock();
    return owner && owner.get() == this;
}

SoundComponent::Entry* SoundComponent::Find(const std::string& name) {
    const auto found = sounds.find(name);
    return found == sounds.end() ? nullptr : &found->second;
}

const SoundComponent::Entry* SoundComponent::Find(const std::string& name) const {
    const auto found = sounds.find(name);
    return found == sounds.end() ? nullptr : &found->second;
}

std::shared_ptr<Voice> SoundComponent::getVoice(const std::string& name) const {
    const Entry* entry = Find(name);
    return entry ? entry->voice.lock() : nullptr;
}

std::shared_ptr<Voice> SoundComponent::Play(const std::string& name) {
    Entry* entry = Find(name);
    SoundSystem* system = Engine::find<SoundSystem>();
    if (!entry || !system)
        return nullptr;
    std::shared_ptr<Voice> own = entry->voice.lock();
    // A voice that has since passed to another component is dropped here, so that PlaySound takes
    // a free one instead of replacing that component's sound.
    if (own && !Owns(*own))
        own.reset();
    std::shared_ptr<Voice> voice = system->PlaySound(entry->sound.lock(), own);
    if (voice) {
        // Entry volume 0.8 under my_volume 0.5 gives 0.4. This has to follow PlaySound, since
        // Voice::SetVolume ignores a voice without a channel.
        voice->SetVolume(entry->volume * my_volume);
        voice->owner = getSelfAs<SoundComponent>();
        Claim(*entry, voice);
    }
    return voice;
}

std::shared_ptr<Voice> SoundComponent::PlayLooped(const std::string& name, bool paused, float volume) {
    Entry* entry = Find(name);
    SoundSystem* system = Engine::find<SoundSystem>();
    if (!entry || !system)
        return nullptr;
    // Stopping first puts the voice at the back of the free list, where GetFreeVoice takes the
    // next one, so a replay works even when the rest of the pool is lent out.
    if (const std::shared_ptr<Voice> own = entry->voice.lock(); own && Owns(*own))
        system->StopVoice(own);
    std::shared_ptr<Voice> voice = system->PlaySoundLooped(entry->sound.lock(), paused, nullptr);
    // Runs for an empty voice too: after a failed start the entry forgets its old voice, whereas
    // Play leaves the entry as it was.
    Claim(*entry, voice);
    if (voice) {
        voice->SetVolume(volume != -1.0f ? my_volume * volume : entry->volume * my_volume);
        voice->owner = getSelfAs<SoundComponent>();
    }
    return voice;
}

// Owns cannot tell two entries of one component apart. If "a" ended and "b" then got its voice,
// both would pass the check, and pausing "a" would silence "b".
void SoundComponent::Claim(Entry& entry, const std::shared_ptr<Voice>& voice) {
    // The pool lends a freed voice out again: a sound that had it before must not reach it.
    for (auto& [name, other] : sounds)
        if (&other != &entry && voice && other.voice.lock() == voice)
            other.voice.reset();
    entry.voice = voice;
}

void SoundComponent::Pause(const std::string& name) {
    const std::shared_ptr<Voice> voice = getVoice(name);
    // A voice the pool has lent to another component plays that component's sound.
    if (!voice || !voice->channel || !Owns(*voice))
        return;
    // The flag makes the next SoundSystem::Update stop the channel and clear the owner, so a later
    // Play starts the sound on a voice from the pool rather than resuming it.
    voice->paused = true;
    platform::PauseChannel(voice->channel);
}

void SoundComponent::SetVolume(const std::string& name, float volume) {
    Entry* entry = Find(name);
    if (!entry)
        return;
    entry->volume = my_volume * volume;
    if (const std::shared_ptr<Voice> voice = entry->voice.lock())
        voice->SetVolume(volume);
}

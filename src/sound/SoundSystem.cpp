/*
 * Lends voices from a fixed pool and moves them between two lists, free and in use. A play call
 * takes a voice and gives it a channel; one-shot sounds start paused and wait in voicesToStart
 * until Update resumes them, while looped ones bypass that queue. Update then sweeps finished
 * voices back to the free list, and StopVoice does the same at once for a single voice. The owner
 * is cleared on both ways back, so a voice with an owner is one that is still lent out. Focus and
 * master volume changes are pushed to the voices in use.
 */
#include "sound/SoundSystem.h"

#include "foundation/events/WindowFocusEvent.h"
#include "foundation/Log.h"
#include "foundation/Parser.h"
#include "objects/Factory.h"
#include "objects/ResourceManager.h"
#include "platform/Audio.h"
#include "sound/Sound.h"
#include "sound/SoundComponent.h"
#include "sound/Voice.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// Removes the voice; true when it was there.
bool Remove(std::vector<std::shared_ptr<Voice>>& list, const std::shared_ptr<Voice>& voice) {
    // std::remove drops every copy of the voice, which voicesToStart needs: playing the same voice
    // twice before an update queues it twice.
    const auto end = std::remove(list.begin(), list.end(), voice);
    const bool found = end != list.end();
    list.erase(end, list.end());
    return found;
}

} // namespace

SoundSystem::SoundSystem(const std::string& soundTable) {
    listener.name = "SoundSystem";
    Init(soundTable);
}

void SoundSystem::Init(const std::string& soundTable) {
    // First, so that scenes still make sound components when there is no audio.
    Factory::RegisterCreator<SoundComponent>("SoundComponent");
    // Without a runtime Init stops here, so the pool stays empty, the table is not read and focus
    // events are not subscribed to. TakeVoice and Update test the same flag.
    runtime = platform::OpenAudio(kPoolSize);
    if (!runtime) {
        GetLogStream() << "SoundSystem: no audio device (" << platform::LastAudioError()
                       << "); the game runs without sound." << std::endl;
        return;
    }
    GetLogStream() << "SoundSystem: playing through the \"" << platform::AudioDriverName()
                   << "\" audio driver." << std::endl;
    CreateVoices();
    LoadAllSounds(soundTable);
    listener.Subscribe<SoundSystem, const WindowFocusEvent>(this, &SoundSystem::OnWindowFocus);
}

SoundSystem::~SoundSystem() {
    // The sounds are freed while the audio runtime is still open, because they were built on
    // sample handles loaded through it.
    ResourceManager::getInstance().Free<Sound>();
    if (runtime)
        platform::CloseAudio();
    // Voices kept by others outlive the pool; they must not reach back into it.
    for (const auto* list : {&freeVoices, &voicesInUse})
        for (const std::shared_ptr<Voice>& voice : *list)
            voice->system = nullptr;
}

void SoundSystem::Update(const LogicUpdateEvent&) {
    if (!runtime)
        return;
    platform::UpdateAudio();
    while (!voicesToStart.empty()) {
        // A copy, not a reference, since pop_back destroys the list's own element. The starts come
        // before the sweep below, so a freshly played voice is resumed before it is asked whether
        // it is playing.
        const std::shared_ptr<Voice> voice = voicesToStart.back();
        voicesToStart.pop_back();
        if (voice->channel) {
            voice->paused = false;
            platform::ResumeChannel(voice->channel);
        }
    }
    std::vector<std::shared_ptr<Voice>> stillInUse;
    for (const std::shared_ptr<Voice>& voice : voicesInUse) {
        // A voice that never got a channel fails this test as well, so a failed start costs the
        // pool a voice only until the next update.
        if (voice->channel && !voice->paused && platform::IsChannelPlaying(voice->channel)) {
            stillInUse.push_back(voice);
            continue;
        }
        // A paused channel left behind could never be resumed and would keep its mixer channel.
        platform::StopChannel(voice->channel);
        voice->owner.reset();
        freeVoices.push_back(voice);
    }
    voicesInUse.swap(stillInUse);
}

void SoundSystem::SetMasterVolume(float volume) {
    // Compared before clamping: with the volume at 1, a request for 1.5 passes this test, is
    // clamped back to 1 and is applied again to the voices without changing them.
    if (volume == masterVolume)
        return;
    masterVolume = std::clamp(volume, 0.0f, 1.0f);
    savedMasterVolume = masterVolume;
    UpdateVoiceVolumes();
}

// Free voices can be left out: the component calls SetVolume after each start, and that reads the
// current master volume.
void SoundSystem::UpdateVoiceVolumes() {
    for (const std::shared_ptr<Voice>& voice : voicesInUse)
        if (voice->channel)
            voice->ApplyMasterVolume(masterVolume);
}

// Example: at 0.8 a focus loss keeps 0.8 and sets 0, a second loss changes nothing, and the return
// of the focus restores 0.8.
void SoundSystem::OnWindowFocus(const WindowFocusEvent& event) {
    if (event.focused) {
        masterVolume = savedMasterVolume;
    } else if (focused) {
        // Only the change to unfocused keeps the volume: a second loss would keep the silence.
        savedMasterVolume = masterVolume;
        masterVolume = 0.0f;
    }
    focused = event.focused;
    UpdateVoiceVolumes();
}

void SoundSystem::CreateVoices() {
    poolSize = kPoolSize;
    for (int i = 0; i < poolSize; ++i) {
        auto voice = std::make_shared<Voice>();
        // A raw pointer back to the pool; the destructor clears it, because a shared_ptr held
        // elsewhere can keep the voice alive longer than this system.
        voice->system = this;
        freeVoices.push_back(voice);
    }
}

std::shared_ptr<Voice> SoundSystem::GetFreeVoice() {
    if (freeVoices.empty())
        return nullptr;
    std::shared_ptr<Voice> voice = freeVoices.back();
    freeVoices.pop_back();
    // The voice leaves with no owner. The caller has to name one, or ownership checks will treat
    // the voice as somebody else's.
    voicesInUse.push_back(voice);
    return voice;
}

void SoundSystem::StopVoice(const std::shared_ptr<Voice>& voice) {
    if (!voice)
        return;
    platform::StopChannel(voice->channel);
    voice->owner.reset();
    // A start still waiting must not unpause whatever the voice plays next.
    Remove(voicesToStart, voice);
    // Only a voice that was in use goes back, so stopping the same voice twice cannot put it in
    // the free list twice and lend it to two sounds.
    if (Remove(voicesInUse, voice))
        freeVoices.push_back(voice);
}

void SoundSystem::StartOnVoice(Voice& voice, const Sound& sound, bool paused, int loops) {
    for (const std::shared_ptr<Voice>& waiting : voicesToStart)
        if (waiting.get() == &voice)
            platform::StopChannel(voice.channel);
    // Loops is 0 for a single play and -1 for an endless one. If no channel comes back, the voice
    // is still returned to the caller, so its channel has to be tested before use.
    voice.channel = platform::PlaySample(sound.sample, paused, loops);
    // A voice reused for a new sound is no longer paused by the game.
    voice.paused = false;
    if (voice.channel)
        voice.looping = loops != 0;
}

std::shared_ptr<Voice> SoundSystem::TakeVoice(const std::shared_ptr<Sound>& sound,
                                              std::shared_ptr<Voice> voice) {
    // Tested before the pool is touched, so a refused request does not take a voice out of the
    // free list.
    if (!runtime || !sound)
        return nullptr;
    return voice ? voice : GetFreeVoice();
}

std::shared_ptr<Voice> SoundSystem::PlaySound(const std::shared_ptr<Sound>& sound,
                                              std::shared_ptr<Voice> voice) {
    voice = TakeVoice(sound, std::move(voice));
    if (!voice)
        return nullptr;
    // Started paused and queued, which gives the component time to set the volume after this call
    // and before Update lets the sound be heard.
    StartOnVoice(*voice, *sound, true, 0);
    voicesToStart.push_back(voice);
    return voice;
}

std::shared_ptr<Voice> SoundSystem::PlaySoundLooped(const std::shared_ptr<Sound>& sound, bool paused,
                                                    std::shared_ptr<Voice> voice) {
    voice = TakeVoice(sound, std::move(voice));
    if (voice)
        StartOnVoice(*voice, *sound, paused, -1);
    return voice;
}

// A table without "Sounds" loads nothing and is no error; -1 is kept for a table that cannot be
// read. The count covers the sounds the resource manager holds, including any added before this
// call.
int SoundSystem::LoadAllSounds(const std::string& path) {
    GetLogStream() << "SoundSystem: Loading Sounds: \"" << path << "\"" << std::endl;
    try {
        const Json::Value table = Parser::ParseFile(path);
        for (const Json::Value& entry : table["Sounds"]) {
            // One bad entry costs its own sound, not the rest of the table.
            try {
                // A row is [name, path] while LoadSound takes the path first, hence the swapped
                // indices.
                LoadSound(entry[1].asString(), entry[0].asString());
            } catch (const std::exception& error) {
                LogLine("WARNING SoundSystem::LoadAllSounds: ", error.what());
            }
        }
    } catch (const std::exception& error) {
        LogLine("WARNING SoundSystem::LoadAllSounds: ", error.what());
        return -1;
    }
    const auto count = static_cast<int>(ResourceManager::getInstance().getResourceCount<Sound>());
    GetLogStream() << "Sounds loaded: " << count << std::endl << std::endl;
    return count;
}

std::shared_ptr<Sound> SoundSystem::LoadSound(const std::string& path, const std::string& name) {
    const platform::SampleHandle sample = platform::LoadSample(path);
    if (!sample) {
        GetLogStream() << "WARNING!! Failed to load the sound: " << name << std::endl;
        GetLogStream() << "SoundSystem::LoadSound: \"" << path << "\": " << platform::LastAudioError()
                       << std::endl;
        return nullptr;
    }
    auto sound = std::make_shared<Sound>(sample, path, name);
    ResourceManager::getInstance().Add<Sound>(sound);
    return sound;
}

std::shared_ptr<Sound> SoundSystem::getSound(const std::string& name) {
    return ResourceManager::getInstance().getResource<Sound>(name);
}

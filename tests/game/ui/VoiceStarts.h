#pragma once
// Which sounds of a component started since the last look. Voices come from a pool, so two
// entries of a component may point at one voice: a new channel on it belongs to the entry that
// has just taken the voice, or else to the entry whose volume the voice now plays at.
#include "platform/Audio.h"
#include "sound/SoundComponent.h"
#include "sound/Voice.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

class VoiceStarts {
public:
    std::vector<std::string> Since(const SoundComponent& sounds) {
        std::map<std::string, std::shared_ptr<Voice>> now;
        for (const auto& [name, entry] : sounds.getSounds())
            if (const auto voice = sounds.getVoice(name); voice && sounds.Owns(*voice) && voice->channel)
                now[name] = voice;
        std::vector<std::string> started;
        for (const auto& [name, voice] : now) {
            if (seen[name].voice.lock() != voice) {
                started.push_back(name);
                continue;
            }
            if (seen[name].channel == voice->channel)
                continue;
            bool sharedWithNew = false;
            bool shared = false;
            for (const auto& [other, otherVoice] : now)
                if (other != name && otherVoice == voice) {
                    shared = true;
                    sharedWithNew = sharedWithNew || seen[other].voice.lock() != voice;
                }
            const float volume = sounds.getSounds().at(name).volume * sounds.my_volume;
            if (!sharedWithNew && (!shared || std::fabs(voice->baseVolume - volume) < 1e-4f))
                started.push_back(name);
        }
        for (const auto& [name, voice] : now)
            seen[name] = {voice, voice->channel};
        return started;
    }

private:
    struct Seen {
        std::weak_ptr<Voice> voice;
        platform::ChannelHandle channel;
    };
    std::map<std::string, Seen> seen;
};

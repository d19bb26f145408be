/*
 * Keeps one background track playing across game states. The first instance to initialise
 * subscribes to the events and starts a track; a later one destroys its own entity and has the
 * living instance switch if the new state wants another track. PlayTrack moves the current track
 * to previous, starts fading it and starts the new one. OnLogicUpdate then lowers the old voice
 * step by step and pauses it at the end. Tracks are known by name only, and voices are looked up
 * in the owner's SoundComponent at each use.
 */
#include "sound/BGSoundComponent.h"

#include "app/AppStateChangeEvent.h"
#include "app/Application.h"
#include "engine/Engine.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "game/level/CheckpointComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "sound/SoundComponent.h"
#include "sound/SoundSystem.h"
#include "sound/Voice.h"

#include <algorithm>
#include <map>

BGSoundComponent::BGSoundComponent() : Component("BGSoundComponent") {
    listener.name = "BGSoundComponent";
    fade.setActive(false);
}

// The fade holds a pointer to the float it writes. Copied as it is, it would go on writing into
// the other object's fadeValue, so it is pointed at this one's.
BGSoundComponent::BGSoundComponent(const BGSoundComponent& other)
    : Component(other), currentTrack(other.currentTrack), previousTrack(other.previousTrack),
      fade(other.fade), fadeValue(other.fadeValue), listener(other.listener) {
    if (fade.getTarget())
        fade.setTarget(&fadeValue);
}

std::shared_ptr<IClonable> BGSoundComponent::Clone() const {
    return CloneOf(*this);
}

// May be null, so callers check the result.
std::shared_ptr<SoundComponent> BGSoundComponent::Sounds() const {
    return GetOwnerComponent<SoundComponent>();
}

// An earlier instance is found by the name of the owning entity, so the music entities of all
// scenes must share one name.
void BGSoundComponent::Initialize() {
    const std::shared_ptr<Entity> owner = getOwner();
    if (!owner)
        return;
    Factory::EntityList found = Factory::FindObjects(owner->getName());
    // A scene's objects are live while they initialise: finding only itself is finding nobody.
    found.erase(std::remove(found.begin(), found.end(), owner), found.end());
    if (found.empty()) {
        listener.Subscribe<BGSoundComponent, const LogicUpdateEvent>(this, &BGSoundComponent::OnLogicUpdate);
        listener.Subscribe<BGSoundComponent, const AppStateChangeEvent>(this,
                                                                        &BGSoundComponent::OnAppStateChange);
        fade.setActive(false);
        // With no earlier background to ask about, "Level2" gives "BG1" here even if a checkpoint
        // exists.
        PlayTrack(ChooseTrack(nullptr));
        return;
    }
    owner->Destroy();
    const std::shared_ptr<BGSoundComponent> living = found.front()->GetComponent<BGSoundComponent>();
    if (!living)
        return;
    const std::string track = ChooseTrack(living.get());
    // Going from "Level3" to "Level4" keeps "BG2", which plays on instead of starting over.
    if (living->currentTrack != track)
        living->PlayTrack(track);
}

// A state that isn't in the map, such as a menu, gets "Menu".
std::string BGSoundComponent::ChooseTrack(const BGSoundComponent* background) {
    static const std::map<std::string, std::string> tracks = {
        {"Level1", "BG1"}, {"Level18", "BG1"}, {"Level2", "BG1"}, {"Level3", "BG2"},
        {"Level4", "BG2"}, {"Level5", "BG3"},  {"Level6", "BG3"},
    };
    const std::string state = Application::getInstance().getCurrentStateName();
    const auto found = tracks.find(state);
    if (found == tracks.end())
        return "Menu";
    // The checkpoint file is read only for "Level2" with a living background. If "BG1" is still
    // playing, or has no voice, the map's "BG1" stands.
    if (state == "Level2" && background && !CheckpointComponent::LoadCheckpointFile().isNull()) {
        if (const std::shared_ptr<SoundComponent> sounds = background->Sounds()) {
            const std::shared_ptr<Voice> first = sounds->getVoice("BG1");
            if (first && !first->IsPlaying())
                return "BG2";
        }
    }
    return found->second;
}

// Going from "BG2" to "BG3" leaves "BG2" as the previous track, which fades while "BG3" already
// plays.
void BGSoundComponent::PlayTrack(const std::string& name) {
    const std::shared_ptr<SoundComponent> sounds = Sounds();
    // A track still fading when the next change comes would otherwise loop on for good.
    if (fade.active) {
        // Must happen before previousTrack is overwritten, since that name is the only link to the
        // voice being faded.
        fade.setActive(false);
        if (sounds)
            sounds->Pause(previousTrack);
    }
    previousTrack = currentTrack;
    currentTrack = name;
    // The first track has nothing before it to fade. Without the second test, replaying the
    // current track would fade the very voice that is being started.
    if (previousTrack != kNoTrack && previousTrack != currentTrack)
        StartFade();
    if (!sounds)
        return;
    const std::shared_ptr<Voice> voice = sounds->PlayLooped(currentTrack, true, -1.0f);
    if (voice && voice->channel) {
        voice->paused = false;
        platform::ResumeChannel(voice->channel);
    }
}

void BGSoundComponent::StartFade() {
    const std::shared_ptr<SoundComponent> sounds = Sounds();
    const std::shared_ptr<Voice> voice = sounds ? sounds->getVoice(previousTrack) : nullptr;
    // Nothing plays the previous track (unknown, missing, no free voice): nothing to fade.
    if (!voice)
        return;
    // The fade starts at the voice's own volume, so a track at 0.8 falls from 0.8 to 0 over the
    // 1.5 s.
    fadeValue = voice->baseVolume;
    fade.setTarget(&fadeValue);
    fade.SetFirstFrame(fadeValue, 0.0f, kFadeSeconds, true);
    fade.Restart();
}

void BGSoundComponent::OnLogicUpdate(const LogicUpdateEvent& event) {
    if (!fade.active)
        return;
    // Writes the new value into fadeValue through the fade's target, so it has to run before the
    // volume is set below.
    fade.Update(event.dt);
    const std::shared_ptr<SoundComponent> sounds = Sounds();
    const std::shared_ptr<Voice> voice = sounds ? sounds->getVoice(previousTrack) : nullptr;
    // Without a voice or channel only the volume step is skipped; the fade still runs to its end
    // and is switched off.
    if (voice && voice->channel) {
        const SoundSystem* system = Engine::find<SoundSystem>();
        const float master = system ? system->getMasterVolume() : 1.0f;
        // The master volume enters once here, not twice as for every other voice volume.
        voice->effectiveVolume = std::clamp(fadeValue, 0.0f, 1.0f);
        // With fadeValue 0.4 and master 0.5 the channel gets 0.2, while effectiveVolume keeps 0.4.
        platform::SetChannelVolume(voice->channel, voice->effectiveVolume * master);
    }
    if (fade.isFinished()) {
        fade.setActive(false);
        if (sounds)
            sounds->Pause(previousTrack);
    }
}

// Leaves the fade and previousTrack alone, so a fade under way during a restart carries on.
void BGSoundComponent::OnAppStateChange(const AppStateChangeEvent& event) {
    if (event.to != "RESTART")
        return;
    if (const std::shared_ptr<SoundComponent> sounds = Sounds())
        sounds->PlayLooped(currentTrack, false, -1.0f);
}

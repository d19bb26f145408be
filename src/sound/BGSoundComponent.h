#pragma once
// The background music: one entity with this component and the tracks in its SoundComponent
// ("BG1", "BG2", "BG3", "Menu") lives across game states. A newcomer of the same name, brought by
// the next state, destroys itself and tells the living one the track that state wants. A change
// of track fades the old one out over 1.5 s while the new one starts at once.
#include "foundation/Interpolator.h"
#include "foundation/events/ListenerHandler.h"
#include "objects/Component.h"

#include <memory>
#include <string>

class AppStateChangeEvent;
class LogicUpdateEvent;
class SoundComponent;

class BGSoundComponent : public Component {
public:
    static constexpr const char* kNoTrack = "Dummy";
    static constexpr float kFadeSeconds = 1.5f;

    BGSoundComponent();
    // Copies every field; the copy's fade writes its own value and the copy listens to nothing.
    BGSoundComponent(const BGSoundComponent& other);

    std::shared_ptr<IClonable> Clone() const override;
    // No keys of its own.
    void Load(const Json::Value&) override {}
    Json::Value Save() const override { return Json::Value(Json::objectValue); }

    // The first instance starts the track of the state; a later one hands that over to it.
    void Initialize() override;
    // Makes the track the background track, from its beginning.
    void PlayTrack(const std::string& name);
    std::string getCurrentSoundName() const { return currentTrack; }
    const std::string& getPreviousSoundName() const { return previousTrack; }
    bool IsFading() const { return fade.active; }

    // The track of the current game state; "Level2" becomes "BG2" once a checkpoint was taken
    // and the background's first track has stopped. Throws without an application.
    static std::string ChooseTrack(const BGSoundComponent* background);

    void OnLogicUpdate(const LogicUpdateEvent& event);
    // A level restart starts the current track again.
    void OnAppStateChange(const AppStateChangeEvent& event);

private:
    std::shared_ptr<SoundComponent> Sounds() const;
    void StartFade();

    std::string currentTrack = kNoTrack;
    std::string previousTrack;
    Interpolator<float> fade;
    float fadeValue = 0.0f;
    kesh::ListenerHandler listener;
};

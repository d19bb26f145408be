#pragma once
// What every scripted level scene shares: it waits for its trigger, takes the game from the hero
// (bars in, mana bar out, cursor locked, seeds and insects held), flies the camera out while the
// music fades, and at the end flies it back, brings the music back and hands control over again.
// A checkpoint records the scene under the class's key, and a restart from it skips the scene.
// The classes add their own middle states between the two flights.
#include "foundation/Interpolator.h"
#include "foundation/Property.h"
#include "foundation/Vector2.h"
#include "objects/CogPath.h"
#include "objects/StateMachineComponent.h"

#include <memory>
#include <set>
#include <string>

class CheckpointLoadEvent;
class CheckpointTakenEvent;
class Entity;
class PlayerControlComponent;
class PrettyCameraBehaviorCMP;
class SoundComponent;

class CinematicFrame : public StateMachineComponent {
public:
    CinematicFrame(std::string typeName, std::string checkpointKey);
    // Every member but the states; the object references start unresolved.
    CinematicFrame(const CinematicFrame& other);
    ~CinematicFrame() override;

    Json::Value Save() const override { return Json::Value(); }

    void OnCheckpointTaken(const CheckpointTakenEvent& event);
    void OnCheckpointLoad(const CheckpointLoadEvent& event);

    const std::string& getCheckpointKey() const { return checkpointKey; }
    float getMusicVolume() const { return musicVolume; }

    bool played = false;
    Property<Factory::CogPath> triggerer{"Triggerer Object", Factory::CogPath()};
    Property<Factory::CogPath> cameraPath{"Path object camera", Factory::CogPath()};
    Vector2 returnPosition;
    Interpolator<Vector2> cameraFlight;
    std::weak_ptr<SoundComponent> music;
    float musicVolume = 1.0f;
    // Read by the flight back even when the scene never took the music over.
    float musicStartVolume = 0.0f;
    Interpolator<float> musicFade;
    Property<float> cameraMoveTime{"Camera movement time", 0.0f};
    Vector2 flightTarget;

protected:
    // Subscribes the two checkpoint handlers.
    void SubscribeCheckpoints();
    // What a class does once a loaded checkpoint has told it whether it played.
    virtual void OnPlayedLoaded() {}

    void WaitingUpdate();
    // False, with the scene sent to "Finished", when the hero or the camera is missing.
    bool CanStart();
    // The checkpoint, the cursor, the insects and, when `dandelions`, the seeds.
    void SceneStart(bool dandelions = true);
    void BarsInUpdate(bool faceRight);
    void FirstFlightEnter(float startVolume);
    void WriteMusicVolume(const std::string& track);
    // The flight back and the music's fade-in from `lowStart` to `endVolume`.
    void FlightBackEnter(float lowStart, float endVolume);
    // Steps the camera back; true once it has arrived.
    bool FlightBackStep(const std::string& track);
    void BoundingsOutEnter(bool dandelions);
    void BoundingsOutUpdate();
    // The fade-in left over when the camera got back early.
    void MusicFadeInRest();

    // The game camera that draws this object; empty without it.
    std::shared_ptr<PrettyCameraBehaviorCMP> Camera();
    std::shared_ptr<PlayerControlComponent> PlayerControl();
    Vector2* CameraTranslation();
    // The track now playing on "Editor_BGSound"; empty without it.
    std::string CurrentTrack();
    // Node `index` of the path object; false when the path is missing.
    bool PathNode(const Factory::CogPath& path, unsigned index, Vector2& node);
    void StepFlight(float dt);
    void StepMusicFade(float dt);
    // One WARNING per missing thing in the scene's life.
    void Warn(const std::string& missing);

private:
    std::string checkpointKey;
    std::string musicTrack;
    bool musicFadingIn = false;
    std::set<std::string> warned;
};

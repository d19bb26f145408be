/*
 * Supplies the shared steps of a scripted scene, which derived classes wire into their states.
 * Control passes from WaitingUpdate through the bars and the first flight to the flight back and
 * the bars out, with some of the state changes made here by name. The camera and the music each
 * follow an interpolator that must be stepped every frame; the music value goes first to
 * musicVolume and from there to the playing voice. Helpers look up the hero, camera and other
 * objects by need, and a missing one is warned about or passed over so that the scene can still
 * end.
 */
#include "game/cinematics/CinematicFrame.h"

#include "engine/Engine.h"
#include "foundation/Log.h"
#include "foundation/events/ListenerHandler.h"
#include "game/ambient/DandelionSystemComponent.h"
#include "game/ambient/ScreenInsectsSystemComponent.h"
#include "game/level/CheckpointComponent.h"
#include "game/level/CheckpointEvents.h"
#include "game/level/PathComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "game/ui/MouseComponent.h"
#include "graphics/PrettyCameraBehaviorCMP.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "platform/Audio.h"
#include "sound/BGSoundComponent.h"
#include "sound/SoundComponent.h"
#include "sound/SoundSystem.h"
#include "sound/Voice.h"

#include <algorithm>

namespace {

constexpr unsigned char kSmoothstep = 4;
constexpr const char* kMusicObject = "Editor_BGSound";

template <class T> std::shared_ptr<T> ComponentOf(const char* objectName) {
    const std::shared_ptr<Entity> object = Factory::FindObject(objectName);
    return object ? object->GetComponent<T>() : nullptr;
}

// An interpolator restarted on its first key frame, writing `target`.
template <class T> void StartCurve(Interpolator<T>& curve, const T& from, const T& to, float time, T* target) {
    curve.SetFirstFrame(from, to, time, true);
    curve.setInterpFunction(kSmoothstep);
    curve.setTarget(target);
    curve.Restart();
}

} // namespace

CinematicFrame::CinematicFrame(std::string typeName, std::string checkpointKey)
    : StateMachineComponent(std::move(typeName)), checkpointKey(std::move(checkpointKey)) {}

CinematicFrame::CinematicFrame(const CinematicFrame& other)
    : StateMachineComponent(other), played(other.played), triggerer(other.triggerer),
      cameraPath(other.cameraPath), returnPosition(other.returnPosition), cameraFlight(other.cameraFlight),
      music(other.music), musicVolume(other.musicVolume), musicStartVolume(other.musicStartVolume),
      musicFade(other.musicFade), cameraMoveTime(other.cameraMoveTime), flightTarget(other.flightTarget),
      checkpointKey(other.checkpointKey), musicTrack(other.musicTrack), musicFadingIn(other.musicFadingIn),
      warned(other.warned) {
    // The copy's curves write into the copy.
    musicFade.setTarget(&musicVolume);
    // StepFlight looks the camera up and sets this target before each update, so the copy need not
    // keep the source's pointer.
    cameraFlight.setTarget(nullptr);
}

CinematicFrame::~CinematicFrame() = default;

// Call it once the component has an owner, since the handlers are placed on the owner's listener.
void CinematicFrame::SubscribeCheckpoints() {
    kesh::ListenerHandler& listener = getOwner()->getEventListener();
    listener.Subscribe<CinematicFrame, const CheckpointTakenEvent>(this, &CinematicFrame::OnCheckpointTaken);
    listener.Subscribe<CinematicFrame, const CheckpointLoadEvent>(this, &CinematicFrame::OnCheckpointLoad);
}

void CinematicFrame::OnCheckpointTaken(const CheckpointTakenEvent& event) {
    // The scene's own checkpoint is recorded although played is still false at that point; other
    // checkpoints record the scene once it has played.
    if (!event.IsSender(getOwner()) && !played)
        return;
    event.payload[checkpointKey] = true;
    if (const auto volume = GetOwnerComponent<CollisionComponent>())
        volume->SetActive(false);
}

void CinematicFrame::OnCheckpointLoad(const CheckpointLoadEvent& event) {
    // A record without the key leaves played as it was, and OnPlayedLoaded is not called.
    if (!event.payload || !event.payload->isObject() || !event.payload->isMember(checkpointKey))
        return;
    const Json::Value& member = (*event.payload)[checkpointKey];
    // A damaged record of another kind reads as not played rather than throwing out of the load.
    played = member.isConvertibleTo(Json::booleanValue) && member.asBool();
    OnPlayedLoaded();
}

void CinematicFrame::Warn(const std::string& missing) {
    if (!warned.insert(missing).second)
        return;
    GetLogStream() << "WARNING " << getTypeName() << ": no " << missing << "; its steps are skipped"
                   << std::endl;
}

std::shared_ptr<PrettyCameraBehaviorCMP> CinematicFrame::Camera() {
    const auto renderable = GetOwnerComponent<RenderableComponent>();
    // A camera of another type counts as missing, because the bars and the follow switch belong to
    // this one.
    return renderable ? std::dynamic_pointer_cast<PrettyCameraBehaviorCMP>(renderable->getCamera()) : nullptr;
}

std::shared_ptr<PlayerControlComponent> CinematicFrame::PlayerControl() {
    return ComponentOf<PlayerControlComponent>("red_davide");
}

// The pointer leads into the camera and does not keep it alive, so fetch it again for each step
// instead of storing it.
Vector2* CinematicFrame::CameraTranslation() {
    const auto camera = Camera();
    return camera ? &camera->getTransform().translation : nullptr;
}

std::string CinematicFrame::CurrentTrack() {
    const auto background = ComponentOf<BGSoundComponent>(kMusicObject);
    return background ? background->getCurrentSoundName() : std::string();
}

bool CinematicFrame::PathNode(const Factory::CogPath& path, unsigned index, Vector2& node) {
    const std::shared_ptr<Entity> object = path.getEntity();
    const auto nodes = object ? object->GetComponent<PathComponent>() : nullptr;
    // Index must be below the node count: with 2 nodes, 0 and 1 pass. On failure node is left
    // unchanged.
    if (!nodes || nodes->GetNodeCount() <= index)
        return false;
    node = nodes->GetNodePosition(index);
    return true;
}

// The scene starts when the trigger object is gone, not when it appears. A path that finds no
// object counts as gone too, so the scene then starts at once.
void CinematicFrame::WaitingUpdate() {
    const std::shared_ptr<Entity> trigger = triggerer.get().getEntity();
    if (!trigger || !trigger->isAlive())
        ChangeState("Boundings in");
}

bool CinematicFrame::CanStart() {
    // Both are looked up before either is judged, so one run reports everything that is missing.
    const bool player = PlayerControl() != nullptr;
    const bool camera = Camera() != nullptr;
    if (!player)
        Warn("player \"red_davide\"");
    if (!camera)
        Warn("game camera");
    if (player && camera)
        return true;
    ChangeState("Finished");
    return false;
}

void CinematicFrame::SceneStart(bool dandelions) {
    if (const auto checkpoint = GetOwnerComponent<CheckpointComponent>())
        CheckpointComponent::TakeCheckpoint(*checkpoint);
    else
        Warn("CheckpointComponent");
    if (dandelions)
        if (const auto seeds = ComponentOf<DandelionSystemComponent>("DandelionSystem"))
            seeds->SetActive(false);
    // Stops new launches only; insects already in flight finish their crossing.
    if (const auto insects = ComponentOf<ScreenInsectsSystemComponent>("ScreenInsectSystem"))
        insects->spawning_enabled = false;
    if (const auto cursor = ComponentOf<MouseComponent>("Mouse"))
        cursor->Lock();
    else
        Warn("cursor \"Mouse\"");
}

void CinematicFrame::BarsInUpdate(bool faceRight) {
    const auto player = PlayerControl();
    const auto camera = Camera();
    if (!player || !camera || !player->IsGrounded())
        return;
    // The hero's "Inactive" state doubles as the mark that this block has run, so the bars are
    // started once while later frames just wait for them. A hero in the air delays it until the
    // landing.
    if (!player->IsCurrentState("Inactive")) {
        player->ChangeState("Inactive");
        if (faceRight)
            player->SetFacingRight(true);
        // Following stays off until BoundingsOutUpdate, since the flights write the camera's
        // translation themselves in between.
        camera->following = false;
        camera->BoundingsIn();
    }
    if (camera->AreBarsFinished())
        ChangeState("Camera move 1");
}

void CinematicFrame::FirstFlightEnter(float startVolume) {
    // The way back leads to where the hero stands now, not to where the camera was. Without a
    // transform the old value stays.
    if (const auto player = ComponentOf<TransformComponent>("red_davide"))
        returnPosition = player->transform.value.translation;
    Vector2* translation = CameraTranslation();
    if (!PathNode(cameraPath.get(), 0, flightTarget)) {
        // Without a place to go the camera stays put.
        Warn("camera path \"Path object camera\"");
        // Start and target are then equal, so the camera stands still but the flight still takes
        // its usual time and the scene keeps its pace.
        flightTarget = translation ? *translation : Vector2();
    }
    StartCurve(cameraFlight, translation ? *translation : Vector2(), flightTarget, cameraMoveTime.get(),
               translation);
    const std::shared_ptr<Entity> musicObject = Factory::FindObject(kMusicObject);
    music = musicObject ? musicObject->GetComponent<SoundComponent>() : nullptr;
    if (music.expired())
        Warn("music \"Editor_BGSound\"");
    musicStartVolume = startVolume;
    musicFadingIn = false;
    // The fade to silence takes as long as the flight, so both end together when stepped together.
    StartCurve(musicFade, musicStartVolume, 0.0f, cameraMoveTime.get(), &musicVolume);
}

void CinematicFrame::StepFlight(float dt) {
    // Fetched anew each step, because the camera may have been replaced or destroyed since the
    // curve was started.
    cameraFlight.setTarget(CameraTranslation());
    cameraFlight.Update(dt);
}

void CinematicFrame::StepMusicFade(float dt) {
    musicFade.setTarget(&musicVolume);
    musicFade.Update(dt);
}

void CinematicFrame::WriteMusicVolume(const std::string& track) {
    const auto sounds = music.lock();
    const std::shared_ptr<Voice> voice = sounds ? sounds->getVoice(track) : nullptr;
    // A paused track's voice goes back to the pool: the volume must not reach its next sound.
    if (!voice || !voice->channel || !sounds->Owns(*voice))
        return;
    const SoundSystem* system = Engine::find<SoundSystem>();
    const float master = system ? system->getMasterVolume() : 1.0f;
    // The voice keeps the volume without the master share and the channel gets the product: 0.5
    // with a master of 0.8 sends 0.4. The clamp holds a scene's start or end volume within 0 to 1.
    voice->effectiveVolume = std::clamp(musicVolume, 0.0f, 1.0f);
    platform::SetChannelVolume(voice->channel, voice->effectiveVolume * master);
}

void CinematicFrame::FlightBackEnter(float lowStart, float endVolume) {
    Vector2* translation = CameraTranslation();
    StartCurve(cameraFlight, translation ? *translation : Vector2(), returnPosition, cameraMoveTime.get(),
               translation);
    // The music takes two and a half times as long as the camera: with a move time of 2 the camera
    // arrives after 2 and the music after 5, and MusicFadeInRest covers the remaining 3.
    StartCurve(musicFade, lowStart, endVolume, 2.5f * cameraMoveTime.get(), &musicVolume);
    musicTrack = CurrentTrack();
    musicFadingIn = true;
}

bool CinematicFrame::FlightBackStep(const std::string& track) {
    // Remembered for MusicFadeInRest, which gets no track of its own and goes on with the last one
    // given here.
    musicTrack = track;
    // The music is stepped before the arrival test, so the frame in which the camera arrives still
    // counts towards the fade.
    StepMusicFade(lastUpdateEvent.dt);
    WriteMusicVolume(track);
    StepFlight(lastUpdateEvent.dt);
    if (!cameraFlight.isFinished())
        return false;
    ChangeState("Boundings out");
    return true;
}

// Does nothing during the fade-out or after the fade-in has ended. The fade moves only when
// stepped, so if it outlasts the bars, further calls are needed after BoundingsOutUpdate to reach
// the end volume.
void CinematicFrame::MusicFadeInRest() {
    if (!musicFadingIn || musicFade.isFinished())
        return;
    StepMusicFade(lastUpdateEvent.dt);
    WriteMusicVolume(musicTrack);
}

// Undoes what SceneStart held back. Pass the same dandelions value as there: true at the start and
// false here would leave the seeds inactive.
void CinematicFrame::BoundingsOutEnter(bool dandelions) {
    if (const auto camera = Camera())
        camera->BoundingsOut();
    if (dandelions)
        if (const auto seeds = ComponentOf<DandelionSystemComponent>("DandelionSystem"))
            seeds->SetActive(true);
    if (const auto insects = ComponentOf<ScreenInsectsSystemComponent>("ScreenInsectSystem"))
        insects->spawning_enabled = true;
    if (const auto cursor = ComponentOf<MouseComponent>("Mouse"))
        cursor->Unlock();
}

void CinematicFrame::BoundingsOutUpdate() {
    MusicFadeInRest();
    // Set before the bars are tested, so a checkpoint taken while they are still leaving already
    // records the scene.
    played = true;
    const auto camera = Camera();
    // Without a camera there are no bars to wait for, and the hero gets control back at once
    // instead of staying locked.
    if (camera && !camera->AreBarsFinished())
        return;
    if (const auto player = PlayerControl())
        player->ChangeState("Idle");
    if (camera)
        camera->following = true;
    ChangeState("Finished");
}

#include "game/cinematics/Level1Cinematic.h"

#include "game/level/PathComponent.h"
#include "graphics/ParticleSystemComponent.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "platform/Random.h"
#include "sound/SoundComponent.h"
#include "sound/Voice.h"

namespace {

constexpr const char* kEarthquake = "earthquake";

// Uniform in [-intensity, intensity]; 0 for intensity 0.
float Offset(float intensity) {
    return -intensity + 2.0f * intensity * static_cast<float>(platform::Random()) / 32767.0f;
}

} // namespace

Level1Cinematic::Level1Cinematic() : CinematicFrame("Level1Cinematic", "cinematic1") {}

Level1Cinematic::~Level1Cinematic() = default;

bool Level1Cinematic::ReadEditable(const Json::Value& object) {
    triggerer.ReadEditable(object);
    cameraPath.ReadEditable(object);
    particleNodes.ReadEditable(object);
    cameraMoveTime.ReadEditable(object);
    shakingTime.ReadEditable(object);
    moveTime.ReadEditable(object);
    shakingIntensity.ReadEditable(object);
    earthquakeStartVolume.ReadEditable(object);
    fadeTime.ReadEditable(object);
    ship1Time.ReadEditable(object);
    ship2Time.ReadEditable(object);
    ship3Time.ReadEditable(object);
    phaseTime.ReadEditable(object);
    shipSize.ReadEditable(object);
    shipsVelocity.ReadEditable(object);
    shipsVolume.ReadEditable(object);
    return false;
}

void Level1Cinematic::WriteEditable(Json::Value& object) const {
    triggerer.WriteEditable(object);
    cameraPath.WriteEditable(object);
    particleNodes.WriteEditable(object);
    cameraMoveTime.WriteEditable(object);
    shakingTime.WriteEditable(object);
    moveTime.WriteEditable(object);
    shakingIntensity.WriteEditable(object);
    earthquakeStartVolume.WriteEditable(object);
    fadeTime.WriteEditable(object);
    ship1Time.WriteEditable(object);
    ship2Time.WriteEditable(object);
    ship3Time.WriteEditable(object);
    phaseTime.WriteEditable(object);
    shipSize.WriteEditable(object);
    shipsVelocity.WriteEditable(object);
    shipsVolume.WriteEditable(object);
}

void Level1Cinematic::Initialize() {
    SubscribeCheckpoints();
    AddState(this, "Waiting", nullptr, &Level1Cinematic::WaitingUpdate, nullptr);
    AddState(this, "Boundings in", &Level1Cinematic::BoundingsInEnter, &Level1Cinematic::BoundingsInUpdate,
             nullptr);
    AddState(this, "Boundings out", &Level1Cinematic::BoundingsOutEnter, &Level1Cinematic::BoundingsOutUpdate,
             nullptr);
    AddState(this, "Camera move 1", &Level1Cinematic::CameraMove1Enter, &Level1Cinematic::CameraMove1Update,
             nullptr);
    AddState(this, "Spawn ships", &Level1Cinematic::SpawnShipsEnter, &Level1Cinematic::SpawnShipsUpdate,
             nullptr);
    AddState(this, "Camera move 2", &Level1Cinematic::CameraMove2Enter, &Level1Cinematic::CameraMove2Update,
             nullptr);
    AddState(this, "Shaking", &Level1Cinematic::ShakingEnter, &Level1Cinematic::ShakingUpdate, nullptr);
    // The music's fade-in may outlast the flight back.
    AddState(this, "Finished", nullptr, &Level1Cinematic::MusicFadeInRest, nullptr);
    SetInitialState("Waiting");
}

void Level1Cinematic::OnPlayedLoaded() {
    if (!played)
        return;
    if (const auto volume = GetOwnerComponent<CollisionComponent>())
        volume->SetActive(false);
}

void Level1Cinematic::BoundingsInEnter() {
    if (played) {
        ChangeState("Finished");
        return;
    }
    if (CanStart())
        SceneStart();
}

void Level1Cinematic::BoundingsInUpdate() {
    if (played || IsNextState("Finished"))
        return;
    BarsInUpdate(true);
}

void Level1Cinematic::CameraMove1Enter() {
    float startVolume = 0.0f;
    const std::string track = CurrentTrack();
    const auto sounds = Factory::FindObject("Editor_BGSound");
    const auto component = sounds ? sounds->GetComponent<SoundComponent>() : nullptr;
    if (const auto voice = component ? component->getVoice(track) : nullptr)
        startVolume = voice->effectiveVolume;
    FirstFlightEnter(startVolume);
}

void Level1Cinematic::CameraMove1Update() {
    const float dt = lastUpdateEvent.dt;
    StepFlight(dt);
    StepMusicFade(dt);
    const std::string track = CurrentTrack();
    WriteMusicVolume(track);
    if (musicFade.isFinished())
        if (const auto sounds = music.lock())
            sounds->Pause(track);
    if (cameraFlight.isFinished())
        ChangeState("Shaking");
}

void Level1Cinematic::StartEarthquakeFade(float from, float to) {
    earthquakeFade.SetFirstFrame(from, to, fadeTime.get(), true);
    earthquakeFade.setInterpFunction(4);
    earthquakeFade.setTarget(&earthquakeVolume);
    earthquakeFade.Restart();
}

void Level1Cinematic::StepEarthquakeFade() {
    earthquakeFade.setTarget(&earthquakeVolume);
    earthquakeFade.Update(lastUpdateEvent.dt);
    if (const auto sounds = GetOwnerComponent<SoundComponent>())
        sounds->SetVolume(kEarthquake, earthquakeVolume);
}

void Level1Cinematic::ShakingEnter() {
    shakeTimer.duration = shakingTime.get();
    shakeTimer.Reset();
    moveTimer.duration = moveTime.get();
    moveTimer.Reset();
    if (Vector2* translation = CameraTranslation())
        translation->x += shakingIntensity.get();
    StartEarthquakeFade(earthquakeStartVolume.get(), 0.5f * earthquakeStartVolume.get());
    earthquakeFade.setTarget(&earthquakeVolume);
    earthquakeFade.Update(lastUpdateEvent.dt);
    if (const auto sounds = GetOwnerComponent<SoundComponent>()) {
        sounds->Play(kEarthquake);
        sounds->SetVolume(kEarthquake, earthquakeVolume);
    } else {
        Warn("SoundComponent");
    }
    const std::shared_ptr<Entity> nodesObject = particleNodes.get().getEntity();
    const auto nodes = nodesObject ? nodesObject->GetComponent<PathComponent>() : nullptr;
    if (!nodes) {
        Warn("path \"Particle nodes\"");
        return;
    }
    for (unsigned i = 0; i < nodes->GetNodeCount(); ++i) {
        const Vector2 node = nodes->GetNodePosition(i);
        const std::shared_ptr<Entity> dust = Factory::CreateArchetype("earthquake_particles", true);
        if (!dust) {
            Warn("archetype \"earthquake_particles\"");
            return;
        }
        particleObjects.push_back(dust);
        if (const auto transform = dust->GetComponent<TransformComponent>())
            transform->transform.value.translation = node;
    }
}

void Level1Cinematic::Tremble(float intensity) {
    const float dx = Offset(intensity);
    const float dy = Offset(intensity);
    moveTimer.Update(lastUpdateEvent.dt);
    if (!moveTimer.isReady())
        return;
    if (Vector2* translation = CameraTranslation())
        *translation = flightTarget + Vector2(dx, dy);
    moveTimer.Reset();
}

void Level1Cinematic::ShakingUpdate() {
    const float intensity = shakingIntensity.get();
    const float dx = Offset(intensity);
    const float dy = Offset(intensity);
    shakeTimer.Update(lastUpdateEvent.dt);
    moveTimer.Update(lastUpdateEvent.dt);
    Vector2* translation = CameraTranslation();
    if (moveTimer.isReady()) {
        if (translation)
            *translation = flightTarget + Vector2(dx, dy);
        moveTimer.Reset();
    }
    if (shakeTimer.isReady()) {
        ChangeState("Spawn ships");
        if (translation)
            *translation = flightTarget;
        for (const std::weak_ptr<Entity>& reference : particleObjects)
            if (const std::shared_ptr<Entity> dust = reference.lock())
                if (const auto particles = dust->GetComponent<ParticleSystemComponent>())
                    particles->setPersistent(false);
    }
    if (fadeTime.get() > shakeTimer.duration - shakeTimer.elapsed)
        StepEarthquakeFade();
}

void Level1Cinematic::CameraMove2Enter() {
    FlightBackEnter(0.01f, musicStartVolume);
    if (const auto sounds = music.lock())
        sounds->PlayLooped(CurrentTrack(), false, -1.0f);
    StartEarthquakeFade(0.5f * earthquakeStartVolume.get(), 0.0f);
}

void Level1Cinematic::CameraMove2Update() {
    const bool arrived = FlightBackStep(CurrentTrack());
    (void)arrived;
    StepEarthquakeFade();
}

void Level1Cinematic::BoundingsOutEnter() {
    CinematicFrame::BoundingsOutEnter(true);
}

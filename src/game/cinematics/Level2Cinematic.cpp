#include "game/cinematics/Level2Cinematic.h"

#include "game/enemies/PatrolerBehaviorComponent.h"
#include "game/enemies/ShieldBehaviorComponent.h"
#include "game/level/CheckpointComponent.h"
#include "game/player/ArrowSelectionMenu.h"
#include "game/player/ExtraPlayerComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/PrettyCameraBehaviorCMP.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "sound/BGSoundComponent.h"
#include "sound/SoundComponent.h"
#include "sound/Voice.h"

namespace {

constexpr const char* kFirstTrack = "BG1";
constexpr const char* kSecondTrack = "BG2";
constexpr float kRaisedChargeSpeed = 1000.0f;

void Arm(CoolDown& timer, float duration) {
    timer.duration = duration;
    timer.stopped = false;
    timer.Reset();
}

// Advances a one-shot timer; true in the one frame it comes due.
bool Due(CoolDown& timer, float dt) {
    timer.Update(dt);
    if (!timer.isReady())
        return false;
    timer.stopped = true;
    return true;
}

} // namespace

Level2Cinematic::Level2Cinematic() : CinematicFrame("Level2Cinematic", "cinematic2") {}

Level2Cinematic::~Level2Cinematic() = default;

bool Level2Cinematic::ReadEditable(const Json::Value& object) {
    triggerer.ReadEditable(object);
    cameraPath.ReadEditable(object);
    shieldEnemy.ReadEditable(object);
    extraPlayerNode.ReadEditable(object);
    cameraMoveTime.ReadEditable(object);
    startTime.ReadEditable(object);
    aimTime.ReadEditable(object);
    escapeTime.ReadEditable(object);
    returnTime.ReadEditable(object);
    detectionTime.ReadEditable(object);
    return false;
}

void Level2Cinematic::WriteEditable(Json::Value& object) const {
    triggerer.WriteEditable(object);
    cameraPath.WriteEditable(object);
    shieldEnemy.WriteEditable(object);
    extraPlayerNode.WriteEditable(object);
    cameraMoveTime.WriteEditable(object);
    startTime.WriteEditable(object);
    aimTime.WriteEditable(object);
    escapeTime.WriteEditable(object);
    returnTime.WriteEditable(object);
    detectionTime.WriteEditable(object);
}

void Level2Cinematic::Initialize() {
    SubscribeCheckpoints();
    AddState(this, "Waiting", nullptr, &Level2Cinematic::WaitingUpdate, nullptr);
    AddState(this, "Boundings in", &Level2Cinematic::BoundingsInEnter, &Level2Cinematic::BoundingsInUpdate,
             nullptr);
    AddState(this, "Boundings out", &Level2Cinematic::BoundingsOutEnter, &Level2Cinematic::BoundingsOutUpdate,
             nullptr);
    AddState(this, "Camera move 1", &Level2Cinematic::CameraMove1Enter, &Level2Cinematic::CameraMove1Update,
             nullptr);
    AddState(this, "Camera move 2", &Level2Cinematic::CameraMove2Enter, &Level2Cinematic::CameraMove2Update,
             nullptr);
    AddState(this, "Murder!", &Level2Cinematic::MurderEnter, &Level2Cinematic::MurderUpdate, nullptr);
    // The music's fade-in may outlast the flight back.
    AddState(this, "Finished", nullptr, &Level2Cinematic::MusicFadeInRest, nullptr);
    SetInitialState("Waiting");
}

std::shared_ptr<ShieldBehaviorComponent> Level2Cinematic::Shield() {
    const std::shared_ptr<Entity> object = shieldEnemy.get().getEntity();
    const auto shield = object ? object->GetComponent<ShieldBehaviorComponent>() : nullptr;
    if (!shield)
        Warn("shield enemy \"Shield enemy to kill player\"");
    return shield;
}

std::shared_ptr<StateMachineComponent> Level2Cinematic::Archer() {
    const std::shared_ptr<Entity> archer = extraArcher.lock();
    return archer ? archer->GetComponent<ExtraPlayerComponent>() : nullptr;
}

void Level2Cinematic::SetArrowMenuActive(bool active) {
    const std::shared_ptr<Entity> object = Factory::FindObject("ArrowSelectionMenu");
    if (const auto menu = object ? object->GetComponent<ArrowSelectionMenu>() : nullptr)
        menu->SetActive(active);
    else
        Warn("arrow menu \"ArrowSelectionMenu\"");
}

void Level2Cinematic::OnPlayedLoaded() {
    if (!played)
        return;
    if (const auto volume = GetOwnerComponent<CollisionComponent>())
        volume->SetActive(false);
    if (const auto shield = Shield()) {
        shield->cinematicProperty.value = false;
        shield->LeaveCinematic();
        if (!shield->IsDyingOrDead())
            shield->ChangeState("Patrol");
    }
    ChangeState("Finished");
}

void Level2Cinematic::WaitingUpdate() {
    const std::shared_ptr<Entity> trigger = triggerer.get().getEntity();
    const auto patroler = trigger ? trigger->GetComponent<PatrolerBehaviorComponent>() : nullptr;
    if (!patroler) {
        // Without its trigger the scene never starts.
        Warn("patroler \"Triggerer Object\"");
        return;
    }
    const auto player = PlayerControl();
    if (!patroler->IsCurrentState("Dead") || !player || !player->alive)
        return;
    SetArrowMenuActive(false);
    const auto shield = Shield();
    if (!shield || shield->IsCurrentState("Dead")) {
        ChangeState("Finished");
        // Nothing of the scene will run: the ring comes back at once.
        SetArrowMenuActive(true);
    } else {
        ChangeState("Boundings in");
    }
    if (const auto checkpoint = GetOwnerComponent<CheckpointComponent>())
        CheckpointComponent::TakeCheckpoint(*checkpoint);
}

void Level2Cinematic::BoundingsInEnter() {
    if (played) {
        ChangeState("Finished");
        return;
    }
    if (!CanStart())
        return;
    SceneStart();
    const std::shared_ptr<Entity> archer = Factory::CreateArchetype("ExtraPlayer", true);
    if (!archer) {
        Warn("archetype \"ExtraPlayer\"");
        return;
    }
    extraArcher = archer;
    Vector2 node;
    if (!PathNode(extraPlayerNode.get(), 0, node)) {
        Warn("path \"Extra player node\"");
        return;
    }
    if (const auto transform = archer->GetComponent<TransformComponent>())
        transform->transform.value.translation = node;
}

void Level2Cinematic::BoundingsInUpdate() {
    if (played || IsNextState("Finished"))
        return;
    BarsInUpdate(false);
}

void Level2Cinematic::CameraMove1Enter() {
    const std::shared_ptr<Entity> musicObject = Factory::FindObject("Editor_BGSound");
    const auto sounds = musicObject ? musicObject->GetComponent<SoundComponent>() : nullptr;
    const auto voice = sounds ? sounds->getVoice(kFirstTrack) : nullptr;
    if (voice)
        musicStartVolume = voice->baseVolume;
    else
        musicVolume = 0.0f;
    FirstFlightEnter(musicStartVolume);
    if (const auto camera = Camera())
        returnPosition += camera->ComputeBoundsCorrection(returnPosition);
    Arm(startTimer, startTime.get());
}

void Level2Cinematic::CameraMove1Update() {
    const float dt = lastUpdateEvent.dt;
    StepFlight(dt);
    StepMusicFade(dt);
    WriteMusicVolume(CurrentTrack());
    if (musicFade.isFinished())
        if (const auto sounds = music.lock())
            sounds->Pause(kFirstTrack);
    if (Due(startTimer, dt)) {
        if (const auto shield = Shield())
            shield->ChangeState("Patrol");
        if (const auto archer = Archer())
            archer->ChangeState("ScapeRight");
    }
    if (cameraFlight.isFinished())
        ChangeState("Murder!");
}

void Level2Cinematic::MurderEnter() {
    Arm(returnTimer, returnTime.get());
    Arm(escapeTimer, escapeTime.get());
    Arm(detectionTimer, detectionTime.get());
    Arm(aimTimer, aimTime.get());
}

void Level2Cinematic::MurderUpdate() {
    const float dt = lastUpdateEvent.dt;
    if (Due(aimTimer, dt))
        if (const auto archer = Archer())
            archer->ChangeState("Aim");
    if (Due(detectionTimer, dt)) {
        if (const auto shield = Shield())
            shield->ChangeState("Patrol");
        if (const auto archer = extraArcher.lock())
            if (const auto bow = archer->GetComponent<ExtraPlayerComponent>())
                bow->ShootArrow();
    }
    if (Due(escapeTimer, dt)) {
        if (const auto archer = Archer())
            archer->ChangeState("ScapeLeft");
        if (const auto shield = Shield()) {
            savedChargeSpeed = shield->chargeSpeed;
            chargeSpeedSaved = true;
            shield->chargeSpeed = kRaisedChargeSpeed;
            shield->ChangeState("Attack");
        }
    }
    if (Due(returnTimer, dt))
        ChangeState("Camera move 2");
}

void Level2Cinematic::CameraMove2Enter() {
    const std::shared_ptr<Entity> musicObject = Factory::FindObject("Editor_BGSound");
    if (const auto background = musicObject ? musicObject->GetComponent<BGSoundComponent>() : nullptr)
        background->PlayTrack(kSecondTrack);
    const auto sounds = music.lock();
    if (const auto voice = sounds ? sounds->getVoice(kSecondTrack) : nullptr)
        musicStartVolume = voice->baseVolume;
    else
        Warn("voice of \"BG2\"");
    FlightBackEnter(0.05f, musicStartVolume);
}

void Level2Cinematic::CameraMove2Update() {
    FlightBackStep(kSecondTrack);
}

void Level2Cinematic::BoundingsOutEnter() {
    CinematicFrame::BoundingsOutEnter(true);
    // A charge the scene never raised keeps its own speed.
    if (chargeSpeedSaved)
        if (const auto shield = Shield())
            shield->chargeSpeed = savedChargeSpeed;
    SetArrowMenuActive(true);
}

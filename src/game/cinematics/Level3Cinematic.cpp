#include "game/cinematics/Level3Cinematic.h"

#include "game/ambient/FluidPipeComponent.h"
#include "game/level/DoorComponent.h"
#include "game/level/TortureMachineComponent.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "graphics/PrettyCameraBehaviorCMP.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "sound/BGSoundComponent.h"
#include "sound/SoundComponent.h"
#include "sound/Voice.h"

namespace {

constexpr const char* kTrack = "BG3";
constexpr const char* kMusicObject = "Editor_BGSound";

std::shared_ptr<SoundComponent> MusicSounds() {
    const std::shared_ptr<Entity> object = Factory::FindObject(kMusicObject);
    return object ? object->GetComponent<SoundComponent>() : nullptr;
}

// The voice still playing the track for the component; a voice given back to the pool may play
// another sound by now.
std::shared_ptr<Voice> OwnVoice(const std::shared_ptr<SoundComponent>& sounds, const std::string& track) {
    const std::shared_ptr<Voice> voice = sounds ? sounds->getVoice(track) : nullptr;
    return voice && sounds->Owns(*voice) ? voice : nullptr;
}

} // namespace

Level3Cinematic::Level3Cinematic() : CinematicFrame("Level3Cinematic", "cinematic2") {}

Level3Cinematic::~Level3Cinematic() = default;

template <class Self, class Visit> void Level3Cinematic::ForEachEditable(Self& self, Visit visit) {
    visit(self.triggerer);
    visit(self.cameraPath);
    visit(self.cameraMoveTime);
    visit(self.prison);
    visit(self.waveTime);
    visit(self.particlesLead);
    visit(self.velocityFactor);
    for (auto& time : self.descendTimes)
        visit(time);
    visit(self.descentPath);
    visit(self.flowTime);
    for (unsigned i = 0; i < kPipes; ++i) {
        visit(self.pipes[i]);
        visit(self.pipeTimes[i]);
    }
    visit(self.finalMachine);
    visit(self.chargeTime);
    visit(self.afterChargeTime);
    visit(self.doorsLocation);
    for (auto& door : self.doors)
        visit(door);
    visit(self.doorInterval);
}

bool Level3Cinematic::ReadEditable(const Json::Value& object) {
    ForEachEditable(*this, [&object](auto& property) { property.ReadEditable(object); });
    return false;
}

void Level3Cinematic::WriteEditable(Json::Value& object) const {
    ForEachEditable(*this, [&object](const auto& property) { property.WriteEditable(object); });
}

void Level3Cinematic::Initialize() {
    SubscribeCheckpoints();
    AddState(this, "Waiting", nullptr, &Level3Cinematic::WaitingUpdate, nullptr);
    AddState(this, "Boundings in", &Level3Cinematic::BoundingsInEnter, &Level3Cinematic::BoundingsInUpdate,
             nullptr);
    AddState(this, "Boundings out", &Level3Cinematic::BoundingsOutEnter, &Level3Cinematic::BoundingsOutUpdate,
             nullptr);
    AddState(this, "Camera move 1", &Level3Cinematic::CameraMove1Enter, &Level3Cinematic::CameraMove1Update,
             nullptr);
    AddState(this, "Energy suction", &Level3Cinematic::SuctionEnter, &Level3Cinematic::SuctionUpdate,
             nullptr);
    AddState(this, "Descend", &Level3Cinematic::DescendEnter, &Level3Cinematic::DescendUpdate, nullptr);
    AddState(this, "Charge", &Level3Cinematic::ChargeEnter, &Level3Cinematic::ChargeUpdate, nullptr);
    AddState(this, "Doors open", &Level3Cinematic::DoorsEnter, &Level3Cinematic::DoorsUpdate, nullptr);
    AddState(this, "Camera move 2", &Level3Cinematic::CameraMove2Enter, &Level3Cinematic::CameraMove2Update,
             nullptr);
    // The music's fade-in and a pipe's last transition may outlast the flight back.
    AddState(this, "Finished", nullptr, &Level3Cinematic::FinishedUpdate, nullptr);
    SetInitialState("Waiting");
}

void Level3Cinematic::OnPlayedLoaded() {
    // The doors, the pipes and the prison stay as the level placed them.
    if (played)
        ChangeState("Finished");
}

std::shared_ptr<TortureMachineComponent> Level3Cinematic::Prison() {
    const std::shared_ptr<Entity> object = prison.get().getEntity();
    const auto machine = object ? object->GetComponent<TortureMachineComponent>() : nullptr;
    if (!machine)
        Warn("torture machine \"Prison\"");
    return machine;
}

std::shared_ptr<FluidPipeComponent> Level3Cinematic::Pipe(unsigned index) {
    const std::shared_ptr<Entity>& object = pipeObjects[index];
    const auto pipe = object ? object->GetComponent<FluidPipeComponent>() : nullptr;
    if (!pipe)
        Warn(std::string("pipe \"") + pipes[index].label + "\"");
    return pipe;
}

std::shared_ptr<DoorComponent> Level3Cinematic::Door(unsigned index) {
    const std::shared_ptr<Entity>& object = doorObjects[index];
    const auto door = object ? object->GetComponent<DoorComponent>() : nullptr;
    if (!door)
        Warn(std::string("door \"") + doors[index].label + "\"");
    return door;
}

void Level3Cinematic::SetMachineCharge(float value) {
    const std::shared_ptr<Entity> machine = finalMachine.get().getEntity();
    const auto hierarchy = machine ? machine->GetComponent<ObjectHierarchyComponent>() : nullptr;
    const std::shared_ptr<Entity> energy = hierarchy ? hierarchy->FindChild("final_machine_energy") : nullptr;
    const auto bar = energy ? energy->GetComponent<LifeBarRenderableComponent>() : nullptr;
    if (bar)
        bar->SetPercentage(value);
    else
        Warn("final machine \"Final machine\" with its \"final_machine_energy\" bar");
}

void Level3Cinematic::FlyTo(const Factory::CogPath& path, unsigned node, float time, unsigned char easing,
                            const std::string& what) {
    Vector2* translation = CameraTranslation();
    const Vector2 from = translation ? *translation : Vector2();
    Vector2 to = from;
    if (!PathNode(path, 0, to))
        Warn("path \"" + what + "\"");
    else if (!PathNode(path, node, to))
        to = Vector2(); // a node beyond the path's end, as the path itself answers
    cameraFlight.SetFirstFrame(from, to, time, true);
    cameraFlight.setInterpFunction(easing);
    cameraFlight.setTarget(translation);
    cameraFlight.Restart();
}

void Level3Cinematic::BoundingsInEnter() {
    if (played) {
        ChangeState("Finished");
        return;
    }
    if (!CanStart())
        return;
    SceneStart(false);
    const float f = velocityFactor.get();
    for (unsigned i = 0; i < kLegs; ++i)
        scaledDescendTimes[i] = descendTimes[i].get() * f;
    for (unsigned i = 0; i < kPipes; ++i)
        // The fifth pipe is scaled once, the others twice.
        scaledPipeTimes[i] = pipeTimes[i].get() * (i == 4 ? f : f * f);
    flowTime.value *= f;
    for (unsigned i = 0; i < kPipes; ++i)
        pipeObjects[i] = pipes[i].get().getEntity();
    for (unsigned i = 0; i < kDoors; ++i)
        doorObjects[i] = doors[i].get().getEntity();
    for (unsigned i = 0; i < kDoors; ++i)
        if (const auto door = Door(i))
            door->Open(1.0f, false);
    chargeTimer.Reset();
}

void Level3Cinematic::BoundingsInUpdate() {
    if (played || IsNextState("Finished"))
        return;
    BarsInUpdate(false);
}

void Level3Cinematic::CameraMove1Enter() {
    // "BG3" does not play yet where the level starts on another track: that one's volume counts.
    const std::shared_ptr<SoundComponent> sounds = MusicSounds();
    std::shared_ptr<Voice> voice = OwnVoice(sounds, kTrack);
    if (!voice)
        voice = OwnVoice(sounds, CurrentTrack());
    FirstFlightEnter(voice ? voice->effectiveVolume : 0.0f);
    if (const auto camera = Camera())
        returnPosition += camera->ComputeBoundsCorrection(returnPosition);
    SetMachineCharge(0.2f);
}

void Level3Cinematic::CameraMove1Update() {
    const float dt = lastUpdateEvent.dt;
    StepFlight(dt);
    StepMusicFade(dt);
    const std::string track = CurrentTrack();
    WriteMusicVolume(track);
    // A faded track left playing would loop on unheard.
    if (musicFade.isFinished()) {
        const std::shared_ptr<SoundComponent> sounds = music.lock();
        if (const auto voice = OwnVoice(sounds, track); voice && !voice->paused)
            sounds->Pause(track);
    }
    if (cameraFlight.isFinished())
        ChangeState("Energy suction");
    HoldPipes(kPipes);
}

void Level3Cinematic::CameraMove2Enter() {
    // As the track of the background it loops, and the next state's change of track reaches it.
    const std::shared_ptr<Entity> musicObject = Factory::FindObject(kMusicObject);
    if (const auto background = musicObject ? musicObject->GetComponent<BGSoundComponent>() : nullptr)
        background->PlayTrack(kTrack);
    else
        Warn("music \"Editor_BGSound\"");
    FlightBackEnter(0.05f, musicStartVolume);
}

void Level3Cinematic::CameraMove2Update() {
    FlightBackStep(kTrack);
}

void Level3Cinematic::BoundingsOutEnter() {
    CinematicFrame::BoundingsOutEnter(false);
}

void Level3Cinematic::ReleasePipes() {
    for (const std::shared_ptr<Entity>& object : pipeObjects)
        if (const auto pipe = object ? object->GetComponent<FluidPipeComponent>() : nullptr)
            if (!pipe->isActive() && pipe->HasFinishedTransition())
                pipe->SetActive(true);
}

void Level3Cinematic::BoundingsOutUpdate() {
    CinematicFrame::BoundingsOutUpdate();
    ReleasePipes();
}

void Level3Cinematic::FinishedUpdate() {
    MusicFadeInRest();
    // A pipe still between fill and flow when the bars went out.
    ReleasePipes();
}

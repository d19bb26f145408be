/*
 * Carries a level from its start to the next one through a chain of states. Initialize subscribes
 * the handlers and begins in Load, which announces the saved progress and passes on to CheckVSync,
 * and that ends in Idle. Touching the exit leads through EndLevel and FadeOut to FinishLevel,
 * which saves and asks the application for the next level. A death leads to PlayerIsDead, which
 * waits, hands the restart to the fade and returns to Idle. All these paths share one fading
 * object, held weakly and looked up again at each use.
 */
#include "game/level/NextLevelLoader.h"

#include "app/Application.h"
#include "app/LevelStart.h"
#include "engine/Engine.h"
#include "foundation/Log.h"
#include "foundation/Parser.h"
#include "foundation/Utils.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/ListenerHandler.h"
#include "game/level/CheckpointEvents.h"
#include "game/level/LevelEvents.h"
#include "game/player/PlayerDiesEvent.h"
#include "game/ui/LoadingScreenComponent.h"
#include "game/ui/SlotSelectionComponent.h"
#include "graphics/FadingComponent.h"
#include "graphics/GraphicsSystem.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "physics/CollisionEvent.h"

#include <cmath>
#include <exception>

namespace {

constexpr float kDefaultMinFrameRate = 40.0f;

} // namespace

NextLevelLoader::NextLevelLoader() : StateMachineComponent("NextLevelLoader") {}

// Each field is copied by hand, so a new one must be added here as well, or clones would start
// with its default.
NextLevelLoader::NextLevelLoader(const NextLevelLoader& other)
    : StateMachineComponent(other), nextLevel(other.nextLevel), firstLevelName(other.firstLevelName),
      loadProgress(other.loadProgress), countedFrames(other.countedFrames),
      framesToCheckVSync(other.framesToCheckVSync), minFrameRateToCheck(other.minFrameRateToCheck),
      fadingObject(other.fadingObject), restartDelay(other.restartDelay),
      restartDelayElapsed(other.restartDelayElapsed), vsyncTurnedOff(other.vsyncTurnedOff),
      levelFinished(other.levelFinished) {}

std::shared_ptr<IClonable> NextLevelLoader::Clone() const {
    return CloneOf(*this);
}

void NextLevelLoader::Load(const Json::Value& value) {
    Utils::LoadValue(value["first_level_name"], firstLevelName);
    Utils::LoadValue(value["frames_to_check_vsync"], framesToCheckVSync);
    Utils::LoadValue(value["min_frame_rate_to_check"], minFrameRateToCheck);
    // A limit of nothing would count every frame as slow.
    if (std::fabs(minFrameRateToCheck) < 0.00001f)
        minFrameRateToCheck = kDefaultMinFrameRate;
    restartDelay.Load(value["player_dead_save_restart"]);
}

bool NextLevelLoader::ReadEditable(const Json::Value& object) {
    return nextLevel.ReadEditable(object);
}

void NextLevelLoader::WriteEditable(Json::Value& object) const {
    nextLevel.WriteEditable(object);
}

void NextLevelLoader::Initialize() {
    kesh::ListenerHandler& listener = getOwner()->getEventListener();
    listener.Subscribe<NextLevelLoader, const CheckpointLoadEvent>(this, &NextLevelLoader::OnCheckpointLoad);
    listener.Subscribe<NextLevelLoader, const PlayerDiesEvent>(this, &NextLevelLoader::OnPlayerDies);
    listener.AddHandler<NextLevelLoader, const CollisionStartedEvent>(this,
                                                                      &NextLevelLoader::OnCollisionStarted);
    AddState(this, "Load", &NextLevelLoader::LoadEnter, nullptr, nullptr);
    AddState(this, "FadeOut", &NextLevelLoader::FadeOutEnter, &NextLevelLoader::FadeOutUpdate, nullptr);
    AddState(this, "CheckVSync", nullptr, &NextLevelLoader::CheckVSyncUpdate,
             &NextLevelLoader::CheckVSyncExit);
    AddState(this, "PlayerIsDead", &NextLevelLoader::PlayerIsDeadEnter, &NextLevelLoader::PlayerIsDeadUpdate,
             nullptr);
    AddState(this, "Idle", nullptr, nullptr, nullptr);
    SetInitialState("Load");
    std::shared_ptr<Entity> fading = Factory::FindObject("FadingObject");
    if (!fading)
        fading = Factory::CreateArchetype("FadingObject", true);
    fadingObject = fading;
    if (const auto fade = GetFadingComponent())
        fade->FadeIn();
}

void NextLevelLoader::OnCollisionStarted(const CollisionStartedEvent& event) {
    if (event.IsOtherNamed("red_davide"))
        EndLevel();
}

// LoadEnter reads this flag, so the event has to arrive before the Load state is entered to keep
// the progress file from being read.
void NextLevelLoader::OnCheckpointLoad(const CheckpointLoadEvent&) {
    loadProgress = false;
}

void NextLevelLoader::OnPlayerDies(const PlayerDiesEvent&) {
    // One death, one wait: a second report does not start the delay again.
    if (!IsCurrentState("PlayerIsDead"))
        ChangeState("PlayerIsDead");
}

void NextLevelLoader::EndLevel() {
    const std::string state = Application::getInstance().getCurrentStateName();
    // A state whose name lacks "Level" has no number to unlock, but the fade-out starts all the
    // same.
    if (state.find("Level") != std::string::npos)
        SlotSelectionComponent::UnlockLevel(static_cast<unsigned>(LevelNumber(state)));
    ChangeState("FadeOut");
}

void NextLevelLoader::FinishLevel() {
    if (levelFinished)
        return;
    // Set before anything is sent or saved, because FadeOutUpdate calls this method again on each
    // further frame spent in FadeOut.
    levelFinished = true;
    LevelFinishedEvent finished;
    // The event goes out before the save because the file is written from its payload; saving
    // first would miss whatever the listeners put there.
    kesh::EventDispatcher::getInstance().SendEvent(finished);
    Parser::SaveToFile(Utils::GetSaveFolder() + kProgressFile, finished.payload, true);
    // Under the black fade, so the picture stays covered until the next state's loading begins.
    if (const std::shared_ptr<Entity> screen = Factory::FindObject("LoadingScreen"))
        if (const auto loading = screen->GetComponent<LoadingScreenComponent>())
            loading->SetVisible(true);
    Application& application = Application::getInstance();
    // Asking for the running state would leave it running behind the finished fade: a level that
    // leads to itself starts again.
    if (application.isCurrentState("Level" + std::to_string(nextLevel.get())))
        application.restart();
    else
        application.setLevel(nextLevel.get());
}

std::shared_ptr<FadingComponent> NextLevelLoader::GetFadingComponent() const {
    const std::shared_ptr<Entity> fading = fadingObject.lock();
    return fading ? fading->GetComponent<FadingComponent>() : nullptr;
}

void NextLevelLoader::LoadEnter() {
    Application& application = Application::getInstance();
    // The first level starts without saved progress, and so does a level where a checkpoint has
    // taken its place.
    if (loadProgress && !application.isCurrentState(firstLevelName)) {
        // An exception while parsing, or while a listener handles the event, is logged, and the
        // level still goes on to CheckVSync.
        try {
            const Json::Value progress = Parser::ParseFile(Utils::GetSaveFolder() + kProgressFile);
            // The event is given the address of a local value that is gone once this block ends,
            // so listeners must copy what they want to keep.
            LevelLoadEvent loaded(&progress);
            kesh::EventDispatcher::getInstance().SendEvent(loaded);
        } catch (const std::exception& error) {
            LogLine("", error.what());
        }
    }
    ChangeState("CheckVSync");
}

void NextLevelLoader::FadeOutEnter() {
    // Without a fade there is nothing to wait for.
    if (const auto fade = GetFadingComponent())
        fade->FadeOut();
    else
        FinishLevel();
}

// Finishes as well when the fading object disappears during the fade; waiting for its curve would
// leave the level stuck here.
void NextLevelLoader::FadeOutUpdate() {
    const auto fade = GetFadingComponent();
    if (!fade || fade->colorCurve.isFinished())
        FinishLevel();
}

// Moves to Idle once the count passes framesToCheckVSync. With the defaults of 40 and 5, a frame
// longer than 0.025 s turns V-sync off and sets the count to 0, and the sixth frame after it ends
// the check. Slow frames in between do not reset the count, since V-sync is already off.
void NextLevelLoader::CheckVSyncUpdate() {
    ++countedFrames;
    GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    if (graphics && lastUpdateEvent.dt > 1.0f / minFrameRateToCheck && graphics->isVSyncEnabled()) {
        countedFrames = 0;
        vsyncTurnedOff = true;
        // Logs "Disabling VSync." itself.
        graphics->EnableVSync(false);
    }
    if (countedFrames > framesToCheckVSync)
        ChangeState("Idle");
}

// Runs however the state is left, so a death during the check also gives V-sync back.
void NextLevelLoader::CheckVSyncExit() {
    GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    if (graphics && vsyncTurnedOff && !graphics->isVSyncEnabled()) {
        GetLogStream() << "GraphicsSystem::EnableVSync: Enabling VSync." << std::endl;
        graphics->EnableVSync(true);
    }
}

void NextLevelLoader::PlayerIsDeadEnter() {
    restartDelay.elapsed = 0.0f;
    restartDelayElapsed = false;
}

void NextLevelLoader::PlayerIsDeadUpdate() {
    // Once the delay has passed the flag stays set, so frames spent waiting for another fade add
    // no more time. Equality counts: a duration of 0 passes on the first update.
    if (!restartDelayElapsed) {
        restartDelay.elapsed += lastUpdateEvent.dt;
        restartDelayElapsed = restartDelay.duration <= restartDelay.elapsed;
    }
    if (!restartDelayElapsed)
        return;
    // The player's own fade may already have asked for the restart: a second fade would restart
    // the level again once it has begun.
    if (Application::getInstance().getNextStateId() == Application::kRestart) {
        ChangeState("Idle");
        return;
    }
    const auto fade = GetFadingComponent();
    // A fade that runs (the player's own, mostly) is left to finish; this one waits its turn.
    if (fade && fade->colorCurve.active && !fade->colorCurve.isFinished())
        return;
    if (fade) {
        // The fade itself restarts the level when it ends, so this machine can go to Idle right
        // away.
        fade->FadeOut();
        fade->restart_when_done = true;
    }
    ChangeState("Idle");
}

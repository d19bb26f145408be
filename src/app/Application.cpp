/*
 * Brings the engine up from a settings file and then runs game states one at a time. RunState
 * takes a state through loading, scene creation, frames and clean-up, and its frame loop lasts as
 * long as currentStateId equals nextStateId. The request methods change nextStateId and send an
 * event, so a switch takes effect between frames and never inside one. Loading runs its own
 * reduced frames, which keep the window, the input and the loading screen going while textures are
 * read.
 */
#include "app/Application.h"

#include "app/AppStateChangeEvent.h"
#include "app/ComponentLookup.h"
#include "app/DebugKeys.h"
#include "app/FrameRateController.h"
#include "app/Input.h"
#include "app/LevelStart.h"
#include "app/LoadingScreen.h"
#include "app/WindowManager.h"
#include "engine/Engine.h"
#include "foundation/DataError.h"
#include "foundation/Log.h"
#include "foundation/Parser.h"
#include "foundation/events/EventDispatcher.h"
#include "graphics/GraphicsSystem.h"
#include "objects/Component.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ResourceManager.h"
#include "objects/StateMachineSystem.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "physics/TileMapComponent.h"
#include "platform/Random.h"
#include "sound/SoundSystem.h"

#include <stdexcept>

Application::Application(const std::string& settingsPath) {
    // Set before the settings are read, so that getInstance() already works for whatever start-up
    // calls, the loading frame callback included.
    instance = this;
    name = "Application";
    try {
        LoadSettings(settingsPath);
    } catch (...) {
        // The destructor will not run: nobody may reach a half-built application.
        instance = nullptr;
        throw;
    }
}

void Application::LoadSettings(const std::string& settingsPath) {
    try {
        // Reading sits inside the try along with parsing, because a value of the wrong type also
        // raises a Json exception, and that too should name the settings file.
        ReadSettings(Parser::ParseFile(settingsPath));
    } catch (const Json::Exception& error) {
        // Start-up ends here either way; the line after the library's message says where.
        throw Utils::DataError(error, settingsPath);
    }
}

void Application::ReadSettings(const Json::Value& settings) {
    dataFolder = settings["folder"].asString();
    const Json::Value& gameStates = Utils::ExpectArray(settings["GameStates"], "GameStates");
    for (const Json::Value& element : gameStates) {
        // Ids count up from 0 in file order, so they never meet the negative kQuit, kRestart and
        // kNoSuchState.
        const int id = nextId++;
        states[id] = GameState{id, element["name"].asString(), element};
    }
    WindowManager::Init(settings.get("window_name", "Quellon").asString());
    LoadInputs();
    FrameRateController::Reset();
    Factory::SetTileMapRegistration(&RegisterTileMapCreator);
    Factory::RegisterCreators();

    Engine::RegisterSystem<StateMachineSystem>();
    Engine::RegisterSystem<PhysicsSystem>();
    Engine::RegisterSystem<CollisionSystem>();
    GraphicsSystem* graphics = Engine::RegisterSystem<GraphicsSystem>();
    graphics->Init();
    graphics->setLoadingFrame(&Application::LoadingFrameCallback);
    Engine::RegisterSystem<SoundSystem>();

    // Turning V-sync off also turns the frame limiter off, so the frame rate is then held by
    // neither. With V-sync on, the limiter is left as it was.
    if (!settings.get("enable_vsync", true).asBool()) {
        Engine::get<GraphicsSystem>()->EnableVSync(false);
        FrameRateController::SetLimiter(false);
    }
    Engine::get<SoundSystem>()->SetMasterVolume(settings["master_volume"].asFloat());
    Factory::LoadAllArchetypes(dataFolder + settings["Archetypes_file"].asString());
    platform::SeedRandomFromClock();
    debug = false;
    WindowManager::SetFullscreen(settings.get("full_screen", true).asBool());
    SetSystemCursorVisible(settings.get("cursor_visible", true).asBool());
    timeScale = 1.0f;

    Subscribe<Application, const KeyDownEvent>(this, &Application::OnKeyDown);
    Subscribe<const LogicUpdateEvent>(&DebugKeysHandler);

    // All three ids start equal, which is what lets the first RunState enter its frame loop. An
    // unknown name gives kNoSuchState, for which LoadState and InitState find no state and load
    // nothing.
    initialStateId = getStateId(settings["initial_state"].asString());
    currentStateId = initialStateId;
    nextStateId = initialStateId;
}

Application::~Application() {
    GetLogStream() << "~Application: Called." << std::endl;
    WindowManager::Shutdown();
    Factory::Shutdown();
    GetLogStream() << "ResourceManager::Shutdown" << std::endl;
    ResourceManager::getInstance().Shutdown();
    Engine::Clear();
    instance = nullptr;
}

Application& Application::getInstance() {
    if (!instance)
        throw std::runtime_error("ERROR Application::getInstance: Application does not Exist.");
    return *instance;
}

const GameState* Application::FindState(int id) const {
    const auto found = states.find(id);
    return found == states.end() ? nullptr : &found->second;
}

int Application::getStateId(const std::string& stateName) const {
    for (const auto& [id, state] : states)
        if (state.name == stateName)
            return id;
    return kNoSuchState;
}

std::string Application::getCurrentStateName() const {
    const GameState* state = FindState(currentStateId);
    return state ? state->name : "STATE NOT FOUND";
}

bool Application::isCurrentState(const std::string& stateName) const {
    return getCurrentStateName() == stateName;
}

bool Application::isPreviousState(const std::string& stateName) const {
    const GameState* state = FindState(previousStateId);
    return state && state->name == stateName;
}

void Application::setState(const std::string& stateName) {
    const int id = getStateId(stateName);
    // An unknown name leaves any earlier request standing and sends no event.
    if (!FindState(id)) {
        GetLogStream() << "WARNINGApplication::setState: "
                       << "State \"" << stateName << "\""
                       << " was not found." << std::endl;
        return;
    }
    // Written before the event goes out, so a listener that requests yet another state while
    // handling it is not overwritten afterwards.
    nextStateId = id;
    AppStateChangeEvent event(getCurrentStateName(), stateName);
    kesh::EventDispatcher::getInstance().SendEvent(event);
}

void Application::setLevel(unsigned number) {
    setState("Level" + std::to_string(number));
}

void Application::restart() {
    nextStateId = kRestart;
    AppStateChangeEvent event(getCurrentStateName(), "RESTART");
    kesh::EventDispatcher::getInstance().SendEvent(event);
}

void Application::quit() {
    nextStateId = kQuit;
    AppStateChangeEvent event(getCurrentStateName(), "QUIT");
    kesh::EventDispatcher::getInstance().SendEvent(event);
}

void Application::RunState() {
    // A restart skips LoadState: the layers and textures of the state are still loaded, and only
    // its scene is made again. Setting nextStateId back to the current id is needed for the frame
    // loop below to run at all. The state also becomes its own previous state, so isPreviousState
    // can recognise a restart.
    if (nextStateId == kRestart) {
        previousStateId = currentStateId;
        nextStateId = currentStateId;
    } else {
        LoadState();
    }
    InitState();
    LevelStartHook();
    // A quit or state change requested during loading or level start has already made the ids
    // differ. The loop then runs no frame and control goes straight to the clean-up.
    while (currentStateId == nextStateId)
        Update();

    Factory::DestroyNonPersistentObjects();
    Factory::ReleaseDestroyed();
    Engine::ForEachSystem([](System& system) { system.EndState(); });
    // On a restart kRestart stays in nextStateId for the following RunState to see, and the
    // systems get EndState but no LeaveState.
    if (nextStateId == kRestart)
        return;
    Engine::ForEachSystem([](System& system) { system.LeaveState(); });
    // Going from state 2 to state 5 leaves previous 2, current 5 and next 5, so the following run
    // starts with equal ids. After a quit the current id is kQuit, which names no state.
    previousStateId = currentStateId;
    currentStateId = nextStateId;
}

void Application::LoadState() {
    const GameState* state = FindState(currentStateId);
    if (!state)
        return;
    const Json::Value& load = state->configuration["Load"];
    GraphicsSystem* graphics = Engine::get<GraphicsSystem>();
    graphics->setRenderEvents(false);
    graphics->LoadCamerasAndSpriteLayers(dataFolder + load["Layers_Cameras_file"].asString());

    // Null on the first load, and also when no usable loading screen can be made; each step that
    // uses the screen below is skipped then.
    const std::shared_ptr<ScreenHandle> screen = firstLoad ? nullptr : TakeLoadingScreen();
    if (screen) {
        screen->screen->Show();
        // Frames run here until the screen has faded in, so the texture loading that follows
        // happens behind it.
        RunFadeLoop(screen);
    }

    // The setting may be a single file name or an array of them. Paths are joined to dataFolder
    // without a separator, so the strings themselves must supply it.
    const Json::Value& textures = load["Textures_file"];
    if (textures.isArray()) {
        for (const Json::Value& file : textures)
            graphics->LoadAllTextues(dataFolder + file.asString(), true);
    } else {
        graphics->LoadAllTextues(dataFolder + textures.asString(), true);
    }

    // Archetypes load before any layer, texture or animation exists, so the first load binds them
    // too: otherwise what the first state makes from them has none.
    Factory::ReloadArchetypeResources();
    if (screen) {
        screen->screen->FadeOutFadingObject();
        RunFadeLoop(screen);
        screen->screen->SetVisible(false);
        screen->screen->SetMouseVisible(true);
    }
    if (!firstLoad)
        WindowManager::ClipCursorToWindow(true);
    graphics->setRenderEvents(true);
    firstLoad = false;
}

std::shared_ptr<Application::ScreenHandle> Application::TakeLoadingScreen() {
    if (loadingScreen.expired()) {
        std::shared_ptr<Entity> screen = Factory::CreateArchetype("LoadingScreen", true);
        if (!screen)
            screen = Factory::CreateArchetype("LoadingScreen", true);
        // A null screen or a missing component gives an empty result here, which leaves the weak
        // pointer expired. Otherwise later loads find the same component and make no new object.
        loadingScreen = FindComponentOfClass(screen, "LoadingScreenComponent");
        // A persistent object that cannot show anything would pile up, one more at every load.
        if (screen && loadingScreen.expired())
            screen->Destroy();
    }
    if (const std::shared_ptr<Component> component = loadingScreen.lock()) {
        if (auto* operations = dynamic_cast<ILoadingScreen*>(component.get()))
            return std::make_shared<ScreenHandle>(ScreenHandle{component, operations});
    }
    GetLogStream()
        << "WARNING Application::LoadState: the \"LoadingScreen\" archetype gave no loading screen; "
           "loading without one."
        << std::endl;
    return nullptr;
}

bool Application::ScreenHandle::IsFadeFinished() const {
    return screen->IsFadeFinished();
}

bool Application::ScreenHandle::isActive() const {
    return component->isActive();
}

void Application::ScreenHandle::Update(const LogicUpdateEvent& event) {
    component->Update(event);
}

bool Application::FadeOverdue(double started) {
    if (Utils::GetTime() - started <= kFadeTimeLimit)
        return false;
    GetLogStream() << "WARNING Application::RunFadeLoop: the loading screen's fade did not finish in "
                   << kFadeTimeLimit << " seconds; going on without it." << std::endl;
    return true;
}

void Application::InitState() {
    // Reset even when no state is found, and on restarts too, so frame numbers count from the
    // start of each run of a state.
    FrameRateController::ResetFrameCounter();
    const GameState* state = FindState(currentStateId);
    if (!state)
        return;
    Factory::LoadScene(dataFolder + state->configuration["Init"]["Level_data_file"].asString());
}

void Application::Update() {
    FrameRateController::BeginFrame();
    // The time scale applies here but not in LoadingFrame: at 0.5, a frame that lasted 0.016
    // reaches the game as 0.008.
    LogicUpdateEvent event(static_cast<float>(FrameRateController::getLastFrameDuration()) * timeScale,
                           static_cast<int>(FrameRateController::getFrameCounter()));
    WindowManager::PumpMessages();
    PollInput();
    // Listeners get the event before the systems update, with this frame's messages and input
    // already taken in.
    kesh::EventDispatcher::getInstance().SendEvent(event);
    Engine::ForEachSystem([&event](System& system) {
        if (system.isActive())
            system.Update(event);
    });
    // Waits until every system has updated, so objects destroyed during the frame are not released
    // while the systems are still being gone through.
    Factory::ReleaseDestroyed();
    FrameRateController::EndFrame();
    // Flushes the log at frames 300, 600 and so on, about every five seconds at 60 frames per
    // second, instead of on each frame.
    if (static_cast<unsigned>(event.frame) % 300 == 0)
        FlushLog();
}

float Application::LoadingFrame() {
    // The event is handed directly to the loading screen and the graphics system and is not sent
    // through the dispatcher, so frame listeners and the other systems stand still while a state
    // loads.
    FrameRateController::BeginFrame();
    const LogicUpdateEvent event(static_cast<float>(FrameRateController::getLastFrameDuration()),
                                 static_cast<int>(FrameRateController::getFrameCounter()));
    WindowManager::PumpMessages();
    PollInput();
    if (const std::shared_ptr<Component> screen = loadingScreen.lock(); screen && screen->isActive())
        screen->Update(event);
    GraphicsSystem* graphics = Engine::get<GraphicsSystem>();
    if (graphics->isActive())
        graphics->Update(event);
    FrameRateController::EndFrame();
    return event.dt;
}

void Application::LoadingFrameCallback() {
    getInstance().LoadingFrame();
}

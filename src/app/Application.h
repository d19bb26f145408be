#pragma once
// The one application: reads the settings and the table of game states, brings the engine up in a
// fixed order, runs one game state after another and tears everything down again.
#include "app/GameState.h"
#include "foundation/Utils.h"
#include "foundation/events/ListenerHandler.h"
#include "foundation/events/LogicUpdateEvent.h"

#include <map>
#include <memory>
#include <string>

class Component;
class ILoadingScreen;
class KeyDownEvent;

class Application : public kesh::ListenerHandler {
public:
    static constexpr int kQuit = -1;
    static constexpr int kRestart = -2;
    static constexpr int kNoSuchState = -3;

    // Runs the whole start-up sequence; errors propagate as exceptions.
    explicit Application(const std::string& settingsPath);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Throws std::runtime_error when there is no application.
    static Application& getInstance();
    static bool Exists() { return instance != nullptr; }

    // The first state of that name in id order, or kNoSuchState.
    int getStateId(const std::string& name) const;
    // "STATE NOT FOUND" when the current id names no state.
    std::string getCurrentStateName() const;
    bool isCurrentState(const std::string& name) const;
    bool isPreviousState(const std::string& name) const;

    int getInitialStateId() const { return initialStateId; }
    int getCurrentStateId() const { return currentStateId; }
    int getPreviousStateId() const { return previousStateId; }
    int getNextStateId() const { return nextStateId; }
    float getTimeScale() const { return timeScale; }
    bool getDebugFlag() const { return debug; }
    void setDebugFlag(bool value) { debug = value; }
    const std::string& getDataFolder() const { return dataFolder; }
    const std::map<int, GameState>& getStates() const { return states; }

    // Requests: each sets the next state id, then announces it with an AppStateChangeEvent. The
    // running frame completes; the state loop notices the request after it.
    void setState(const std::string& name);
    void setLevel(unsigned number);
    void restart();
    void quit();

    // Runs the current state to its end: load, init, level start, frames, end of state.
    void RunState();
    // One frame of a running state.
    void Update();
    // One frame while a state loads: window, input, loading screen and render pass only.
    // Returns the dt its event carried.
    float LoadingFrame();
    // For the texture loader, after every resource.
    static void LoadingFrameCallback();

    // The developer keys, while the debug flag is set.
    void OnKeyDown(const KeyDownEvent& event);

    // Loading frames until the screen's fade has finished, until a quit is requested (a closed
    // window must not leave the game spinning in a fade) or, with a warning, for at most
    // kFadeTimeLimit seconds (a fade that never finishes must not hold the game for good).
    template <class Screen> void RunFadeLoop(const std::shared_ptr<Screen>& screen);
    static constexpr double kFadeTimeLimit = 10.0;

private:
    void LoadSettings(const std::string& settingsPath);
    void ReadSettings(const Json::Value& settings);
    const GameState* FindState(int id) const;
    void LoadState();
    // The loading screen's component held for one load, as the fade loop takes it.
    struct ScreenHandle {
        std::shared_ptr<Component> component;
        ILoadingScreen* screen;
        bool IsFadeFinished() const;
        bool isActive() const;
        void Update(const LogicUpdateEvent& event);
    };
    // Makes the loading screen object when there is none; warns and gives nothing when it cannot.
    std::shared_ptr<ScreenHandle> TakeLoadingScreen();
    // Whether a fade loop begun at that time has run too long; warns when it has.
    static bool FadeOverdue(double started);
    void InitState();

    static inline Application* instance = nullptr;

    int initialStateId = kNoSuchState;
    int currentStateId = kNoSuchState;
    int previousStateId = 0;
    int nextStateId = kNoSuchState;
    int nextId = 0;
    bool debug = false;
    std::map<int, GameState> states;
    std::string dataFolder;
    float timeScale = 1.0f;
    // Cleared at the end of the first "Load" section: until then there is no loading screen.
    bool firstLoad = true;
    // The loading screen's component; it keeps nothing alive.
    std::weak_ptr<Component> loadingScreen;
};

template <class Screen> void Application::RunFadeLoop(const std::shared_ptr<Screen>& screen) {
    float dt = 0.0f;
    const double started = Utils::GetTime();
    while (screen && !screen->IsFadeFinished() && nextStateId != kQuit && !FadeOverdue(started)) {
        const LogicUpdateEvent event(dt, 0);
        if (screen->isActive())
            screen->Update(event);
        dt = LoadingFrame();
    }
}

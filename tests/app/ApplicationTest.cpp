// The real application, headless, on the small data folders under fixtures/.
#include "app/Application.h"
#include "app/AppStateChangeEvent.h"
#include "app/EntryPoint.h"
#include "app/FrameRateController.h"
#include "app/Input.h"
#include "app/LevelStart.h"
#include "engine/Engine.h"
#include "foundation/Log.h"
#include "foundation/Utils.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RendererCulling.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionSystem.h"
#include "sound/SoundSystem.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"

#include "AppDriver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace {

// Counts matches that do not overlap, as each search resumes behind the last match. The part must
// not be empty: an empty one would match at the same position forever.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Records the end-of-state calls every system gets.
class ProbeSystem : public System {
public:
    void Update(const LogicUpdateEvent&) override {}
    // The state's name is read at the moment of the call, so the record also shows that the old
    // state is still the current one while systems are told of its end.
    void EndState() override { calls.push_back("end " + Application::getInstance().getCurrentStateName()); }
    void LeaveState() override {
        calls.push_back("leave " + Application::getInstance().getCurrentStateName());
    }

    // Static, so tests can read the calls without reaching the instance the engine created. It
    // outlives a test for the same reason, which is why SetUp clears it.
    static inline std::vector<std::string> calls;
};

class ApplicationTest : public testing::Test {
protected:
    void SetUp() override {
        ClearLog();
        ProbeSystem::calls.clear();
    }

    // Members are built before the test body runs, so the working folder is already set and the
    // director already listening when a test constructs its Application; both also outlive that
    // object.
    FixtureFolder folder{"game"};
    Director director;
};

// Looks only at what the constructor did with the settings; no state is run, so the next state is
// still the first one, id 0.
TEST_F(ApplicationTest, SettingsShapeTheStart) {
    Application application("data\\load\\Application.json");
    EXPECT_EQ(&Application::getInstance(), &application);
    EXPECT_EQ(application.getStateId("Level3"), 1);
    EXPECT_EQ(application.getStateId("Level99"), Application::kNoSuchState);
    EXPECT_EQ(application.getCurrentStateName(), "Level16");
    EXPECT_EQ(application.getNextStateId(), 0);
    EXPECT_EQ(application.getDataFolder(), "data\\");
    EXPECT_FLOAT_EQ(application.getTimeScale(), 1.0f);
    // Before the first change the state with id 0 counts as the previous one.
    EXPECT_TRUE(application.isPreviousState("Level16"));
    EXPECT_FALSE(application.isPreviousState("Level3"));
    // "master_volume": -0.5 is clamped; "enable_vsync": false switches V-sync and the limiter off.
    EXPECT_EQ(Engine::get<SoundSystem>()->getMasterVolume(), 0.0f);
    EXPECT_FALSE(Engine::get<GraphicsSystem>()->isVSyncEnabled());
    EXPECT_FALSE(FrameRateController::IsLimiterOn());
    EXPECT_NE(LogText().find("GraphicsSystem::EnableVSync: Disabling VSync.\n"), std::string::npos);
}

TEST_F(ApplicationTest, ChangesRestartsAndQuitsStates) {
    Application application("data\\load\\Application.json");
    Engine::RegisterSystem<ProbeSystem>();
    // Counts how often each state was started. Frame numbers begin at 0 again with every start,
    // which is how the callback tells the first run of "Level3" from the one after the restart.
    std::map<std::string, int> runs;
    bool previousAfterRestart = false;
    director.onFrame = [&](const std::string& state, const LogicUpdateEvent& event) {
        if (event.frame == 0)
            ++runs[state];
        if (state == "Level16" && event.frame == 2) {
            // The unknown name must only produce a warning: no change is announced for it, and the
            // valid request that follows still takes effect.
            application.setState("NoSuchLevel");
            application.setState("Level3");
        } else if (state == "Level3" && runs[state] == 1 && event.frame == 1) {
            application.restart();
        } else if (state == "Level3" && runs[state] == 2) {
            // Sampled inside the restarted run, because the answer depends on the state that is
            // current at that time. The quit waits for frame 1 so that this frame can finish
            // first.
            if (event.frame == 0)
                previousAfterRestart = application.isPreviousState("Level3");
            else
                application.quit();
        }
    };
    RunUntilQuit(application);
    // The director collects at the start of a frame, so what the last frame and the shutdown of
    // the state wrote is still in the buffer and has to be fetched here.
    director.CollectLog();
    const std::string& log = director.log;

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Level16", "Level3"}, {"Level3", "RESTART"}, {"Level3", "QUIT"}};
    EXPECT_EQ(director.changes, expected);
    EXPECT_NE(log.find("WARNINGApplication::setState: State \"NoSuchLevel\" was not found.\n"),
              std::string::npos);
    // A restart ends the state in every system but does not leave it.
    const std::vector<std::string> calls = {"end Level16", "leave Level16", "end Level3", "end Level3",
                                            "leave Level3"};
    // "Level3" ends twice, once for the restart and once for the quit, but is left only for the
    // quit.
    EXPECT_EQ(ProbeSystem::calls, calls);
    EXPECT_TRUE(previousAfterRestart);
    EXPECT_EQ(application.getCurrentStateId(), Application::kQuit);
    // The restart loads the scene again but not the textures.
    EXPECT_EQ(Count(log, "Factory::LoadScene: Loading scene \"data\\scenes\\level.json\""), 2u);
    EXPECT_EQ(Count(log, "GraphicsSystem: Loading Textures: \"data\\load\\level_textures.json\""), 1u);
}

TEST_F(ApplicationTest, TheLastRequestOfAFrameWins) {
    Application application("data\\load\\Application.json");
    // Remembers the last frame the first state ran. A value of 2 shows both that asking for the
    // running state in frame 1 did not end it and that the requests of frame 2 did.
    int lastMenuFrame = -1;
    director.onFrame = [&](const std::string& state, const LogicUpdateEvent& event) {
        if (state == "Level16") {
            lastMenuFrame = event.frame;
            if (event.frame == 1) {
                application.setState("Level16"); // announced, but the running state goes on
            } else if (event.frame == 2) {
                application.quit();
                // Replaces the quit made just before it. Both requests are announced, but if the
                // quit had won, "Level3" would not run and its own quit would be missing from the
                // expected changes.
                application.setState("Level3");
            }
        } else {
            application.quit();
        }
    };
    RunUntilQuit(application);
    EXPECT_EQ(lastMenuFrame, 2);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Level16", "Level16"}, {"Level16", "QUIT"}, {"Level16", "Level3"}, {"Level3", "QUIT"}};
    EXPECT_EQ(director.changes, expected);
}

TEST_F(ApplicationTest, OnlyLoadsAfterTheFirstTryTheLoadingScreen) {
    Application application("data\\load\\Application.json");
    std::string firstLoad;
    director.onFrame = [&](const std::string& state, const LogicUpdateEvent& event) {
        if (state == "Level16" && event.frame == 0) {
            // The log was collected just before this callback, so at frame 0 the copy holds
            // everything written while the first state was loading.
            firstLoad = director.log;
            application.setState("Level15");
        } else if (state == "Level15") {
            application.quit();
        }
    };
    RunUntilQuit(application);
    director.CollectLog();

    EXPECT_EQ(firstLoad.find("LoadingScreen"), std::string::npos) << firstLoad;
    // The director only ever appends to its log, so the length of the first copy marks exactly
    // where the later output begins.
    const std::string secondLoad = director.log.substr(firstLoad.size());
    // Asked for twice; without it the load goes on with one warning and no loading screen.
    EXPECT_EQ(Count(secondLoad,
                    "WARNING Factory::CreateArchetype: Unable to create the archetype\"LoadingScreen\""),
              2u);
    EXPECT_EQ(Count(secondLoad,
                    "WARNING Application::LoadState: the \"LoadingScreen\" archetype gave no loading "
                    "screen; loading without one.\n"),
              1u);
    EXPECT_NE(secondLoad.find("Factory::LoadScene: Loading scene \"data\\scenes\\menu.json\""),
              std::string::npos);
}

TEST_F(ApplicationTest, LevelStatesGetCollisionAndTheirStandingObjects) {
    Application application("data\\load\\Application.json");
    // Each state is paired with whether it should be set up as a level. Going from a level to a
    // state that is none and on to a level again shows that collision, culling and the standing
    // objects are removed as well as created.
    const std::vector<std::pair<std::string, bool>> visits = {
        {"Level14", true}, {"Level15", false}, {"Level3", true}};
    std::size_t visit = 0;
    std::vector<std::string> checked;
    director.onFrame = [&](const std::string& state, const LogicUpdateEvent& event) {
        if (event.frame != 0)
            return;
        if (state != "Level16") {
            SCOPED_TRACE(state);
            checked.push_back(state);
            // The index already points to the next visit, because it was advanced when this state
            // was requested; the current one is therefore one behind. The starting state "Level16"
            // was not requested from the list and is skipped above.
            const bool level = visits[visit - 1].second;
            EXPECT_EQ(Engine::get<CollisionSystem>()->isActive(), level);
            EXPECT_EQ(Renderer::isCullingEnabled(), level);
            for (const char* name :
                 {"LevelInitializer", "ControlTower", "DandelionSystem", "ScreenInsectSystem", "Menu_pause"})
                EXPECT_EQ(Factory::FindObject(name) != nullptr, level) << name;
            const std::shared_ptr<Entity> text = Factory::FindObject("SpriteText");
            // A failed ASSERT leaves only this callback, not the test. No further state is
            // requested then, and the director's frame limit ends the run.
            ASSERT_EQ(text != nullptr, level);
            if (text) {
                EXPECT_EQ(FpsTextReference().lock(), text);
                const Transform& transform = text->GetComponent<TransformComponent>()->transform.get();
                EXPECT_FLOAT_EQ(transform.translation.x, -627.2f);
                EXPECT_FLOAT_EQ(transform.translation.y, 338.4f);
                EXPECT_FLOAT_EQ(transform.scale.x, 0.3f);
                EXPECT_FLOAT_EQ(transform.scale.y, 0.3f);
            }
        }
        if (visit < visits.size())
            application.setState(visits[visit++].first);
        else
            application.quit();
    };
    RunUntilQuit(application);
    // Proves that the checks in the callback really ran, and in this order; a state that was never
    // reached would otherwise pass unnoticed.
    EXPECT_EQ(checked, (std::vector<std::string>{"Level14", "Level15", "Level3"}));
}

TEST_F(ApplicationTest, FramesCarryTheClampedDurationAndFlushTheLogEvery300) {
    FakeClock clock;
    Application application("data\\load\\Application.json");
    // Collecting would empty the log buffer on every frame, and the test needs to see when the
    // application itself flushes it.
    director.collectLog = false;
    std::map<int, float> dts;
    std::map<int, bool> markerBuffered;
    director.onFrame = [&](const std::string&, const LogicUpdateEvent& event) {
        dts[event.frame] = event.dt;
        // Recorded before this frame writes its own marker, so a marker written in frame 0 could
        // show up in frame 1 at the earliest.
        markerBuffered[event.frame] = LogText().find("marker\n") != std::string::npos;
        if (event.frame == 0)
            clock.AdvanceMilliseconds(50.0); // slower than 1/30 s
        if (event.frame == 1)
            clock.AdvanceMilliseconds(20.0);
        if (event.frame == 0 || event.frame == 1)
            GetLogStream() << "marker" << std::endl;
        if (event.frame == 302)
            application.quit();
    };
    RunUntilQuit(application);

    // Frame 0 took 50 ms, above the limit of 1/30 s (about 33.3 ms), so frame 1 is told the limit.
    // Frame 1 took 20 ms, which is below it and reaches frame 2 unchanged.
    EXPECT_FLOAT_EQ(dts[1], static_cast<float>(1.0 / 30.0));
    EXPECT_FLOAT_EQ(dts[2], 0.02f);
    // Written in frame 0: flushed at its end. Written in frame 1: kept until the end of frame 300.
    EXPECT_FALSE(markerBuffered[1]);
    EXPECT_TRUE(markerBuffered[2]);
    EXPECT_TRUE(markerBuffered[300]);
    EXPECT_FALSE(markerBuffered[301]);
}

TEST_F(ApplicationTest, DebugKeysNeedTheFlagTheKeyboardAndControl) {
    Application application("data\\load\\Application.json");
    struct Case {
        bool debug;
        bool control;
        unsigned char device;
        unsigned char key;
        int expectedNext;
    };
    // The next state is set back to this one before each case, so a key that is ignored leaves
    // this id in place.
    const int menu = application.getStateId("Level16");
    const Case cases[] = {
        {true, true, kDeviceKeyboard, '3', application.getStateId("Level3")},
        {true, true, kDeviceKeyboard, 'R', Application::kRestart},
        {true, true, kDeviceKeyboard, '0', menu},
        {true, true, kDeviceController, '3', menu},
        {true, false, kDeviceKeyboard, '3', menu},
        {false, true, kDeviceKeyboard, '3', menu},
        {true, false, kDeviceKeyboard, 115, Application::kQuit}, // "close_game_instantly", F4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << int(c.key) << " device " << int(c.device) << " debug "
                                        << c.debug << " control " << c.control);
        application.setState("Level16");
        application.setDebugFlag(c.debug);
        // Key 17 is Control. The cases without it send a key-up, since an earlier case may have
        // left the key held down.
        HandleInputMessage(c.control ? platform::MessageKind::KeyDown : platform::MessageKind::KeyUp, 17);
        // The message has to be polled before the key event is handed over, so that the input
        // state already knows about Control when the application asks for it.
        PollInput();
        application.OnKeyDown(KeyDownEvent(c.key, c.device));
        EXPECT_EQ(application.getNextStateId(), c.expectedNext);
    }
}

TEST_F(ApplicationTest, MissingComponentsOfTheFpsTextAndThePlayerAreWarnedAboutOnce) {
    // The run moves on to "Level3" at once; the frame numbers in the switch below are those of
    // that state.
    Application application("data\\load\\Application.json");
    constexpr std::uint64_t kControl = 17;
    constexpr std::uint64_t kG = 'G';
    director.onFrame = [&](const std::string& state, const LogicUpdateEvent& event) {
        if (state == "Level16") {
            application.setState("Level3");
            return;
        }
        switch (event.frame) {
        case 0:
            HandleInputMessage(platform::MessageKind::KeyDown, kControl);
            break;
        // Falls through to press G as well. With the release in frame 3 and the press in frame 4
        // the key goes down twice, so a single warning at the end shows that the repeat is
        // suppressed.
        case 1: // "GoTo" goes down at the next poll, twice (the director speaks before the debug keys)
            FpsTextVisible() = true; // refreshed, and so looked up, every frame from now on
            [[fallthrough]];
        case 4:
            HandleInputMessage(platform::MessageKind::KeyDown, kG);
            break;
        case 3:
            HandleInputMessage(platform::MessageKind::KeyUp, kG);
            break;
        case 7:
            application.quit();
            break;
        }
    };
    RunUntilQuit(application);
    // The flag lives outside the application, so it is put back for the tests that follow.
    FpsTextVisible() = false;
    director.CollectLog();
    const std::string& log = director.log;
    EXPECT_EQ(Count(log, "WARNING LevelStartHook: the \"SpriteText\" object has no SpriteTextComponent.\n"),
              1u);
    EXPECT_EQ(Count(log, "WARNING DebugKeysHandler: the FPS text has no SpriteTextComponent.\n"), 1u);
    EXPECT_EQ(Count(log, "WARNING DebugKeysHandler: \"red_davide\" has no PlayerControlComponent.\n"), 1u);
}

// A loading screen whose fade never ends (short of a test's patience); it quits the game at its
// update number quitAt.
struct EndlessFade {
    // RunFadeLoop accepts this plain struct, so only these member functions matter and no base
    // class is needed. The bound of 5000 lets the loop end even if neither the quit nor the time
    // limit stops it.
    bool IsFadeFinished() const { return updates >= 5000; }
    bool isActive() const { return true; }
    void Update(const LogicUpdateEvent&) {
        if (++updates == quitAt)
            Application::getInstance().quit();
    }
    int updates = 0;
    int quitAt = 3;
};

TEST_F(ApplicationTest, FadeLoopEndsWhenTheGameQuits) {
    Application application("data\\load\\Application.json");
    auto screen = std::make_shared<EndlessFade>();
    application.RunFadeLoop(screen);
    // The quit comes during update 3, so exactly 3 shows that the loop does not update the screen
    // once more after it.
    EXPECT_EQ(screen->updates, 3);
}

TEST_F(ApplicationTest, AFadeThatNeverFinishesIsLeftAfterTenSeconds) {
    Application application("data\\load\\Application.json");
    FakeClock clock;
    // Every reading of the clock is 10 ms later, so each loading frame takes some time.
    clock.AdvanceOnEveryReading(10000);
    auto screen = std::make_shared<EndlessFade>();
    // The counter is already 1 at its first comparison, so -1 is never met and only the time limit
    // can end the fade.
    screen->quitAt = -1;
    director.CollectLog();
    application.RunFadeLoop(screen);
    director.CollectLog();
    EXPECT_EQ(Count(director.log,
                    "WARNING Application::RunFadeLoop: the loading screen's fade did not finish "
                    "in 10 seconds; going on without it.\n"),
              1u)
        << director.log;
    EXPECT_GT(screen->updates, 0);
    // Ten seconds are used up after about 1000 readings of 10 ms each, so the loop has to stop
    // well before the fade would call itself finished at 5000 updates.
    EXPECT_LT(screen->updates, 5000);
    // Giving up on the fade must not be taken for a request to quit.
    EXPECT_NE(application.getNextStateId(), Application::kQuit);
}

TEST(LevelNumberTest, ReadsTheNumberAfterTheFirstFiveCharacters) {
    // The first five characters are skipped whatever they are: "Stage7b" leaves "7b" and gives 7,
    // "LevelX" leaves no digits and gives 0, and "Lv2" is too short to leave anything.
    const std::pair<const char*, int> cases[] = {{"Level3", 3},
                                                 {"Level16", 16},
                                                 {"Level14", 14},
                                                 {"Level15", 15},
                                                 {"LevelX", 0},
                                                 {"Level", 0},
                                                 {"Lv2", 0},
                                                 {"", 0},
                                                 {"Stage7b", 7},
                                                 {"Level-2", -2},
                                                 // Beyond int the number saturates rather than overflow.
                                                 {"Level99999999999", std::numeric_limits<int>::max()},
                                                 {"Level-99999999999", std::numeric_limits<int>::min()}};
    for (const auto& [name, number] : cases)
        EXPECT_EQ(LevelNumber(name), number) << name;
    EXPECT_TRUE(IsLevelState("Level14"));
    EXPECT_FALSE(IsLevelState("Level15"));
    // "Intro" has exactly five characters and so no number, yet it counts as a level: a missing
    // number does not rule a state out.
    EXPECT_TRUE(IsLevelState("Intro"));
}

class EntryPointTest : public testing::Test {
protected:
    void SetUp() override { ClearLog(); }
};

TEST_F(EntryPointTest, BrokenSettingsEndTheProgramWithTheirMessageLogged) {
    FixtureFolder folder("broken");
    EXPECT_NE(RunGame("data\\load\\Application.json"), 0);
    // A constructor that failed must not leave an instance registered, or the next test would
    // start with one.
    EXPECT_FALSE(Application::Exists());
    EXPECT_NE(
        ReadEngineLog().find(
            "ERROR Parser::ParseFile: Unable to parse the file \"data\\load\\Application.json\" correctly\n"),
        std::string::npos)
        << ReadEngineLog();
}

TEST_F(EntryPointTest, SettingsOfTheWrongKindAreLoggedWithTheirFile) {
    // An absolute path, so this test needs no fixture folder. HOME has to be set, because a
    // std::string cannot be built from a null pointer.
    const std::string path = std::string(std::getenv("HOME")) + "/Application.json";
    // The first settings give an object where an array is expected, the second an array where a
    // string is expected. Both are valid JSON, so they pass the parser and fail only when the
    // values are read.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"GameStates": {"intro": {"name": "Level15"}}})", "Value of \"GameStates\" is not an array.\n"},
        {R"({"GameStates": [{"name": ["Level15"]}]})", "Type is not convertible to string\n"},
    };
    for (const auto& [settings, message] : cases) {
        // The temporary stream is destroyed at the end of this statement, which writes and closes
        // the file before RunGame opens it.
        std::ofstream(path) << settings;
        EXPECT_NE(RunGame(path), 0) << settings;
        EXPECT_FALSE(Application::Exists());
        const std::string log = ReadEngineLog();
        EXPECT_NE(log.find(std::string(message) + "    while reading \"" + path + "\"\n"), std::string::npos)
            << log;
    }
}

TEST_F(EntryPointTest, QuitEndsTheRunWithTheShutdownLines) {
    FixtureFolder folder("game");
    Director director;
    // Collecting clears the buffer, and those lines would then be missing from the "Engine.log"
    // that is read below.
    director.collectLog = false;
    director.onFrame = [](const std::string&, const LogicUpdateEvent& event) {
        if (event.frame == 1)
            Application::getInstance().quit();
    };
    EXPECT_EQ(RunGame("data\\load\\Application.json"), 0);
    const std::string log = ReadEngineLog();
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the log begins with that text.
    EXPECT_EQ(log.rfind("WindowManager: ", 0), 0u) << log;
    EXPECT_NE(log.find("Number of gl functions that failed to load: 0\nGL Vendor: "), std::string::npos)
        << log;
    const std::size_t goodbye = log.find("~Application: Called.\n");
    ASSERT_NE(goodbye, std::string::npos) << log;
    // The search starts at the application's farewell line, so it checks the order too: the
    // resource manager shuts down after the application's destructor has spoken.
    EXPECT_NE(log.find("ResourceManager::Shutdown\n", goodbye), std::string::npos) << log;
    EXPECT_EQ(director.changes, (std::vector<std::pair<std::string, std::string>>{{"Level16", "QUIT"}}));
}

} // namespace

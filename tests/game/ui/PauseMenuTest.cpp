// The pause menu in the running game, on the pause fixture (tests/game/fixtures/pause: the hero on
// a floor, the exit, a checkpoint, a train on its path, a torch that stands still while paused):
// keys, pad, mouse and injected focus changes, frame by frame at 1/60 s.
#include "app/Application.h"
#include "app/Input.h"
#include "app/WindowManager.h"
#include "game/level/TrainComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "game/ui/ButtonComponent.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "game/ui/MenuComponent.h"
#include "game/ui/MouseComponent.h"
#include "game/ui/PauseGameComponent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/FadingComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/ObjectHierarchyComponent.h"
#include "sound/SoundSystem.h"
#include "support/VirtualPad.h"

#include "game/CheckpointFile.h"
#include "game/InGameSupport.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace ingame;

constexpr const char* kSettings = "tests\\game\\fixtures\\pause\\Application.json";
constexpr std::uint64_t kEsc = 27;
constexpr std::uint64_t kEnter = 13;
constexpr std::uint64_t kDown = 40;
constexpr std::uint64_t kUp = 38;
constexpr std::uint64_t kKeyD = 68;
// Where the scene puts the checkpoint.
constexpr float kCheckpointX = 100.0f;

class Focused {
public:
    Focused() { platform::SetKeyboardFocusForTesting(1); }
    ~Focused() { platform::SetKeyboardFocusForTesting(-1); }
};

struct PauseEvents : kesh::ListenerHandler {
    PauseEvents() {
        Subscribe<PauseEvents, const PauseStartedEvent>(this, &PauseEvents::OnStarted);
        Subscribe<PauseEvents, const PauseEndedEvent>(this, &PauseEvents::OnEnded);
    }
    void OnStarted(const PauseStartedEvent&) { ++started; }
    void OnEnded(const PauseEndedEvent&) { ++ended; }
    int started = 0;
    int ended = 0;
};

std::shared_ptr<Entity> MenuObject() {
    return Factory::FindObject("Menu_pause");
}

std::shared_ptr<PauseGameComponent> Pause() {
    const auto menu = MenuObject();
    return menu ? menu->GetComponent<PauseGameComponent>() : nullptr;
}

std::shared_ptr<MenuComponent> Menu() {
    const auto menu = MenuObject();
    return menu ? menu->GetComponent<MenuComponent>() : nullptr;
}

std::string Highlighted() {
    const auto button = Menu()->highlighted.lock();
    return button ? button->name : "";
}

bool SystemsOn() {
    return Engine::find<StateMachineSystem>()->isActive() && Engine::find<PhysicsSystem>()->isActive() &&
           Engine::find<CollisionSystem>()->isActive();
}

bool SystemsOff() {
    return !Engine::find<StateMachineSystem>()->isActive() && !Engine::find<PhysicsSystem>()->isActive() &&
           !Engine::find<CollisionSystem>()->isActive();
}

// Every renderable below the menu object shown (1), hidden (0) or some of each (-1).
int TreeShown(const std::shared_ptr<Entity>& root) {
    int shown = 0, hidden = 0;
    root->GetComponent<ObjectHierarchyComponent>()->ForEachChild(
        [&](const std::shared_ptr<Entity>& child) {
            if (const auto renderable = child->GetComponent<RenderableComponent>())
                ++(renderable->visible.get() ? shown : hidden);
        },
        true);
    return hidden == 0 ? 1 : shown == 0 ? 0 : -1;
}

// What the script sees at the start of each frame: the state the previous frame left.
struct PauseFrame {
    std::string state;
    bool paused = false;
    Vector2 menuAt;
    bool systemsOn = false;
    bool systemsOff = false;
    bool menuInput = false;
    int tree = -1;
    std::string player;
    float trainX = 0.0f;
    Vector2 windowAt;
    Vector2 windowScale;
    std::string menu;
    bool torchPlays = false;
    bool confined = false;
    int started = 0;
    int ended = 0;
};

// Runs the fixture's level, recording every frame; `script` pushes input by frame number.
class PauseRun {
public:
    PauseRun() { driver.settings = kSettings; }

    void Run(const std::function<void(int)>& script, const std::string& first = "Level1") {
        driver.script = [this, script](int frame) {
            if (MenuObject() && Pause())
                Record(frame);
            // A key that restarted the level is still down in the new run: let go.
            if (frame == 1)
                for (const std::uint64_t key : {kEsc, kEnter, kDown, kUp})
                    PlayerDriver::Release(key);
            // On its feet, in control, wherever the scene's start would have it walk in.
            if (frame == 5 && driver.restarts == 0 && PlayerDriver::Player())
                PlayerDriver::Place({-250.0f, PlayerDriver::kFloorY});
            script(frame);
        };
        driver.Run(first);
    }

    // Frames of the run after `restarts` restarts (or changes of state).
    const PauseFrame& At(int frame, int restarts = 0) const { return frames.at(Key(frame, restarts)); }
    // The first recorded frame at or after `from` that satisfies the test; -1 when none.
    int First(int from, const std::function<bool(const PauseFrame&)>& test) const {
        for (const auto& [frame, record] : frames)
            if (frame >= from && frame < Key(0, 1) && test(record))
                return frame;
        return -1;
    }
    static int Key(int frame, int restarts) { return restarts * 100000 + frame; }

    PlayerDriver driver;
    PauseEvents events;
    std::map<int, PauseFrame> frames;

private:
    void Record(int frame) {
        PauseFrame record;
        const auto pause = Pause();
        record.state = pause->getCurrentState() ? pause->getCurrentState()->getName() : "";
        record.paused = pause->paused;
        record.menuAt = MenuObject()->GetComponent<TransformComponent>()->transform.get().translation;
        record.systemsOn = SystemsOn();
        record.systemsOff = SystemsOff();
        record.menuInput = Menu()->input_enabled && Menu()->isActive();
        record.tree = TreeShown(MenuObject());
        if (const auto control = PlayerDriver::Control())
            record.player = control->getCurrentState() ? control->getCurrentState()->getName() : "";
        if (const auto train = Factory::FindObject("Train"))
            record.trainX = WorldOf(train).x;
        if (const auto torch = Factory::FindObject("anim_prop"))
            record.torchPlays = torch->GetComponent<AnimationComponent>()->play;
        record.confined = WindowManager::GetCursorConfinement();
        record.menu = Menu()->current_menu;
        if (const auto window = Menu()->confirmation_menu.lock()) {
            record.windowAt = WorldOf(window);
            record.windowScale = window->GetComponent<TransformComponent>()->transform.get().scale;
        }
        record.started = events.started;
        record.ended = events.ended;
        frames[Key(frame, driver.restarts)] = record;
    }
};

// A key pressed in one frame and let go two frames later: the game sees it go down at the next
// frame's poll.
void Tap(int frame, int at, std::uint64_t key) {
    if (frame == at)
        PlayerDriver::Press(key);
    if (frame == at + 2)
        PlayerDriver::Release(key);
}

// Taps of keys in a run, by frame.
void Keys(int frame, std::initializer_list<std::pair<int, std::uint64_t>> taps) {
    for (const auto& [at, key] : taps)
        Tap(frame, at, key);
}

void MouseButton(bool down) {
    HandleInputMessage(down ? platform::MessageKind::LeftButtonDown : platform::MessageKind::LeftButtonUp, 0);
}

float HeroX() {
    return WorldOf(PlayerDriver::Player()).x;
}

int Difference(const Rgba& a, const Rgba& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

constexpr float kSlideFrames = 0.7f * 60.0f;

TEST(PauseMenuTest, EscFreezesTheWorldSlidesTheMenuInAndResumeSlidesItOut) {
    Focused focus;
    PauseRun run;
    constexpr int kWalk = 15, kEscAt = 20, kDownDuringSlide = 30, kResumeAt = 80;
    std::string highlightDuringSlide, highlightAfterSlide;
    bool cursorShownAfterMove = false;
    run.Run([&](int frame) {
        // Held down the whole pause: the hero stands still and walks on after it.
        if (frame == kWalk)
            PlayerDriver::Press(kKeyD);
        Tap(frame, kEscAt, kEsc);
        Tap(frame, kDownDuringSlide, kDown);
        if (frame == 45)
            PlayerDriver::PointAt({300.0f, 200.0f});
        if (frame == 47)
            cursorShownAfterMove = Factory::FindObject("Mouse")->GetComponent<MouseComponent>()->visible;
        if (frame == kDownDuringSlide + 3)
            highlightDuringSlide = Highlighted();
        Tap(frame, 70, kDown);
        Tap(frame, 74, kUp);
        if (frame == 78)
            highlightAfterSlide = Highlighted();
        Tap(frame, kResumeAt, kEnter);
        if (frame == 125) {
            PlayerDriver::Release(kKeyD);
            PlayerDriver::Quit();
        }
    });
    // The press is read at the next frame's poll and taken by that frame's machines.
    const int paused = kEscAt + 2;
    EXPECT_EQ(run.At(paused - 1).state, "Idle");
    EXPECT_TRUE(run.At(paused - 1).systemsOn);
    EXPECT_EQ(run.At(paused - 1).player, "Move");
    const PauseFrame& first = run.At(paused);
    EXPECT_EQ(first.state, "Pause");
    EXPECT_TRUE(first.paused);
    EXPECT_TRUE(first.systemsOff);
    EXPECT_EQ(first.started, 1);
    EXPECT_EQ(first.tree, 1) << "every descendant shown";
    EXPECT_FALSE(first.confined);
    EXPECT_EQ(first.player, "Idle");
    EXPECT_TRUE(cursorShownAfterMove);
    // An ease-in from (0, -1000) to (0, 0) in 0.7 s; keys answer only once it has arrived.
    const int arrived = run.First(paused, [](const PauseFrame& f) { return f.menuAt.y == 0.0f; });
    EXPECT_NEAR(arrived - paused, kSlideFrames, 2.0f);
    const int half = paused + static_cast<int>(kSlideFrames / 2);
    EXPECT_LT(run.At(half).menuAt.y, -600.0f) << "easing in: slow at first";
    for (int f = paused + 1; f <= arrived; ++f) {
        EXPECT_EQ(run.At(f).menuAt.x, 0.0f);
        EXPECT_GE(run.At(f).menuAt.y, run.At(f - 1).menuAt.y);
        EXPECT_EQ(run.At(f).menuInput, f >= arrived) << f;
    }
    EXPECT_EQ(highlightDuringSlide, "resume") << "keyboard: the first button, and keys ignored while sliding";
    EXPECT_EQ(highlightAfterSlide, "resume") << "down, then up";
    // Paused: the train runs on, the torch and the hero stand still.
    EXPECT_NE(run.At(paused + 10).trainX, run.At(paused + 20).trainX);
    EXPECT_FALSE(run.At(paused + 10).torchPlays);
    EXPECT_TRUE(run.At(paused - 1).torchPlays);
    for (int f = paused; f <= kResumeAt + 1; ++f)
        EXPECT_EQ(run.At(f).player, "Idle") << f;

    // "resume": the machines at once, the rest as "Running" is entered in the same frame.
    const int resumed = kResumeAt + 2;
    const PauseFrame& back = run.At(resumed);
    EXPECT_EQ(back.state, "Running");
    EXPECT_FALSE(back.paused);
    EXPECT_TRUE(back.systemsOn);
    EXPECT_EQ(back.ended, 1);
    EXPECT_EQ(back.started, 1);
    EXPECT_FALSE(back.menuInput);
    EXPECT_TRUE(back.confined);
    EXPECT_TRUE(back.torchPlays);
    const int hidden = run.First(resumed, [](const PauseFrame& f) { return f.menuAt.y == -1000.0f; });
    EXPECT_NEAR(hidden - resumed, 0.35f * 60.0f, 2.0f);
    const int idle = run.First(resumed, [](const PauseFrame& f) { return f.state == "Idle"; });
    EXPECT_LE(idle - hidden, 2);
    EXPECT_EQ(run.At(idle).tree, 0) << "the tree hidden after the slide-out";
    EXPECT_EQ(run.At(idle).ended, 1);
    EXPECT_EQ(run.At(idle + 5).player, "Move") << "the held key walks again";
}

// Pressing "Pause" again while the menu slides in resumes at once; the way back takes the share
// of 0.35 s the menu has travelled.
TEST(PauseMenuTest, EscDuringTheSlideInResumesAtOnceAndTheWayBackTakesItsShare) {
    Focused focus;
    PauseRun run;
    constexpr int kEscAt = 20, kAgainAt = 46;
    bool playsAfterLoneEnd = false;
    run.Run([&](int frame) {
        // An end of pause without its start sets a stopped torch playing.
        const auto torch = Factory::FindObject("anim_prop")->GetComponent<AnimationComponent>();
        if (frame == 8) {
            torch->play = false;
            PauseEndedEvent lone;
            kesh::EventDispatcher::getInstance().SendEvent(lone);
            playsAfterLoneEnd = torch->play;
        }
        Tap(frame, kEscAt, kEsc);
        Tap(frame, kAgainAt, kEsc);
        if (frame == 80)
            PlayerDriver::Quit();
    });
    const int resumed = kAgainAt + 2;
    const PauseFrame& back = run.At(resumed);
    EXPECT_EQ(back.state, "Running");
    EXPECT_TRUE(back.systemsOn);
    EXPECT_EQ(back.ended, 2) << "the lone one and the resume";
    const float rest = run.At(resumed).menuAt.y + 1000.0f;
    ASSERT_GT(rest, 0.0f);
    ASSERT_LT(rest, 1000.0f);
    const int hidden = run.First(resumed, [](const PauseFrame& f) { return f.menuAt.y == -1000.0f; });
    EXPECT_NEAR(hidden - resumed, 0.35f * 60.0f * rest / 1000.0f, 2.0f);
    EXPECT_EQ(run.First(resumed, [](const PauseFrame& f) { return f.state == "Idle"; }) - hidden, 1);
    EXPECT_TRUE(playsAfterLoneEnd);
}

// Three pauses in a run, each ended another way once the menu has arrived: Esc, the back key and
// the pad's B. Each slides out in 0.35 s.
TEST(PauseMenuTest, EscTheBackKeyAndThePadsBEachResume) {
    Focused focus;
    VirtualPad pad;
    ASSERT_TRUE(pad.Plug()) << SDL_GetError();
    constexpr std::uint64_t kBackspace = 8;
    const int pauses[] = {20, 100, 180};
    PauseRun run;
    run.Run([&](int frame) {
        for (const int at : pauses)
            Tap(frame, at, kEsc);
        Tap(frame, 70, kEsc);
        Tap(frame, 150, kBackspace);
        if (frame == 230)
            pad.SetButton(SDL_CONTROLLER_BUTTON_B, true);
        if (frame == 232)
            pad.SetButton(SDL_CONTROLLER_BUTTON_B, false);
        if (frame == 260)
            PlayerDriver::Quit();
    });
    int count = 0;
    for (const auto& [how, resumedAt] :
         {std::pair{"Esc", 72}, std::pair{"back key", 152}, std::pair{"B", 232}}) {
        SCOPED_TRACE(how);
        ++count;
        EXPECT_EQ(run.At(resumedAt - 1).state, "Pause");
        EXPECT_EQ(run.At(resumedAt - 1).menuAt, Vector2(0.0f, 0.0f));
        const int resumed =
            run.First(resumedAt - 1, [](const PauseFrame& f) { return f.state == "Running"; });
        EXPECT_LE(resumed - resumedAt, 1);
        EXPECT_TRUE(run.At(resumed).systemsOn);
        EXPECT_EQ(run.At(resumed).ended, count);
        const int hidden = run.First(resumed, [](const PauseFrame& f) { return f.menuAt.y == -1000.0f; });
        EXPECT_NEAR(hidden - resumed, 0.35f * 60.0f, 2.0f);
    }
    EXPECT_EQ(run.events.started, 3);
}

TEST(PauseMenuTest, FocusLossPausesOnceAndALossDuringTheSlideOutPausesAgainFromBelow) {
    Focused focus;
    PauseRun run;
    constexpr int kLost = 20, kRegained = 30, kLostAgain = 40, kBack = 45, kEscAt = 80, kLostInSlide = 90;
    run.Run([&](int frame) {
        if (frame == kLost || frame == kLostAgain || frame == kLostInSlide)
            platform::SetKeyboardFocusForTesting(0);
        if (frame == kRegained || frame == kBack || frame == kLostInSlide + 4)
            platform::SetKeyboardFocusForTesting(1);
        Tap(frame, kEscAt, kEsc);
        if (frame == 130)
            PlayerDriver::Quit();
    });
    // A loss reaches the game at the next frame's pump, as a press would.
    const int paused = run.First(kLost, [](const PauseFrame& f) { return f.state == "Pause"; });
    EXPECT_LE(paused - kLost, 2);
    EXPECT_TRUE(run.At(paused).systemsOff);
    for (int f = paused; f < kEscAt + 2; ++f) {
        EXPECT_EQ(run.At(f).state, "Pause") << f << ": neither a regain nor a second loss changes it";
        EXPECT_EQ(run.At(f).started, 1) << f;
    }
    EXPECT_EQ(run.At(kEscAt + 2).state, "Running");
    const int again = run.First(kLostInSlide, [](const PauseFrame& f) { return f.state == "Pause"; });
    ASSERT_GT(again, 0);
    EXPECT_EQ(run.At(again).started, 2);
    EXPECT_EQ(run.At(again).ended, 1);
    // The slide's next step puts it back near its start.
    EXPECT_GT(run.At(again).menuAt.y, -900.0f) << "half way out when the focus went";
    EXPECT_LT(run.At(again + 1).menuAt.y, -990.0f);
    EXPECT_GT(run.At(again + 10).menuAt.y, run.At(again + 1).menuAt.y) << "sliding in again";
}

TEST(PauseMenuTest, NoPauseWhileTheHeroHasNoControlOrWalksOut) {
    struct Case {
        const char* what;
        std::function<void(PlayerControlComponent&)> set;
    };
    for (const Case& c : {Case{"input off", [](PlayerControlComponent& p) { p.hasControl = false; }},
                          Case{"walking out", [](PlayerControlComponent& p) { p.levelExit = true; }}}) {
        SCOPED_TRACE(c.what);
        Focused focus;
        PauseRun run;
        run.Run([&](int frame) {
            if (frame == 18)
                c.set(*PlayerDriver::Control());
            Tap(frame, 20, kEsc);
            if (frame == 30)
                PlayerDriver::Quit();
        });
        for (int f = 20; f <= 30; ++f) {
            EXPECT_EQ(run.At(f).state, "Idle") << f;
            EXPECT_FALSE(run.At(f).paused) << f;
            EXPECT_TRUE(run.At(f).systemsOn) << f;
            EXPECT_EQ(run.At(f).started, 0) << f;
            EXPECT_EQ(run.At(f).menuAt, Vector2(0.0f, -1000.0f)) << f;
        }
    }
}

// Also what the player sees: the menu over the dimmed level, then the level alone.
TEST(PauseMenuTest, WithThePadStartPausesAndAOnResumeDoesNotMakeTheHeroJump) {
    Focused focus;
    VirtualPad pad;
    ASSERT_TRUE(pad.Plug()) << SDL_GetError();
    PauseRun run;
    std::string highlighted;
    float highest = -1.0e9f;
    // The title's plate and the HUD's mana bar (drawn below the menu), before, during and after.
    // The bar's fill sparkles: its brightness is the mean over a stretch of it.
    std::map<int, std::pair<Rgba, float>> pixels;
    run.driver.drawn = [&](int frame) {
        if (frame != 18 && frame != 70 && frame != 108)
            return;
        float bar = 0.0f;
        for (float x = -600.0f; x <= -440.0f; x += 20.0f) {
            const Rgba p = PlayerDriver::PixelAt({x, 328.0f});
            bar += static_cast<float>(p[0] + p[1] + p[2]) / 9.0f;
        }
        pixels[frame] = {PlayerDriver::PixelAt({-200.0f, 300.0f}), bar};
    };
    run.Run([&](int frame) {
        // A stick push makes the pad the control type.
        if (frame == 12)
            pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 30000);
        if (frame == 14)
            pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
        if (frame == 20)
            pad.SetButton(SDL_CONTROLLER_BUTTON_START, true);
        if (frame == 22)
            pad.SetButton(SDL_CONTROLLER_BUTTON_START, false);
        if (frame == 75)
            highlighted = Highlighted();
        if (frame == 80)
            pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
        if (frame > 80)
            highest = std::max(highest, WorldOf(PlayerDriver::Player()).y);
        if (frame == 110) {
            pad.SetButton(SDL_CONTROLLER_BUTTON_A, false);
            PlayerDriver::Quit();
        }
    });
    EXPECT_EQ(run.At(24).state, "Pause");
    EXPECT_EQ(highlighted, "resume");
    const int resumed = run.First(80, [](const PauseFrame& f) { return f.state == "Running"; });
    ASSERT_GT(resumed, 0);
    EXPECT_LE(resumed - 80, 3);
    EXPECT_LT(highest, PlayerDriver::kFloorY + 2.0f) << "the held A is no jump";
    EXPECT_EQ(run.At(109).player, "Idle");

    ASSERT_EQ(pixels.size(), 3u);
    const auto& [titleBefore, barBefore] = pixels[18];
    const auto& [titlePaused, barPaused] = pixels[70];
    const auto& [titleAfter, barAfter] = pixels[108];
    EXPECT_GT(Difference(titlePaused, titleBefore), 60) << Rgb(titlePaused) << " over " << Rgb(titleBefore);
    EXPECT_LT(Difference(titleAfter, titleBefore), 12) << "only the level after the slide-out";
    ASSERT_GT(barBefore, 250.0f) << "the bar's fill";
    EXPECT_LT(barPaused, barBefore * 0.6f) << "dimmed";
    EXPECT_GT(barAfter, barPaused * 1.4f) << "bright again";
}

// Three questions in one run, each through the keys: back to the checkpoint, restarting the
// level (first "no", then "yes") and back to the main menu.
TEST(PauseMenuTest, ConfirmedRestartsAndTheReturnToTheMainMenu) {
    Utils::RemoveFile(CheckpointPath());
    Focused focus;
    PauseRun run;
    run.driver.mostFrames = 400;
    Json::Value taken, afterNo, afterYes;
    std::string highlightedInWindow;
    std::vector<float> heroAfterRestart(3, 0.0f);
    int level16 = -1;
    int fadeWhilePaused = 0;
    bool runningInMenu = false;
    run.Run([&](int frame) {
        const int phase = run.driver.restarts;
        if (frame == 3 && phase > 0 && phase < 3)
            heroAfterRestart[static_cast<std::size_t>(phase)] = HeroX();
        if (phase == 0) {
            // Any key makes the keyboard the last device, so the menu highlights.
            Keys(frame, {{10, kDown}});
            if (frame == 62)
                PlayerDriver::Place({kCheckpointX, PlayerDriver::kFloorY});
            if (frame == 70) {
                taken = CheckpointFile();
                PlayerDriver::Place({-250.0f, PlayerDriver::kFloorY});
            }
            // "restart_checkpoint", then "yes" above the highlighted "no".
            Keys(frame, {{72, kEsc}, {120, kDown}, {124, kDown}, {128, kEnter}, {160, kUp}, {164, kEnter}});
            if (frame == 158)
                highlightedInWindow = Highlighted();
        }
        if (phase == 1) {
            // "restart_level": "no" keeps the file; again, and "yes".
            Keys(frame, {{10, kDown}, {20, kEsc}, {70, kDown}, {74, kEnter}, {104, kEnter}});
            if (frame == 134)
                afterNo = CheckpointFile();
            Keys(frame, {{136, kDown}, {140, kEnter}, {170, kUp}, {174, kEnter}});
            if (frame == 178)
                afterYes = CheckpointFile();
            if (frame == 184)
                fadeWhilePaused =
                    Factory::FindObject("FadingObject")->GetComponent<RenderableComponent>()->color.get().a;
        }
        if (phase == 2) {
            if (frame == 5)
                PlayerDriver::Place({-250.0f, PlayerDriver::kFloorY});
            // "return_to_menu" is the last button, one up from the first.
            Keys(frame, {{10, kDown}, {20, kEsc}, {70, kUp}, {74, kEnter}, {104, kUp}, {108, kEnter}});
        }
        if (phase == 3) {
            level16 = Application::getInstance().isCurrentState("Level16") ? frame : -1;
            // Screens run without collisions anyway.
            runningInMenu =
                Engine::find<StateMachineSystem>()->isActive() && Engine::find<PhysicsSystem>()->isActive();
            PlayerDriver::Quit();
        }
    });
    ASSERT_TRUE(taken.isObject()) << "the checkpoint, taken after frame 60, wrote the file";
    // The window: 0.8 of its size, from (0, 1000) to (0, 0), "no" highlighted from the keys.
    const int opened = 130;
    EXPECT_EQ(run.At(opened).menu, "confirmation_menu");
    EXPECT_NEAR(run.At(opened).windowAt.y, 1000.0f, 150.0f);
    EXPECT_EQ(run.At(opened).windowAt.x, 0.0f);
    EXPECT_EQ(run.At(opened + 26).windowAt, Vector2(0.0f, 0.0f));
    EXPECT_EQ(run.At(opened + 26).windowScale, Vector2(0.8f, 0.8f));
    EXPECT_EQ(highlightedInWindow, "no");
    EXPECT_TRUE(run.At(opened + 26).paused) << "the world stays frozen behind the question";
    // "yes": restarted in the frame of the key, at the checkpoint.
    EXPECT_EQ(run.driver.restarts, 3);
    int lastOfFirst = 0;
    for (const auto& [key, record] : run.frames)
        if (key < PauseRun::Key(0, 1))
            lastOfFirst = key;
    EXPECT_EQ(lastOfFirst, 165);
    EXPECT_NEAR(heroAfterRestart[1], kCheckpointX, 40.0f);
    // "no" left the file as it was; "yes" emptied it and faded out while paused.
    EXPECT_EQ(afterNo, taken);
    EXPECT_TRUE(afterYes.isNull());
    EXPECT_TRUE(run.At(178, 1).paused);
    EXPECT_TRUE(run.At(178, 1).systemsOff);
    EXPECT_GT(fadeWhilePaused, 60) << "the black fade runs while the machines stand still";
    EXPECT_NEAR(heroAfterRestart[2], -250.0f, 40.0f) << "from the level's start";
    // Back to the main menu after the fade, the world running again without an end of pause.
    EXPECT_GE(level16, 0);
    EXPECT_EQ(run.events.ended, 0);
    EXPECT_EQ(run.events.started, 3);
    EXPECT_TRUE(runningInMenu);
}

TEST(PauseMenuTest, TheOptionsAndTheHowToPlayPageAnswerWhilePaused) {
    Focused focus;
    PauseRun run;
    SoundSystem* sound = nullptr;
    std::vector<float> volumes;
    std::vector<bool> fullScreen;
    float barAfterUp = -1.0f, dragged = -1.0f, pageAlphaIn = -1.0f, pageAlphaOut = -1.0f;
    std::string menuOnPage, menuAfterBack;
    bool pausedOnPage = false;
    run.Run([&](int frame) {
        sound = Engine::find<SoundSystem>();
        const auto bar = [] {
            const auto dummy = MenuObject()->GetComponent<ObjectHierarchyComponent>()->FindChild("dummy");
            return dummy->GetComponent<ObjectHierarchyComponent>()
                ->GetChildComponent<LifeBarRenderableComponent>("SoundBar");
        };
        const auto page = [] {
            const auto htp = Menu()->pause_htp_menu.lock();
            return htp->GetComponent<ObjectHierarchyComponent>()->GetChildComponent<RenderableComponent>(
                "htp_page");
        };
        Keys(frame, {{10, kDown},
                     {20, kEsc},
                     {66, kDown},
                     {70, kDown},
                     {74, kDown},
                     {78, kDown},
                     {82, kEnter},
                     {90, kDown},
                     {94, kEnter},
                     {102, kDown},
                     {106, kEnter}});
        // The new window size moves the cursor on the view, which takes the highlight away as a
        // mouse move does: the keys bring it back.
        Keys(frame, {{112, kDown}, {116, kUp}, {120, kEnter}});
        if (frame == 88 || frame == 100)
            volumes.push_back(sound->getMasterVolume());
        if (frame == 88)
            barAfterUp = bar()->getPercentage();
        if (frame == 110 || frame == 126)
            fullScreen.push_back(WindowManager::IsFullscreen());
        // Up three times to "pause_htp": the page fades in; Esc there only clicks; back.
        Keys(frame, {{130, kUp}, {134, kUp}, {138, kUp}, {142, kEnter}, {168, kEsc}, {174, 8}});
        if (frame == 166) {
            pageAlphaIn = page()->color.get().a;
            menuOnPage = Menu()->current_menu;
        }
        if (frame == 172)
            pausedOnPage = Pause()->paused;
        if (frame == 198) {
            pageAlphaOut = page()->color.get().a;
            menuAfterBack = Menu()->current_menu;
        }
        // A drag a quarter of the way along the bar (320 wide at (200, -245)).
        if (frame == 200)
            PlayerDriver::PointAt({120.0f, -245.0f});
        if (frame == 202)
            MouseButton(true);
        if (frame == 206) {
            dragged = sound->getMasterVolume();
            MouseButton(false);
            PlayerDriver::Quit();
        }
    });
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_NEAR(volumes[0], 0.9f, 0.001f) << "up from the fixture's 0.8";
    EXPECT_NEAR(barAfterUp, 0.9f, 0.001f);
    EXPECT_NEAR(volumes[1], 0.8f, 0.001f);
    EXPECT_EQ(fullScreen, (std::vector<bool>{true, false}));
    EXPECT_EQ(menuOnPage, "pause_htp");
    EXPECT_EQ(pageAlphaIn, 255);
    EXPECT_TRUE(pausedOnPage);
    EXPECT_EQ(menuAfterBack, "pause_menu");
    EXPECT_EQ(pageAlphaOut, 0);
    EXPECT_NEAR(dragged, 0.25f, 0.02f);
}

// A level without the hero, the cursor, the loader or the black fade: the pause goes on, and a
// confirmed restart or return acts at once.
TEST(PauseMenuTest, WithoutHeroCursorLoaderOrFadeTheMenuStillPausesRestartsAndReturns) {
    Focused focus;
    PauseRun run;
    std::vector<int> pausedAt(2, -1);
    int lastOfFirst = -1;
    bool reachedMenu = false;
    run.Run(
        [&](int frame) {
            const int phase = run.driver.restarts;
            if (frame == 3)
                for (const char* name : {"Mouse", "FadingObject"})
                    if (const auto object = Factory::FindObject(name))
                        object->Destroy();
            if (phase < 2 && pausedAt[static_cast<std::size_t>(phase)] < 0 && Pause() && Pause()->paused)
                pausedAt[static_cast<std::size_t>(phase)] = frame;
            if (phase == 0) {
                lastOfFirst = frame;
                // Down twice to "restart_level" (nothing is highlighted yet), "yes".
                Keys(frame, {{10, kEsc}, {60, kDown}, {64, kDown}, {68, kEnter}, {100, kUp}, {104, kEnter}});
            }
            if (phase == 1)
                // Up from no highlight to the last button, "return_to_menu", "yes".
                Keys(frame, {{10, kEsc}, {60, kUp}, {64, kEnter}, {96, kUp}, {100, kEnter}});
            if (phase == 2) {
                reachedMenu = Application::getInstance().isCurrentState("Level16");
                PlayerDriver::Quit();
            }
            if (frame > 150)
                PlayerDriver::Quit();
        },
        "Level2");
    EXPECT_GT(pausedAt[0], 0);
    EXPECT_GT(pausedAt[1], 0);
    EXPECT_EQ(lastOfFirst, 105) << "restarted in the frame of the key";
    EXPECT_EQ(run.driver.restarts, 2);
    EXPECT_TRUE(reachedMenu);
    // A fresh save folder has no checkpoint file to read.
    EXPECT_EQ(LinesWith(run.driver.log, "ERROR", {"checkpoint_saved"}), "");
}

} // namespace

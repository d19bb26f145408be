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
            // On its feet, in control, wherever the scene's start would have it walk in.
            if (frame == 5 && driver.restarts == 0)
                PlayerDriver::Place({-250.0f, PlayerDriver::kFloorY});
            script(frame);
        };
        driver.Run(first);
    }

    const PauseFrame& At(int frame) const { return frames.at(frame); }
    // The first recorded frame at or after `from` that satisfies the test; -1 when none.
    int First(int from, const std::function<bool(const PauseFrame&)>& test) const {
        for (const auto& [frame, record] : frames)
            if (frame >= from && test(record))
                return frame;
        return -1;
    }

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
        record.started = events.started;
        record.ended = events.ended;
        frames[frame] = record;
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
    run.Run([&](int frame) {
        Tap(frame, kEscAt, kEsc);
        Tap(frame, kAgainAt, kEsc);
        if (frame == 80)
            PlayerDriver::Quit();
    });
    const int resumed = kAgainAt + 2;
    const PauseFrame& back = run.At(resumed);
    EXPECT_EQ(back.state, "Running");
    EXPECT_TRUE(back.systemsOn);
    EXPECT_EQ(back.ended, 1);
    const float rest = run.At(resumed).menuAt.y + 1000.0f;
    ASSERT_GT(rest, 0.0f);
    ASSERT_LT(rest, 1000.0f);
    const int hidden = run.First(resumed, [](const PauseFrame& f) { return f.menuAt.y == -1000.0f; });
    EXPECT_NEAR(hidden - resumed, 0.35f * 60.0f * rest / 1000.0f, 2.0f);
    EXPECT_EQ(run.First(resumed, [](const PauseFrame& f) { return f.state == "Idle"; }) - hidden, 1);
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

TEST(PauseMenuTest, WithThePadStartPausesAndAOnResumeDoesNotMakeTheHeroJump) {
    Focused focus;
    VirtualPad pad;
    ASSERT_TRUE(pad.Plug()) << SDL_GetError();
    PauseRun run;
    std::string highlighted;
    float highest = -1.0e9f;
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
}

} // namespace

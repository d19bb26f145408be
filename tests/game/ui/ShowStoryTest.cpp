// The story on the real application, frame by frame on a clock that moves exactly 1/60 s a frame:
// the shipped "StoryRoot" in tests/game/fixtures/story (plain states round the shipped story
// scene), the prologue after "Level1", the ending after "Level6", the skip; and the shipped game,
// whose story after a level is drawn undarkened.
#include "app/AppStateChangeEvent.h"
#include "app/Application.h"
#include "app/FrameRateController.h"
#include "app/Input.h"
#include "engine/Engine.h"
#include "foundation/events/ListenerHandler.h"
#include "game/level/NextLevelLoader.h"
#include "game/ui/MouseComponent.h"
#include "game/ui/ShowStoryComponent.h"
#include "graphics/Camera.h"
#include "graphics/GL.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderEvents.h"
#include "graphics/SpriteLayer.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/VirtualPad.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

struct StoryFrame {
    std::string state;
    Vector2 camera;
    float zoom = 0.0f;
    // Colour alphas: "FadingObject", the overlays "fading" and "fading_front", the hero's glow.
    int fade = -1;
    int dark = -1;
    int front = -1;
    int glow = -1;
    // The owner's glow alpha after this frame's drawing moved its flicker on.
    int ownerGlow = -1;
    bool glowShown = false;
    bool signShown = false;
    bool skipRequested = false;
    bool lightsShown = true;
    bool cursorShown = true;
    bool showOnMove = true;
    std::array<unsigned char, 4> centre{};
};

int AlphaOf(const std::shared_ptr<RenderableComponent>& renderable) {
    return renderable ? renderable->color.value.a : -1;
}

// Records each drawn frame of the story; `script` runs at the start of every frame with the
// state's name and frame number. A request for "Level2" or "Level16" ends the run there.
class StoryDriver : public kesh::ListenerHandler {
public:
    StoryDriver() {
        name = "StoryDriver";
        Subscribe<StoryDriver, const LogicUpdateEvent>(this, &StoryDriver::OnFrame);
        Subscribe<StoryDriver, const PostRenderEvent>(this, &StoryDriver::OnRendered);
        Subscribe<StoryDriver, AppStateChangeEvent>(this, &StoryDriver::OnChange);
        loading = false;
        platform::SetCounterForTesting(&StoryDriver::ReadClock, FrameClock::kTicksPerSecond);
        // Key events go only to a focused window; offscreen has none.
        platform::SetKeyboardFocusForTesting(1);
    }
    ~StoryDriver() override {
        platform::SetCounterForTesting(nullptr, 0);
        platform::SetKeyboardFocusForTesting(-1);
    }

    void Run(const char* settings = "tests\\game\\fixtures\\story\\Application.json") {
        WorkingFolder folder(QUELLON_SOURCE_DIR);
        ClearLog();
        Application application(settings);
        // The clock moves only between frames: a limiter would wait for ever.
        FrameRateController::SetLimiter(false);
        platform::SeedRandom(7);
        for (int states = 0; application.getNextStateId() != Application::kQuit && states < 6; ++states)
            application.RunState();
        log += LogText();
        ClearLog();
    }

    // The first story frame at or after `from` in the state; -1 when none.
    int First(const std::string& state, int from = 0) const {
        for (int i = from; i < static_cast<int>(frames.size()); ++i)
            if (At(i).state == state)
                return i;
        return -1;
    }
    int Count(const std::string& state) const {
        int count = 0;
        for (const StoryFrame& frame : frames)
            count += frame.state == state;
        return count;
    }
    const StoryFrame& At(int i) const { return frames.at(static_cast<std::size_t>(i)); }
    // The states in the order they came.
    std::vector<std::string> Order() const {
        std::vector<std::string> order;
        for (const StoryFrame& frame : frames)
            if (order.empty() || order.back() != frame.state)
                order.push_back(frame.state);
        return order;
    }

    std::function<void(const std::string& state, int frame)> script;
    std::vector<StoryFrame> frames;
    std::vector<std::string> requests;
    std::string log;

private:
    // Between a state's end and the next one's first frame the loading screen's fades run on
    // their own loop, which only time moves on: there each reading is a frame later.
    static std::uint64_t ReadClock() {
        if (loading)
            FrameClock::NextFrame();
        return FrameClock::Read();
    }

    void OnFrame(const LogicUpdateEvent& event) {
        loading = false;
        FrameClock::NextFrame();
        log += LogText();
        ClearLog();
        if (event.frame > 2000) {
            ADD_FAILURE() << "the story never ended";
            Application::getInstance().quit();
            return;
        }
        if (script)
            script(Application::getInstance().getCurrentStateName(), event.frame);
    }
    void OnRendered(const PostRenderEvent&) {
        const std::shared_ptr<Entity> root = Factory::FindObject("StoryRoot");
        const auto story = root ? root->GetComponent<ShowStoryComponent>() : nullptr;
        if (!story)
            return;
        StoryFrame record;
        if (const auto state = story->getCurrentState())
            record.state = state->getName();
        GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
        if (const auto camera = graphics->getCamera("MainCamera")) {
            record.camera = camera->getTransform().translation;
            record.zoom = camera->getZoom();
        }
        if (const auto fading = Factory::FindObject("FadingObject"))
            record.fade = AlphaOf(fading->GetComponent<RenderableComponent>());
        // A bare story root has no children or glow: the record keeps its defaults.
        if (const auto children = root->GetComponent<ObjectHierarchyComponent>()) {
            record.dark = AlphaOf(children->GetChildComponent<RenderableComponent>("fading"));
            record.front = AlphaOf(children->GetChildComponent<RenderableComponent>("fading_front"));
            const auto glow = children->GetChildComponent<RenderableComponent>("main_character_glow");
            record.glow = AlphaOf(glow);
            record.glowShown = glow && glow->visible.value;
        }
        if (const auto own = root->GetComponent<GlowRenderableComponent>())
            record.ownerGlow = own->getGlowAlpha();
        if (const auto sign = story->thanksForPlaying.lock())
            record.signShown = sign->GetComponent<RenderableComponent>()->visible.value;
        record.skipRequested = story->skip_requested;
        record.lightsShown = graphics->getSpriteLayer("LightsLayer")->visible;
        if (const auto mouse = Factory::FindObject("Mouse")) {
            const auto cursor = mouse->GetComponent<MouseComponent>();
            record.cursorShown = cursor->visible;
            record.showOnMove = cursor->showOnMove;
        }
        // The virtual screen's middle is the window's middle, letterboxed or not.
        const platform::WindowSize client = platform::GetClientSize();
        gl.ReadPixels(client.width / 2, client.height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                      record.centre.data());
        frames.push_back(record);
    }
    void OnChange(AppStateChangeEvent& event) {
        if (event.to == "QUIT")
            return;
        requests.push_back(event.to);
        if (event.to == "Level2" || event.to == "Level16")
            Application::getInstance().quit();
        else
            loading = true;
    }

    static inline bool loading = false;
};

void Press(int key) {
    HandleInputMessage(platform::MessageKind::KeyDown, static_cast<std::uint64_t>(key));
}

void Release(int key) {
    HandleInputMessage(platform::MessageKind::KeyUp, static_cast<std::uint64_t>(key));
}

// The shipped story: 0.6 s fades of "FadingObject", 2 s overlays, the markers at 0.4, 0 and -0.4
// of the 3600 units the root is tall.
constexpr int kFade = 36;
constexpr int kOverlay = 120;
const Vector2 kTop(0.0f, 1440.0f);
const Vector2 kMid(0.0f, 0.0f);
const Vector2 kBot(0.0f, -1440.0f);

// Holds a key or a pad button down (true) or lets it go.
using Actuator = std::function<void(bool down)>;

Actuator Key(int key) {
    return [key](bool down) { down ? Press(key) : Release(key); };
}

// Presses at the given frame of a story state, counted from the state's first frame, and lets go
// a few frames later.
class KeyAt {
public:
    KeyAt(const StoryDriver& driver, Actuator key, std::string state, int offset)
        : driver(driver), key(std::move(key)), state(std::move(state)), offset(offset) {}

    void operator()() {
        const int first = driver.First(state);
        if (first < 0)
            return;
        const int now = static_cast<int>(driver.frames.size());
        if (now == first + offset) {
            key(true);
            pressedAt = now;
        }
        if (now == first + offset + 3)
            key(false);
    }

    int pressedAt = -1;

private:
    const StoryDriver& driver;
    Actuator key;
    std::string state;
    int offset;
};

void ExpectStoryScreen(const StoryDriver& driver) {
    for (const StoryFrame& frame : driver.frames) {
        EXPECT_FALSE(frame.lightsShown);
        EXPECT_FALSE(frame.cursorShown);
        EXPECT_FALSE(frame.showOnMove);
    }
    EXPECT_EQ(driver.log.find("WARNING ShowStoryComponent"), std::string::npos) << driver.log;
    // The hero's glow flickers with the owner's: what the owner showed in the frame before.
    std::set<int> seen;
    for (int i = 1; i < static_cast<int>(driver.frames.size()); ++i) {
        EXPECT_EQ(driver.At(i).glow, driver.At(i - 1).ownerGlow) << i;
        seen.insert(driver.At(i).glow);
    }
    EXPECT_GT(seen.size(), 5u);
}

TEST(ShowStoryTest, AfterTheFirstLevelThePrologueGlidesToTheMiddleAndLeavesForLevel2) {
    StoryDriver driver;
    // A skip while the story already fades out changes nothing.
    KeyAt late(driver, Key(platform::vk::Escape), "GoToLevel1", 5);
    driver.script = [&](const std::string& state, int frame) {
        if (state == "Level1" && frame == 2)
            Application::getInstance().setState("Level18");
        late();
    };
    driver.Run();
    EXPECT_EQ(driver.requests, (std::vector<std::string>{"Level18", "Level2"}));
    EXPECT_EQ(driver.Order(), (std::vector<std::string>{"Fading", "MoveCameraTop", "GoToLevel1"}));
    ExpectStoryScreen(driver);

    // At "top" until the fade-in has ended.
    EXPECT_NEAR(driver.Count("Fading"), kFade, 2);
    for (int i = 0; i < driver.First("MoveCameraTop"); ++i)
        EXPECT_EQ(driver.At(i).camera, kTop) << i;
    // Then 6 s of smootherstep onto "mid" (half way at half time), 3 s of waiting there.
    const int glide = driver.First("MoveCameraTop");
    EXPECT_NEAR(driver.At(glide + 180).camera.y, 720.0f, 10.0f);
    EXPECT_NEAR(driver.At(glide + 90).camera.y, 1440.0f - 0.1035f * 1440.0f, 10.0f);
    EXPECT_EQ(driver.At(glide + 362).camera, kMid);
    EXPECT_NEAR(driver.Count("MoveCameraTop"), 360 + 180, 3);
    // The camera follows nothing: it stays where the story put it.
    for (int i = glide + 362; i < static_cast<int>(driver.frames.size()); ++i)
        EXPECT_EQ(driver.At(i).camera, kMid) << i;

    // The fade out, untouched by the late key, then "Level2".
    ASSERT_GE(late.pressedAt, 0);
    EXPECT_NEAR(driver.Count("GoToLevel1"), kFade, 2);
    for (int i = driver.First("GoToLevel1") + 1; i < static_cast<int>(driver.frames.size()); ++i) {
        EXPECT_GE(driver.At(i).fade, driver.At(i - 1).fade) << i;
        EXPECT_FALSE(driver.At(i).skipRequested) << i;
    }
    EXPECT_EQ(driver.frames.back().fade, 255);
    // The ending's sign never shows.
    for (const StoryFrame& frame : driver.frames)
        EXPECT_FALSE(frame.signShown);
}

TEST(ShowStoryTest, AfterTheLastLevelTheEndingGoesDownIntoTheDarkAndThanksThePlayer) {
    StoryDriver driver;
    KeyAt late(driver, Key(platform::vk::Return), "GoToMainMenu", 5);
    driver.script = [&](const std::string& state, int frame) {
        if (frame == 2 && state == "Level1")
            Application::getInstance().setState("Level6");
        if (frame == 2 && state == "Level6")
            Application::getInstance().setState("Level18");
        late();
    };
    driver.Run();
    EXPECT_EQ(driver.requests, (std::vector<std::string>{"Level6", "Level18", "Level16"}));
    const std::vector<std::string> expected = {"Fading",           "MoveCameraTop",    "MoveCameraBot",
                                               "FadeOutLeaveGlow", "ThanksForPlaying", "GoToMainMenu"};
    EXPECT_EQ(driver.Order(), expected);
    ExpectStoryScreen(driver);

    // Easing in from "top" to "mid" (at half time 1 - cos(pi/4) of the way), then easing out to
    // "bot" over 5 s while zooming to 0.8.
    const int glide = driver.First("MoveCameraTop");
    EXPECT_EQ(driver.At(glide - 1).camera, kTop);
    EXPECT_NEAR(driver.At(glide + 180).camera.y, 1440.0f * 0.7071f, 10.0f);
    EXPECT_NEAR(driver.Count("MoveCameraTop"), 360, 2);
    const int down = driver.First("MoveCameraBot");
    EXPECT_NEAR(driver.At(down).camera.y, 0.0f, 10.0f);
    EXPECT_NEAR(driver.At(down + 150).camera.y, -1440.0f * 0.7071f, 12.0f);
    EXPECT_NEAR(driver.At(down + 150).zoom, 1.0f - 0.2f * 0.7071f, 0.01f);
    EXPECT_NEAR(driver.Count("MoveCameraBot"), 300 + 120, 3);
    for (int i = down + 302; i < static_cast<int>(driver.frames.size()); ++i) {
        EXPECT_EQ(driver.At(i).camera, kBot) << i;
        EXPECT_FLOAT_EQ(driver.At(i).zoom, 0.8f) << i;
    }

    // The overlay under the glow darkens over 2 s and stays; 2 s later the one over it.
    const int dark = driver.First("FadeOutLeaveGlow");
    const int thanks = driver.First("ThanksForPlaying");
    for (int i = 0; i < dark; ++i)
        EXPECT_EQ(driver.At(i).dark, 0) << i;
    EXPECT_NEAR(thanks - dark, kOverlay + 120, 3);
    EXPECT_EQ(driver.At(dark + kOverlay + 2).dark, 255);
    for (int i = dark + 1; i < static_cast<int>(driver.frames.size()); ++i)
        EXPECT_GE(driver.At(i).dark, driver.At(i - 1).dark) << i;
    for (int i = 0; i < thanks; ++i) {
        EXPECT_EQ(driver.At(i).front, 0) << i;
        EXPECT_TRUE(driver.At(i).glowShown) << i;
    }
    EXPECT_GT(driver.At(thanks + kOverlay / 2).front, 0);
    EXPECT_LT(driver.At(thanks + kOverlay / 2).front, 255);
    // The sign only once all is dark: the glow goes, the sign stays 4 s.
    const int sign = [&] {
        for (int i = 0; i < static_cast<int>(driver.frames.size()); ++i)
            if (driver.At(i).signShown)
                return i;
        return -1;
    }();
    ASSERT_GT(sign, thanks);
    EXPECT_EQ(driver.At(sign).state, "ThanksForPlaying");
    EXPECT_EQ(driver.At(sign).front, 255);
    EXPECT_FALSE(driver.At(sign).glowShown);
    EXPECT_NEAR(driver.First("GoToMainMenu") - sign, 240, 2);

    // The late key changes nothing: the fade out runs its time into "Level16".
    ASSERT_GE(late.pressedAt, 0);
    EXPECT_NEAR(driver.Count("GoToMainMenu"), kFade, 2);
    EXPECT_FALSE(driver.frames.back().skipRequested);
    EXPECT_EQ(driver.frames.back().fade, 255);
}

struct SkipCase {
    const char* name;
    // The state before the story.
    const char* before;
    // A key, or with `onPad` a button of the virtual pad.
    int key;
    bool onPad;
    // Frames into "MoveCameraTop" of the first press; a second one `again` frames later (0: none).
    int offset;
    int again;
    const char* next;
};

void PrintTo(const SkipCase& skip, std::ostream* os) {
    *os << skip.name;
}

class ShowStorySkipTest : public ::testing::TestWithParam<SkipCase> {};

// A skip fades to black at once and leaves as soon as that ends, whatever the story was doing;
// the states go on meanwhile.
TEST_P(ShowStorySkipTest, ASkipFadesOutAtOnceIntoTheNextState) {
    const SkipCase& skip = GetParam();
    StoryDriver driver;
    VirtualPad pad;
    Actuator press = Key(skip.key);
    if (skip.onPad) {
        ASSERT_TRUE(pad.Plug()) << SDL_GetError();
        press = [&pad, &skip](bool down) {
            pad.SetButton(static_cast<SDL_GameControllerButton>(skip.key), down);
        };
    }
    KeyAt first(driver, press, "MoveCameraTop", skip.offset);
    KeyAt second(driver, press, "MoveCameraTop", skip.offset + skip.again);
    driver.script = [&](const std::string& state, int frame) {
        if (frame == 2 && state == "Level1")
            Application::getInstance().setState(skip.before == std::string("Level1") ? "Level18"
                                                                                     : skip.before);
        if (frame == 2 && state == "Level6")
            Application::getInstance().setState("Level18");
        first();
        if (skip.again > 0)
            second();
    };
    driver.Run();
    ASSERT_FALSE(driver.requests.empty());
    EXPECT_EQ(driver.requests.back(), skip.next);
    ASSERT_GE(first.pressedAt, 0);
    // The key is read at the next frame's input; the fade takes its 0.6 s from there.
    EXPECT_NEAR(static_cast<int>(driver.frames.size()) - first.pressedAt, kFade + 1, 2);
    EXPECT_FALSE(driver.At(first.pressedAt).skipRequested);
    EXPECT_TRUE(driver.frames.back().skipRequested);
    // Darker every frame, never lit again by a later fade.
    for (int i = first.pressedAt + 2; i < static_cast<int>(driver.frames.size()); ++i)
        EXPECT_GE(driver.At(i).fade, driver.At(i - 1).fade) << i;
    EXPECT_EQ(driver.frames.back().fade, 255);
    EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
}

// "MoveCameraTop" of the prologue lasts 540 frames: 360 gliding, 180 waiting at "mid".
INSTANTIATE_TEST_SUITE_P(
    Skips, ShowStorySkipTest,
    ::testing::Values(
        SkipCase{"PrologueOnEscape", "Level1", platform::vk::Escape, false, 60, 0, "Level2"},
        SkipCase{"EndingOnEnter", "Level6", platform::vk::Return, false, 60, 0, "Level16"},
        SkipCase{"PrologueOnPadB", "Level1", SDL_CONTROLLER_BUTTON_B, true, 60, 0, "Level2"},
        SkipCase{"EndingOnPadBack", "Level6", SDL_CONTROLLER_BUTTON_BACK, true, 60, 0, "Level16"},
        SkipCase{"ASecondSkipChangesNothing", "Level1", platform::vk::Return, false, 60, 12, "Level2"},
        // The wait ends during the skip's fade: the story's own fade must not start the picture over.
        SkipCase{"WhileTheWaitEnds", "Level1", platform::vk::Escape, false, 525, 0, "Level2"}),
    [](const ::testing::TestParamInfo<SkipCase>& info) { return std::string(info.param.name); });

struct BareCase {
    const char* before;
    std::vector<std::string> states;
    const char* next;
};

// A story root without children, sprites, cursor, fade or cameras (only "StoryRoot" is in the
// archetype list): each missing object skips its step, one warning in all, and the story still
// runs its course.
TEST(ShowStoryTest, ABareStoryRootStillRunsItsCourse) {
    const BareCase cases[] = {
        {"Level18", {"Fading", "MoveCameraTop", "GoToLevel1"}, "Level2"},
        {"Level6",
         {"Fading", "MoveCameraTop", "MoveCameraBot", "FadeOutLeaveGlow", "ThanksForPlaying", "GoToMainMenu"},
         "Level16"},
    };
    for (const BareCase& bare : cases) {
        SCOPED_TRACE(bare.before);
        StoryDriver driver;
        driver.script = [&](const std::string& state, int frame) {
            if (frame == 2 && state == "Level1")
                Application::getInstance().setState(bare.before);
            if (frame == 2 && state == "Level6")
                Application::getInstance().setState("Level18");
        };
        driver.Run("tests\\game\\fixtures\\story\\BareStory.json");
        ASSERT_FALSE(driver.requests.empty());
        EXPECT_EQ(driver.requests.back(), bare.next);
        EXPECT_EQ(driver.Order(), bare.states);
        std::size_t warnings = 0;
        for (std::size_t at = driver.log.find("WARNING ShowStoryComponent"); at != std::string::npos;
             at = driver.log.find("WARNING ShowStoryComponent", at + 1))
            ++warnings;
        EXPECT_EQ(warnings, 1u) << driver.log;
        // Without a fade nothing waits: the glide of 0.5 s and the waits of 0.25 s set the pace.
        EXPECT_NEAR(driver.Count("MoveCameraTop"), bare.next == std::string("Level2") ? 45 : 30, 3);
    }
}

// The shipped game: Level1 left through its loader, the story after it, drawn without the
// level's darkness over it (the lights layer belongs to levels).
TEST(ShowStoryTest, TheStoryAfterAShippedLevelIsNotDarkened) {
    StoryDriver driver;
    driver.script = [&](const std::string& state, int frame) {
        if (state == "Level15" && frame == 2)
            Application::getInstance().setState("Level1");
        if (state == "Level1" && frame == 3)
            Factory::FindObject("NextLevelLoader")->GetComponent<NextLevelLoader>()->EndLevel();
        // What leaving the level logs is not the story's.
        if (state == "Level1" && frame == 3)
            driver.log.clear();
        if (state == "Level18" && frame == 60)
            Application::getInstance().quit();
    };
    driver.Run("data\\load\\Application.json");
    ASSERT_FALSE(driver.frames.empty());
    EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
    EXPECT_EQ(driver.log.find("WARNING ShowStoryComponent"), std::string::npos) << driver.log;
    const StoryFrame& shown = driver.frames.back();
    EXPECT_EQ(shown.state, "MoveCameraTop");
    EXPECT_FALSE(shown.lightsShown);
    EXPECT_EQ(shown.fade, 0);
    // The night sky of the back picture at the middle of the "top" view, in its own colour.
    const std::array<unsigned char, 4> night{0x2b, 0x3a, 0x67, 255};
    EXPECT_EQ(shown.centre, night);
}

} // namespace

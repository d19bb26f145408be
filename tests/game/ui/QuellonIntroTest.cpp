// The intro on the shipped data, frame by frame on a clock that moves exactly 1/60 s a frame: the
// logos, the arrow's strike, the prompt and the way out into the main menu.
#include "app/AppStateChangeEvent.h"
#include "app/Application.h"
#include "app/FrameRateController.h"
#include "app/Input.h"
#include "foundation/events/ListenerHandler.h"
#include "game/ui/QuellonIntroComponent.h"
#include "graphics/Camera.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/RenderEvents.h"
#include "graphics/Texture.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"
#include "sound/SoundComponent.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/VirtualPad.h"
#include "support/WorkingFolder.h"

#include "VoiceStarts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct IntroFrame {
    std::string state;
    Vector2 arrow;
    Vector2 camera;
    bool promptShown = false;
    std::string promptTexture;
    bool glowOn = false;
    bool logoShown = false;
    // The logo's sounds started since the last frame.
    std::vector<std::string> started;
};

// Records each drawn frame of the intro; `script` runs at the start of every frame with the
// frame number. A request for another state ends the run there, before it loads.
class IntroDriver : public kesh::ListenerHandler {
public:
    IntroDriver() {
        name = "IntroDriver";
        Subscribe<IntroDriver, const LogicUpdateEvent>(this, &IntroDriver::OnFrame);
        Subscribe<IntroDriver, const PostRenderEvent>(this, &IntroDriver::OnRendered);
        Subscribe<IntroDriver, AppStateChangeEvent>(this, &IntroDriver::OnChange);
        platform::SetCounterForTesting(&FrameClock::Read, FrameClock::kTicksPerSecond);
        // Key events go only to a focused window; offscreen has none.
        platform::SetKeyboardFocusForTesting(1);
    }
    ~IntroDriver() override {
        platform::SetCounterForTesting(nullptr, 0);
        platform::SetKeyboardFocusForTesting(-1);
    }

    void Run(const char* settings = "data\\load\\Application.json", const char* first = "Level15") {
        WorkingFolder folder(QUELLON_SOURCE_DIR);
        ClearLog();
        Application application(settings);
        // The clock moves only between frames: a limiter would wait for ever.
        FrameRateController::SetLimiter(false);
        platform::SeedRandom(7);
        ASSERT_EQ(application.getCurrentStateName(), first);
        application.RunState();
        log += LogText();
        ClearLog();
    }

    // The first frame at or after `from` in the intro state; -1 when none.
    int First(const std::string& state, int from = 0) const {
        for (int i = from; i < static_cast<int>(frames.size()); ++i)
            if (frames[static_cast<std::size_t>(i)].state == state)
                return i;
        return -1;
    }
    int Count(const std::string& state) const {
        int count = 0;
        for (const IntroFrame& frame : frames)
            count += frame.state == state;
        return count;
    }

    std::function<void(int frame)> script;
    std::vector<IntroFrame> frames;
    std::vector<std::string> requests;
    std::string log;

private:
    void OnFrame(const LogicUpdateEvent& event) {
        FrameClock::NextFrame();
        // The frame step hands the buffer to the log file now and then.
        log += LogText();
        ClearLog();
        if (event.frame > 1500) {
            ADD_FAILURE() << "the intro never ended";
            Application::getInstance().quit();
            return;
        }
        if (script)
            script(event.frame);
    }
    void OnRendered(const PostRenderEvent&) {
        IntroFrame record;
        const std::shared_ptr<Entity> logo = Factory::FindObject("QuellonIntro");
        const auto intro = logo ? logo->GetComponent<QuellonIntroComponent>() : nullptr;
        if (!intro)
            return;
        if (const auto state = intro->getCurrentState())
            record.state = state->getName();
        if (const auto arrow = intro->arrow.lock())
            record.arrow = arrow->GetComponent<TransformComponent>()->transform.get().translation;
        const auto glow = logo->GetComponent<GlowRenderableComponent>();
        record.glowOn = glow->render_glow;
        record.logoShown = glow->visible.value;
        if (const auto camera = glow->getCamera())
            record.camera = camera->getTransform().translation;
        if (const auto prompt = intro->prompt.lock()) {
            const auto renderable = prompt->GetComponent<RenderableComponent>();
            record.promptShown = renderable->visible.value;
            if (const auto texture = renderable->getTexture())
                record.promptTexture = texture->GetName();
        }
        if (const auto sounds = logo->GetComponent<SoundComponent>())
            record.started = voices.Since(*sounds);
        frames.push_back(record);
    }
    VoiceStarts voices;
    void OnChange(AppStateChangeEvent& event) {
        requests.push_back(event.to);
        if (event.to != "QUIT")
            Application::getInstance().quit();
    }
};

void Press(int key) {
    HandleInputMessage(platform::MessageKind::KeyDown, static_cast<std::uint64_t>(key));
}

void Release(int key) {
    HandleInputMessage(platform::MessageKind::KeyUp, static_cast<std::uint64_t>(key));
}

// Frames of a fade of 0.6 s.
constexpr int kFade = 36;

// The frames in which the logo started the sound.
std::vector<int> Started(const IntroDriver& driver, const std::string& sound) {
    std::vector<int> out;
    for (std::size_t i = 0; i < driver.frames.size(); ++i)
        for (const std::string& name : driver.frames[i].started)
            if (name == sound)
                out.push_back(static_cast<int>(i));
    return out;
}

TEST(QuellonIntroTest, LogosStrikeAndPromptThenSpaceLeavesForTheMainMenu) {
    IntroDriver driver;
    VirtualPad pad;
    int promptFrom = -1;
    driver.script = [&](int frame) {
        if (promptFrom < 0)
            promptFrom = driver.First("WaitForUserInput");
        if (promptFrom < 0)
            return;
        // A pad comes in between two blinks.
        if (frame == promptFrom + 100) {
            ASSERT_TRUE(pad.Plug()) << SDL_GetError();
        }
        // Once too early (before the prompt shows), once when it shows.
        if (frame == promptFrom + 30 || frame == promptFrom + 170)
            Press(platform::vk::Space);
        if (frame == promptFrom + 35 || frame == promptFrom + 175)
            Release(platform::vk::Space);
    };
    driver.Run();
    EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
    EXPECT_EQ(driver.log.find("WARNING QuellonIntroComponent"), std::string::npos) << driver.log;

    std::vector<std::string> order;
    for (const IntroFrame& frame : driver.frames)
        if (order.empty() || order.back() != frame.state)
            order.push_back(frame.state);
    const std::vector<std::string> expected = {
        "Tarvesh",          "TarveshToYondrel",     "Yondrel",   "YondrelToAllHandmade",
        "AllHandmade",      "AllHandmadeToQuellon", "MoveArrow", "ArrowHit",
        "WaitForUserInput", "GoToMainMenu"};
    EXPECT_EQ(order, expected);
    // Each logo: the fade-in, its show time of 1.5 s, then the fade-out.
    for (const char* logo : {"Tarvesh", "Yondrel", "AllHandmade"})
        EXPECT_NEAR(driver.Count(logo), kFade + 90, 2) << logo;
    for (const char* fadeOut : {"TarveshToYondrel", "YondrelToAllHandmade", "AllHandmadeToQuellon"})
        EXPECT_NEAR(driver.Count(fadeOut), kFade, 2) << fadeOut;

    // The arrow waits for the logo's fade-in, then flies 0.6 s, easing in, onto the strike point.
    const int flight = driver.First("MoveArrow");
    const int hit = driver.First("ArrowHit");
    ASSERT_GT(flight, 0);
    const Vector2 strike = driver.frames[static_cast<std::size_t>(hit)].arrow;
    const Vector2 start = driver.frames[static_cast<std::size_t>(flight)].arrow;
    EXPECT_NEAR(start.x, strike.x - 500.0f, 0.01f);
    EXPECT_NEAR(start.y, strike.y + 500.0f, 0.01f);
    EXPECT_NEAR(strike.x, 768.0f * -0.15f, 0.01f);
    EXPECT_NEAR(strike.y, 256.0f * 0.1f, 0.01f);
    EXPECT_NEAR(hit - flight, kFade + 36, 2);
    const auto at = [&](int frame) { return driver.frames[static_cast<std::size_t>(frame)].arrow; };
    EXPECT_NEAR((at(flight + kFade - 3) - start).Length(), 0.0f, 0.01f) << "still during the fade-in";
    const float earlyStep = (at(flight + kFade + 1) - at(flight + kFade)).Length();
    const float lateStep = (at(hit - 1) - at(hit - 2)).Length();
    EXPECT_GT(lateStep, 5.0f * earlyStep) << "eases in";

    // The strike lights the glow and shakes the camera 12 frames at distance 6, then puts it back.
    EXPECT_FALSE(driver.frames[static_cast<std::size_t>(hit - 1)].glowOn);
    EXPECT_TRUE(driver.frames[static_cast<std::size_t>(hit)].glowOn);
    int shaken = 0;
    for (const IntroFrame& frame : driver.frames)
        if (frame.camera.Length() > 0.01f) {
            ++shaken;
            EXPECT_NEAR(frame.camera.Length(), 6.0f, 0.01f);
        }
    EXPECT_EQ(shaken, 12);
    EXPECT_EQ(driver.Count("ArrowHit"), 13);
    EXPECT_EQ(Started(driver, "hit_dirt"), (std::vector<int>{hit})) << "once, with the strike";
    EXPECT_NEAR(driver.frames.back().camera.Length(), 0.0f, 0.01f);

    // The prompt after 1.0 s, blinking every 0.5 s; the early Space did nothing.
    for (int i = promptFrom; i < promptFrom + 59; ++i)
        EXPECT_FALSE(driver.frames[static_cast<std::size_t>(i)].promptShown) << i;
    const IntroFrame& shown = driver.frames[static_cast<std::size_t>(promptFrom + 61)];
    EXPECT_TRUE(shown.promptShown);
    EXPECT_EQ(shown.promptTexture, "PressSpace_UnHighlighted");
    // Without a pad it asks for Space; with one, from the next blink on, for Start.
    const std::vector<std::pair<int, std::string>> blinks = {{91, "PressSpace_Highlighted"},
                                                             {112, "PressSpace_Highlighted"},
                                                             {125, "PressStart_Highlighted"},
                                                             {155, "PressStart_UnHighlighted"}};
    for (const auto& [at, texture] : blinks)
        EXPECT_EQ(driver.frames[static_cast<std::size_t>(promptFrom + at)].promptTexture, texture) << at;
    const int leaving = driver.First("GoToMainMenu");
    EXPECT_NEAR(leaving - promptFrom, 171, 2);
    const std::vector<int> clicks = Started(driver, "Click");
    ASSERT_EQ(clicks.size(), 1u) << "the early Space does not click";
    EXPECT_NEAR(clicks[0], leaving, 1);
    EXPECT_NEAR(static_cast<int>(driver.frames.size()) - leaving, kFade, 2);
    EXPECT_EQ(driver.requests, (std::vector<std::string>{"Level16", "QUIT"}));
}

// The prompt also takes the first mouse button.
TEST(QuellonIntroTest, AClickAtThePromptLeavesForTheMainMenuWithOneClick) {
    IntroDriver driver;
    int clickedAt = -1;
    driver.script = [&](int frame) {
        if (clickedAt < 0 && !driver.frames.empty() && driver.frames.back().promptShown) {
            clickedAt = frame;
            HandleInputMessage(platform::MessageKind::LeftButtonDown, 0);
        }
        if (clickedAt > 0 && frame == clickedAt + 3)
            HandleInputMessage(platform::MessageKind::LeftButtonUp, 0);
    };
    driver.Run();
    ASSERT_GT(clickedAt, 0);
    const int leaving = driver.First("GoToMainMenu");
    EXPECT_NEAR(leaving, static_cast<int>(driver.frames.size()) - kFade, 2);
    EXPECT_LE(leaving - clickedAt, 3);
    EXPECT_EQ(Started(driver, "Click").size(), 1u);
    EXPECT_EQ(driver.requests, (std::vector<std::string>{"Level16", "QUIT"}));
}

TEST(QuellonIntroTest, ASkipDuringAFadeInWaitsForItsEndThenFadesOut) {
    IntroDriver driver;
    driver.script = [&](int frame) {
        if (frame == 5)
            Press(platform::vk::Escape);
        if (frame == 6)
            Release(platform::vk::Escape);
    };
    driver.Run();
    const int leaving = driver.First("GoToMainMenu");
    EXPECT_NEAR(leaving, kFade, 2);
    EXPECT_EQ(driver.First("TarveshToYondrel"), -1);
    EXPECT_NEAR(static_cast<int>(driver.frames.size()) - leaving, kFade, 2);
    EXPECT_EQ(driver.requests, (std::vector<std::string>{"Level16", "QUIT"}));
}

// Without a "FadingObject" archetype nothing fades: each logo stays its show time alone, and the
// intro still reaches the prompt and leaves at Space, with one warning.
TEST(QuellonIntroTest, WithoutAFadingObjectTheLogosShowUnfadedUpToThePrompt) {
    IntroDriver driver;
    int promptShown = -1;
    driver.script = [&](int frame) {
        if (promptShown < 0 && !driver.frames.empty() && driver.frames.back().promptShown)
            promptShown = frame;
        if (promptShown >= 0 && frame == promptShown + 2)
            Press(platform::vk::Space);
        if (promptShown >= 0 && frame == promptShown + 6)
            Release(platform::vk::Space);
    };
    driver.Run("tests\\game\\fixtures\\intro\\Application.json");
    for (const char* logo : {"Tarvesh", "Yondrel", "AllHandmade"})
        EXPECT_NEAR(driver.Count(logo), 90, 2) << logo;
    EXPECT_NE(promptShown, -1);
    EXPECT_EQ(driver.requests, (std::vector<std::string>{"Level16", "QUIT"}));
    std::size_t warnings = 0;
    for (std::size_t at = driver.log.find("WARNING QuellonIntroComponent"); at != std::string::npos;
         at = driver.log.find("WARNING QuellonIntroComponent", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << driver.log;
}

// The main menu's logo: the arrow flies at once and strikes, shaking the camera or not, then rests.
TEST(QuellonIntroTest, TheStrikeVariantFliesAtOnceAndEndsIdle) {
    struct Case {
        const char* name;
        std::function<void(QuellonIntroComponent&)> setUp;
        int shakenFrames;
    };
    const std::vector<Case> cases = {
        {"shipped", [](QuellonIntroComponent&) {}, 12},
        {"shake disabled", [](QuellonIntroComponent& intro) { intro.DisableCameraShake(); }, 0},
        {"no shake frames", [](QuellonIntroComponent& intro) { intro.camera_shake_num = 0; }, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        IntroDriver driver;
        driver.script = [&](int frame) {
            if (frame == 0) {
                const std::shared_ptr<Entity> logo = Factory::FindObject("QuellonIntro");
                test.setUp(*logo->GetComponent<QuellonIntroComponent>());
            }
            if (driver.Count("Idle") == 5)
                Application::getInstance().quit();
        };
        driver.Run("tests\\game\\fixtures\\intro\\StrikeFirst.json", "Level16");
        ASSERT_FALSE(driver.frames.empty());
        EXPECT_EQ(driver.frames.front().state, "MoveArrow");
        const int hit = driver.First("ArrowHit");
        // 0.6 s of flight from the first frame on, no fade to wait for.
        EXPECT_NEAR(hit, 36, 2);
        EXPECT_EQ(driver.Count("ArrowHit"), test.shakenFrames + 1);
        int shaken = 0;
        for (const IntroFrame& frame : driver.frames)
            shaken += frame.camera.Length() > 0.01f;
        EXPECT_EQ(shaken, test.shakenFrames);
        EXPECT_EQ(driver.frames.back().state, "Idle");
        EXPECT_NEAR(driver.frames.back().camera.Length(), 0.0f, 0.01f);
        EXPECT_TRUE(driver.frames.back().glowOn);
        EXPECT_EQ(driver.requests, (std::vector<std::string>{"QUIT"}));
    }
}

} // namespace

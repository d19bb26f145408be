// The loading screen on the real application (tests/game/fixtures/loading: three screen states,
// a level and the state after it, each loading a table of five textures) with a clock that moves
// exactly 1/60 s a frame. A probe drawn last on the screen records every frame drawn, loading
// frames included.
#include "app/Application.h"
#include "app/WindowManager.h"
#include "foundation/Log.h"
#include "foundation/events/ListenerHandler.h"
#include "game/level/NextLevelLoader.h"
#include "game/ui/MouseComponent.h"
#include "graphics/GL.h"
#include "graphics/RenderEvents.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "platform/Clock.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

struct DrawnFrame {
    std::string state;
    // Drawn without a logic update before it.
    bool loading = false;
    bool screenShown = false;
    // Of "FadingObject"'s colour; -1 without the object.
    int fadeAlpha = -1;
    // The fixture's persistent cursor; false without it.
    bool cursorShown = false;
    bool showOnMove = false;
    std::array<unsigned char, 4> centre{};
};

std::vector<DrawnFrame> recorded;
bool broadcastSinceDrawn = false;

DrawnFrame Record() {
    DrawnFrame frame;
    frame.state = Application::getInstance().getCurrentStateName();
    frame.loading = !broadcastSinceDrawn;
    if (const auto screen = Factory::FindObject("LoadingScreen"))
        if (const auto hierarchy = screen->GetComponent<ObjectHierarchyComponent>())
            if (const auto bg = hierarchy->GetChildComponent<RenderableComponent>("loading_bg"))
                frame.screenShown = bg->visible.value;
    if (const auto fading = Factory::FindObject("FadingObject"))
        if (const auto renderable = fading->GetComponent<RenderableComponent>())
            frame.fadeAlpha = renderable->color.value.a;
    if (const auto mouse = Factory::FindObject("Mouse"))
        if (const auto cursor = mouse->GetComponent<MouseComponent>()) {
            frame.cursorShown = cursor->visible;
            frame.showOnMove = cursor->showOnMove;
        }
    gl.ReadPixels(WindowManager::GetWidth() / 2, WindowManager::GetHeight() / 2, 1, 1, GL_RGBA,
                  GL_UNSIGNED_BYTE, frame.centre.data());
    return frame;
}

// In the cursor layer, the last one drawn: what it reads back is the screen and the fade over it.
class LoadingProbe : public RenderableComponent {
public:
    LoadingProbe() : RenderableComponent("LoadingProbe") {}
    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Update(const LogicUpdateEvent&) override {
        // Running frames move the clock on in the director.
        if (!broadcastSinceDrawn)
            FrameClock::NextFrame();
        recorded.push_back(Record());
    }
};

// Plays the game's part: `script` runs at the start of every running frame with the state's name
// and frame number.
class LoadingDirector : public kesh::ListenerHandler {
public:
    LoadingDirector() {
        name = "LoadingDirector";
        Subscribe<LoadingDirector, const LogicUpdateEvent>(this, &LoadingDirector::OnFrame);
        // Loading frames send no render events.
        Subscribe<LoadingDirector, const PostRenderEvent>(this, &LoadingDirector::OnRendered);
    }
    std::function<void(const std::string& state, int frame)> script;
    // Whether a "LoadingScreen" existed in any frame of the first state.
    bool screenInFirstState = false;

private:
    void OnRendered(const PostRenderEvent&) { broadcastSinceDrawn = false; }
    void OnFrame(const LogicUpdateEvent& event) {
        FrameClock::NextFrame();
        broadcastSinceDrawn = true;
        Application& application = Application::getInstance();
        const std::string state = application.getCurrentStateName();
        if (state == "Level15" && Factory::FindObject("LoadingScreen"))
            screenInFirstState = true;
        if (event.frame > 300) {
            ADD_FAILURE() << "the script never quit";
            application.quit();
            return;
        }
        script(state, event.frame);
    }
};

class LoadingScreenTest : public ::testing::Test {
protected:
    LoadingScreenTest() : folder(QUELLON_SOURCE_DIR) {
        recorded.clear();
        Factory::RegisterCreator<LoadingProbe>("LoadingProbe");
        platform::SetCounterForTesting(&FrameClock::Read, FrameClock::kTicksPerSecond);
    }
    ~LoadingScreenTest() override { platform::SetCounterForTesting(nullptr, 0); }

    void Run() {
        ClearLog();
        Application application("tests\\game\\fixtures\\loading\\Application.json");
        for (int states = 0; application.getNextStateId() != Application::kQuit && states < 10; ++states)
            application.RunState();
        log = LogText();
        ClearLog();
    }

    // The loading frames drawn while `state` loaded.
    static std::vector<DrawnFrame> LoadingOf(const std::string& state) {
        std::vector<DrawnFrame> frames;
        for (std::size_t i = 0; i < recorded.size(); ++i) {
            // A loading frame belongs to the state that runs after it; it is recorded with the one before.
            if (!recorded[i].loading)
                continue;
            std::size_t next = i;
            while (next < recorded.size() && recorded[next].loading)
                ++next;
            if (next < recorded.size() && recorded[next].state == state)
                frames.push_back(recorded[i]);
        }
        return frames;
    }

    static const DrawnFrame* FirstRunning(const std::string& state) {
        for (const DrawnFrame& frame : recorded)
            if (!frame.loading && frame.state == state)
                return &frame;
        return nullptr;
    }

    WorkingFolder folder;
    LoadingDirector director;
    std::string log;
};

TEST_F(LoadingScreenTest, EveryLoadButTheFirstFadesTheScreenInLoadsAndFadesOut) {
    int screens = 0, fades = 0;
    director.script = [&](const std::string& state, int frame) {
        Application& application = Application::getInstance();
        if (state == "Level15" && frame == 1)
            Factory::CreateArchetype("Mouse", true);
        if (frame != 2)
            return;
        if (state == "Level15")
            application.setState("Level16");
        if (state == "Level16")
            application.setState("Level17");
        if (state == "Level17") {
            screens = static_cast<int>(Factory::FindObjects("LoadingScreen").size());
            fades = static_cast<int>(Factory::FindObjects("FadingObject").size());
            application.quit();
        }
    };
    Run();
    EXPECT_FALSE(director.screenInFirstState);
    EXPECT_EQ(screens, 1);
    EXPECT_EQ(fades, 1);
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;

    for (const char* state : {"Level16", "Level17"}) {
        SCOPED_TRACE(state);
        const std::vector<DrawnFrame> loading = LoadingOf(state);
        ASSERT_FALSE(loading.empty());
        // From black to clear, with a loading frame per texture in between, and back to black.
        std::size_t clearFrom = 0;
        while (clearFrom < loading.size() && loading[clearFrom].fadeAlpha != 0)
            ++clearFrom;
        std::size_t clearTo = clearFrom;
        while (clearTo < loading.size() && loading[clearTo].fadeAlpha == 0)
            ++clearTo;
        // The fade takes 0.5 s, updated twice a pass: about 15 frames. The last one of the fade-in
        // is clear, then one a texture.
        EXPECT_NEAR(static_cast<double>(clearFrom), 15.0, 1.0);
        EXPECT_EQ(clearTo - clearFrom, 6u);
        EXPECT_NEAR(static_cast<double>(loading.size() - clearTo), 15.0, 1.0);
        for (std::size_t i = 1; i < clearFrom; ++i)
            EXPECT_LT(loading[i].fadeAlpha, loading[i - 1].fadeAlpha) << i;
        for (std::size_t i = clearTo + 1; i < loading.size(); ++i)
            EXPECT_GT(loading[i].fadeAlpha, loading[i - 1].fadeAlpha) << i;
        EXPECT_EQ(loading.back().fadeAlpha, 255);
        for (const DrawnFrame& frame : loading) {
            EXPECT_TRUE(frame.screenShown);
            EXPECT_FALSE(frame.cursorShown);
            EXPECT_FALSE(frame.showOnMove);
        }
        // The backdrop's middle, through the clear fade.
        const std::array<unsigned char, 4> shadow{59, 45, 74, 255};
        EXPECT_EQ(loading[clearFrom + 1].centre, shadow);

        const DrawnFrame* running = FirstRunning(state);
        ASSERT_NE(running, nullptr);
        EXPECT_FALSE(running->screenShown);
        // The cursor may show again; a still mouse keeps it hidden until it moves.
        EXPECT_TRUE(running->showOnMove);
    }
}

TEST_F(LoadingScreenTest, ARestartLoadsNothing) {
    bool restarted = false;
    director.script = [&](const std::string& state, int frame) {
        Application& application = Application::getInstance();
        if (frame != 2)
            return;
        if (state == "Level15") {
            application.setState("Level16");
        } else if (!restarted) {
            restarted = true;
            recorded.clear();
            application.restart();
        } else {
            application.quit();
        }
    };
    Run();
    ASSERT_FALSE(recorded.empty());
    for (const DrawnFrame& frame : recorded) {
        EXPECT_FALSE(frame.loading);
        EXPECT_FALSE(frame.screenShown);
    }
}

// Without a fade on "FadingObject" there is nothing to wait for: only the texture frames run, and
// no cursor is needed.
TEST_F(LoadingScreenTest, AFadingObjectWithoutFadeLeavesNoFadeToWaitFor) {
    director.script = [&](const std::string& state, int frame) {
        Application& application = Application::getInstance();
        if (state == "Level15" && frame == 1)
            Factory::CreateArchetype("FadelessFadingObject", true);
        if (frame != 2)
            return;
        if (state == "Level15")
            application.setState("Level16");
        else
            application.quit();
    };
    Run();
    const std::vector<DrawnFrame> loading = LoadingOf("Level16");
    EXPECT_EQ(loading.size(), 5u);
    for (const DrawnFrame& frame : loading)
        EXPECT_TRUE(frame.screenShown);
    EXPECT_EQ(log.find("RunFadeLoop"), std::string::npos) << log;
}

TEST_F(LoadingScreenTest, AFinishedLevelShowsTheScreenUnderTheBlackFade) {
    director.script = [&](const std::string& state, int frame) {
        Application& application = Application::getInstance();
        if (state == "Level15" && frame == 2)
            application.setState("Level1");
        if (state == "Level1" && frame == 3)
            Factory::FindObject("NextLevelLoader")->GetComponent<NextLevelLoader>()->EndLevel();
        if (state == "Level2" && frame == 1)
            application.quit();
    };
    Run();
    const DrawnFrame* last = nullptr;
    for (const DrawnFrame& frame : recorded)
        if (!frame.loading && frame.state == "Level1")
            last = &frame;
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->screenShown);
    EXPECT_EQ(last->fadeAlpha, 255);
    const std::array<unsigned char, 4> black{0, 0, 0, 255};
    EXPECT_EQ(last->centre, black);
    // Until then the level ran without it.
    ASSERT_NE(FirstRunning("Level1"), nullptr);
    EXPECT_FALSE(FirstRunning("Level1")->screenShown);
    EXPECT_NE(FirstRunning("Level2"), nullptr);
}

} // namespace

// The shipped sandbox, run by the real game on the bundled data as the first state: its torch
// sheet plays, its text shows, and Control with Z, X and C shows the red FPS text, which the next
// level's FPS text keeps.
#include "app/Application.h"
#include "app/EntryPoint.h"
#include "app/FrameRateController.h"
#include "app/Input.h"
#include "app/LevelStart.h"
#include "foundation/events/ListenerHandler.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GL.h"
#include "graphics/Letterbox.h"
#include "graphics/RenderEvents.h"
#include "graphics/SpriteLayer.h"
#include "graphics/SpriteTextComponent.h"
#include "graphics/Texture.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "platform/Window.h"
#include "support/FakeClock.h"
#include "support/WorkingFolder.h"

#include "AppDriver.h"

#include <gtest/gtest.h>

#include <json/json.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

constexpr const char* kSandbox = "Level7";
// Control, Z, X and C.
constexpr std::uint64_t kKeys[] = {17, 'Z', 'X', 'C'};

// Runs code of the test after everything else of the frame's update has run, the debug keys
// included, and counts red pixels of the FPS corner when the frame is drawn.
class LateWatcher : public kesh::ListenerHandler {
public:
    LateWatcher() {
        name = "LateWatcher";
        Subscribe<LateWatcher, const LogicUpdateEvent>(this, &LateWatcher::OnFrame);
        Subscribe<LateWatcher, PostRenderEvent>(this, &LateWatcher::OnDrawn);
    }

    std::function<void(const LogicUpdateEvent&)> onFrame;
    // Red pixels inside the top-left corner of the virtual screen, by the frame that drew them.
    std::map<int, int> redPixels;
    int frame = 0;

private:
    void OnFrame(const LogicUpdateEvent& event) {
        frame = event.frame;
        if (onFrame)
            onFrame(event);
    }
    void OnDrawn(PostRenderEvent&) {
        const platform::WindowSize client = platform::GetClientSize();
        const Letterbox box = ComputeLetterbox(client.width, client.height);
        const float perUnit = box.width / static_cast<float>(kVirtualWidth);
        // The FPS text starts at (-627.2, 338.4) and is drawn at 0.3 of the glyph size.
        const int left = static_cast<int>(box.offsetX + (-630.0f + 640.0f) * perUnit);
        const int right = static_cast<int>(box.offsetX + (-540.0f + 640.0f) * perUnit);
        const int bottom = static_cast<int>(box.offsetY + (330.0f + 360.0f) * perUnit);
        const int top = static_cast<int>(box.offsetY + (352.0f + 360.0f) * perUnit);
        int red = 0;
        for (int y = bottom; y <= top; ++y)
            for (int x = left; x <= right; ++x) {
                std::array<unsigned char, 4> pixel{};
                gl.ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
                red += pixel[0] > 150 && pixel[1] < 60 && pixel[2] < 60 ? 1 : 0;
            }
        redPixels[frame] = red;
    }
};

std::shared_ptr<SpriteTextComponent> FpsText() {
    const std::shared_ptr<Entity> text = FpsTextReference().lock();
    return text ? text->GetComponent<SpriteTextComponent>() : nullptr;
}

// The game on the bundled data, started in the sandbox (the shipped game opens on the intro), in
// steady frames of about 1/60 s; `onFrame` plays the game's code.
void RunShippedGame(const std::function<void(const std::string&, const LogicUpdateEvent&)>& onFrame) {
    WorkingFolder folder(QUELLON_SOURCE_DIR);
    Json::Value settings;
    std::ifstream("data/load/Application.json") >> settings;
    settings["initial_state"] = kSandbox;
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / ("sandbox_first_" + std::to_string(getpid()) + ".json");
    std::ofstream(copy) << settings;
    FakeClock clock;
    clock.AdvanceOnEveryReading(4000);
    Director director;
    director.collectLog = false;
    director.onFrame = onFrame;
    EXPECT_EQ(RunGame(copy.string()), 0);
    std::filesystem::remove(copy);
}

TEST(SandboxRenderingTest, TheTorchPlaysInTheFirstStateAndTheTextShows) {
    std::set<int> frames;
    bool checked = false;
    const auto onFrame = [&](const std::string& state, const LogicUpdateEvent& event) {
        Application& application = Application::getInstance();
        ASSERT_EQ(state, kSandbox) << "the shipped first state";
        const std::shared_ptr<Entity> torch = Factory::FindObject("torch");
        ASSERT_TRUE(torch);
        const auto animation = torch->GetComponent<AnimationComponent>();
        ASSERT_TRUE(animation);
        ASSERT_TRUE(animation->getCurrentAnimation()) << "bound although this is the first load";
        frames.insert(animation->getCurrFrame());
        if (event.frame < 120)
            return;
        const auto renderable = torch->GetComponent<RenderableComponent>();
        EXPECT_EQ(renderable->getTexture()->GetName(), "torch_flame");
        EXPECT_EQ(frames.size(), 8u) << "every cell shows within two seconds";
        const std::shared_ptr<Entity> text = Factory::FindObject("sandbox_text");
        ASSERT_TRUE(text);
        const auto component = text->GetComponent<SpriteTextComponent>();
        ASSERT_TRUE(component);
        EXPECT_EQ(component->text.value, "Quellon sandbox\nsheets, text, layers");
        EXPECT_EQ(component->getSpriteLayer()->getName(), "HUDLayer");
        EXPECT_TRUE(component->getFont());
        checked = true;
        application.quit();
    };
    RunShippedGame(onFrame);
    EXPECT_TRUE(checked);
}

TEST(SandboxRenderingTest, ControlZXAndCShowTheRedFpsTextWhichTheNextLevelKeeps) {
    std::unique_ptr<LateWatcher> late;
    // After the level's fade-in (0.6 s), which darkens everything the fade layer covers, and once
    // the view has come to rest on the hero: while it still trails the walk in, the test cards'
    // red corners pass the top left.
    constexpr int kPress = 150;
    std::string shownText;
    std::string expectedText;
    bool nextLevelChecked = false;
    const auto onFrame = [&](const std::string& state, const LogicUpdateEvent& event) {
        Application& application = Application::getInstance();
        if (state != kSandbox) {
            if (event.frame == 0) {
                ASSERT_TRUE(FpsText());
                EXPECT_TRUE(FpsText()->visible.value) << "the next level's text starts visible";
                nextLevelChecked = true;
            }
            application.quit();
            return;
        }
        if (event.frame == 0) {
            // Registered now, it runs after the debug keys from the next frame on.
            late = std::make_unique<LateWatcher>();
            late->onFrame = [&](const LogicUpdateEvent& update) {
                if (update.frame == kPress + 1) {
                    std::ostringstream rate;
                    rate << "FPS: " << FrameRateController::getFramesPerSecond();
                    expectedText = rate.str();
                    shownText = FpsText() ? FpsText()->text.value : "";
                }
            };
            const std::shared_ptr<SpriteTextComponent> text = FpsText();
            ASSERT_TRUE(text);
            EXPECT_FALSE(text->visible.value);
            EXPECT_EQ(text->color.value, Color(255, 0, 0, 255));
            EXPECT_EQ(text->getSpriteLayer()->getName(), "HUDLayer");
            EXPECT_EQ(text->z_order.value, 2147483647);
        }
        if (event.frame == kPress) {
            for (const std::uint64_t key : kKeys)
                HandleInputMessage(platform::MessageKind::KeyDown, key);
        }
        if (event.frame == kPress + 3) {
            EXPECT_TRUE(FpsText()->visible.value);
            EXPECT_TRUE(FpsTextVisible());
            for (const std::uint64_t key : kKeys)
                HandleInputMessage(platform::MessageKind::KeyUp, key);
            application.setState("Level1");
        }
    };
    RunShippedGame(onFrame);
    FpsTextVisible() = false;
    EXPECT_TRUE(nextLevelChecked);
    EXPECT_EQ(shownText, expectedText);
    EXPECT_EQ(shownText.rfind("FPS: ", 0), 0u);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->redPixels[kPress], 0) << "hidden before the keys";
    EXPECT_GT(late->redPixels[kPress + 2], 5) << "red at the top left once shown";
}

} // namespace

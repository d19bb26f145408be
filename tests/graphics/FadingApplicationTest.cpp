// Fades in the whole game loop: a small data folder run by the real application from the
// repository root (so the shipped shaders load), with the shipped "FadingObject" archetype.
#include "app/Application.h"
#include "foundation/events/ListenerHandler.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/FadingComponent.h"
#include "graphics/GL.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "support/LogCapture.h"

#include "PngFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

std::string Folder() {
    return std::string(std::getenv("HOME")) + "/fading-game/";
}

void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(Folder() + name).parent_path());
    std::ofstream(Folder() + name) << text;
}

class FrameWatcher : public kesh::ListenerHandler {
public:
    FrameWatcher() { Subscribe<FrameWatcher, const LogicUpdateEvent>(this, &FrameWatcher::OnFrame); }
    std::function<void(const std::string& state, const LogicUpdateEvent&)> onFrame;

private:
    void OnFrame(const LogicUpdateEvent& event) {
        ClearLog();
        Application& application = Application::getInstance();
        onFrame(application.getCurrentStateName(), event);
        if (event.frame > 400)
            application.quit();
    }
};

// Two states over one layer file; the first names its objects' texture and layer itself. With
// the limiter on, frames last 1/60 s.
void WriteGame() {
    const std::string state = R"({"name": "%s", "Load": {"Layers_Cameras_file": "layers.json",
        "Textures_file": ["textures.json"]}, "Init": {"Level_data_file": "%s.json"}})";
    const auto stateOf = [&](const std::string& name) {
        std::string text = state;
        for (std::size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s"))
            text.replace(at, 2, name);
        return text;
    };
    Write("Application.json",
          "{\"folder\": \"" + Folder() +
              "\", \"window_name\": \"Fading\", \"enable_vsync\": true, \"master_volume\": 0, "
              "\"Archetypes_file\": \"archetypes.json\", \"full_screen\": false, "
              "\"initial_state\": \"First\", \"GameStates\": [" +
              stateOf("First") + ", " + stateOf("Second") + "]}");
    Write("layers.json", R"({"SpriteLayers": {"SpriteLayer": [
        {"name": "T_Layer", "visible": true, "z_order": 0, "use_viewport": false},
        {"name": "FadeLayer", "visible": true, "z_order": 98, "use_viewport": false}]}})");
    WriteSolidPng(Folder() + "green.png", 4, 4, {0, 255, 0, 255});
    Write("textures.json", "{\"UnloadAll\": true, \"Textures\": {\"Texture\": [[\"T_green\", \"" + Folder() +
                               "green.png\"]]}}");
    Write("archetypes.json", "{\"file_path\": \"" + Folder() +
                                 "archetypes/\", \"extension\": \".json\", \"Archetypes\": [\"T_Sprite\", "
                                 "\"T_Fader\", \"FadingObject\"]}");
    Write("archetypes/T_Sprite.json", R"({"Entity": {"name": "T_Sprite"}, "components": {
        "TransformComponent": {"translation": [0, 0], "scale": [400, 400], "orientation": 0},
        "RenderableComponent": {"mesh": "Quad", "program": "Simple", "sprite_layer": "T_Layer",
                                "texture": "T_green"}}})");
    Write("archetypes/T_Fader.json", R"({"Entity": {"name": "T_Fader"}, "components": {
        "TransformComponent": {"translation": [0, 0], "scale": [10, 10], "orientation": 0},
        "RenderableComponent": {"mesh": "Quad", "program": "Simple", "sprite_layer": "T_Layer"},
        "FadingComponent": {"interp_time": 0.05}}})");
    std::ifstream shipped(std::string(QUELLON_SOURCE_DIR) + "/data/archetypes/FadingObject.json");
    std::stringstream text;
    text << shipped.rdbuf();
    Write("archetypes/FadingObject.json", text.str());
    Write("First.json",
          R"({"objects": [{"archetype": "T_Fader", "properties": {"CogPath": {"name": "fader", "id": 1},
        "class RenderableComponent": {"layer_name": "T_Layer"}}}]})");
    Write(
        "Second.json",
        R"({"objects": [{"archetype": "T_Sprite", "properties": {"CogPath": {"name": "sprite", "id": 1}}}]})");
}

// The centre of the letterboxed picture: the window is 1229 x 720, its GL surface 1280 x 720.
Rgba CentrePixel() {
    Rgba pixel{};
    gl.ReadPixels(614, 360, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

void RunGame(Application& application) {
    for (int states = 0; application.getNextStateId() != Application::kQuit && states < 6; ++states)
        application.RunState();
}

class FadingApplicationTest : public testing::Test {
protected:
    void SetUp() override {
        WriteGame();
        ClearLog();
    }
    void TearDown() override { std::filesystem::remove_all(Folder()); }
};

TEST_F(FadingApplicationTest, AFadeAskedToRestartRestartsTheStateOnce) {
    Application application(Folder() + "Application.json");
    int runs = 0;
    bool secondFadeFinished = false;
    FrameWatcher watcher;
    watcher.onFrame = [&](const std::string& state, const LogicUpdateEvent& event) {
        ASSERT_EQ(state, "First");
        if (event.frame == 0)
            ++runs;
        const std::shared_ptr<Entity> fader = Factory::FindObject("fader");
        ASSERT_NE(fader, nullptr);
        const auto fade = fader->GetComponent<FadingComponent>();
        if (event.frame == 1) {
            fade->FadeOut();
            if (runs == 1)
                fade->restart_when_done = true;
        }
        if (runs == 2 && event.frame == 30) {
            secondFadeFinished = fade->colorCurve.isFinished() && fade->IsCurrentState("Idle");
            application.quit();
        }
    };
    RunGame(application);
    EXPECT_EQ(runs, 2) << "one restart for the fade that asked for it, none for the second";
    EXPECT_TRUE(secondFadeFinished);
}

TEST_F(FadingApplicationTest, TheShippedFadeHidesTheSceneInBlackAndShowsItAfterSixTenths) {
    Application application(Folder() + "Application.json");
    std::shared_ptr<FadingComponent> fade;
    float elapsed = 0.0f;
    Rgba early{};
    Rgba late{};
    FrameWatcher watcher;
    watcher.onFrame = [&](const std::string& state, const LogicUpdateEvent& event) {
        if (state == "First") {
            if (event.frame == 2)
                application.setState("Second");
            return;
        }
        if (event.frame == 1) {
            // Made by name, as the loading screen, menus and level loader make it.
            const std::shared_ptr<Entity> black = Factory::CreateArchetype("FadingObject", true);
            ASSERT_NE(black, nullptr);
            EXPECT_TRUE(black->isPersistent());
            fade = black->GetComponent<FadingComponent>();
            fade->FadeIn();
            return;
        }
        if (!fade)
            return;
        elapsed += event.dt;
        if (event.frame == 3)
            early = CentrePixel();
        if (elapsed > 0.75f) {
            late = CentrePixel();
            application.quit();
        }
    };
    RunGame(application);
    EXPECT_LT(early[1], 40) << "still black over the green sprite";
    EXPECT_EQ(late, (Rgba{0, 255, 0, 255})) << "the scene shows once the fade is over";
    EXPECT_TRUE(fade->IsCurrentState("Idle"));
}

} // namespace

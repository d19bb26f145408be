// Fades in the whole game loop: a small data folder run by the real application from the
// repository root (so the shipped shaders load), with the shipped "FadingObject" archetype.
#include "graphics/FadingComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"

#include "GameFolderSupport.h"
#include "PngFixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Two states over one layer file; the first names its objects' texture and layer itself. With
// the limiter on, frames last 1/60 s.
void WriteGame(const GameFolder& game) {
    const std::string& folder = game.path;
    game.WriteSettings({{"First", "textures.json"}, {"Second", "textures.json"}}, true);
    game.Write("layers.json", R"({"SpriteLayers": {"SpriteLayer": [
        {"name": "T_Layer", "visible": true, "z_order": 0, "use_viewport": false},
        {"name": "FadeLayer", "visible": true, "z_order": 98, "use_viewport": false}]}})");
    WriteSolidPng(folder + "green.png", 4, 4, {0, 255, 0, 255});
    game.Write("textures.json", "{\"UnloadAll\": true, \"Textures\": {\"Texture\": [[\"T_green\", \"" +
                                    folder + "green.png\"]]}}");
    game.Write("archetypes.json",
               "{\"file_path\": \"" + folder +
                   "archetypes/\", \"extension\": \".json\", \"Archetypes\": [\"T_Sprite\", "
                   "\"T_Fader\", \"FadingObject\"]}");
    game.Write("archetypes/T_Sprite.json", R"({"Entity": {"name": "T_Sprite"}, "components": {
        "TransformComponent": {"translation": [0, 0], "scale": [400, 400], "orientation": 0},
        "RenderableComponent": {"mesh": "Quad", "program": "Simple", "sprite_layer": "T_Layer",
                                "texture": "T_green"}}})");
    // At 1/60 s a frame, 0.05 s is over after about three frames, so a test can wait for the end
    // of a fade cheaply.
    game.Write("archetypes/T_Fader.json", R"({"Entity": {"name": "T_Fader"}, "components": {
        "TransformComponent": {"translation": [0, 0], "scale": [10, 10], "orientation": 0},
        "RenderableComponent": {"mesh": "Quad", "program": "Simple", "sprite_layer": "T_Layer"},
        "FadingComponent": {"interp_time": 0.05}}})");
    // archetypes.json names one directory for its archetypes, so the shipped file is copied in
    // beside the small ones.
    std::ifstream shipped(std::string(QUELLON_SOURCE_DIR) + "/data/archetypes/FadingObject.json");
    std::stringstream text;
    text << shipped.rdbuf();
    game.Write("archetypes/FadingObject.json", text.str());
    game.Write("First.json",
               R"({"objects": [{"archetype": "T_Fader", "properties": {"CogPath": {"name": "fader", "id": 1},
        "class RenderableComponent": {"layer_name": "T_Layer"}}}]})");
    game.Write(
        "Second.json",
        R"({"objects": [{"archetype": "T_Sprite", "properties": {"CogPath": {"name": "sprite", "id": 1}}}]})");
}

class FadingApplicationTest : public testing::Test {
protected:
    void SetUp() override {
        WriteGame(game);
        ClearLog();
    }

    const GameFolder game{"fading-game"};
};

// The first run's fade asks for a restart and the second run's does not. Frame numbers start at 0
// again with each run, which is how runs is counted. Another restart before frame 30 of the second
// run would raise runs to 3 and keep the closing check from being reached.
TEST_F(FadingApplicationTest, AFadeAskedToRestartRestartsTheStateOnce) {
    Application application(game.path + "Application.json");
    int runs = 0;
    bool secondFadeFinished = false;
    FrameWatcher watcher;
    watcher.lastFrame = 400;
    watcher.onFrame = [&](const std::string& state, const LogicUpdateEvent& event) {
        // A failed ASSERT returns from this callback only; it does not leave the test function.
        ASSERT_EQ(state, "First");
        if (event.frame == 0)
            ++runs;
        // Looked up by name in each frame, since a pointer kept from the first run could refer to
        // the fader from before the restart.
        const std::shared_ptr<Entity> fader = Factory::FindObject("fader");
        ASSERT_NE(fader, nullptr);
        const auto fade = fader->GetComponent<FadingComponent>();
        if (event.frame == 1) {
            fade->FadeOut();
            if (runs == 1)
                fade->restart_when_done = true;
        }
        // The second fade begins at frame 1 and needs about three frames, so by frame 30 it is
        // long done and an unwanted restart has had time to show.
        if (runs == 2 && event.frame == 30) {
            secondFadeFinished = fade->colorCurve.isFinished() && fade->IsCurrentState("Idle");
            application.quit();
        }
    };
    RunGame(application);
    EXPECT_EQ(runs, 2) << "one restart for the fade that asked for it, none for the second";
    EXPECT_TRUE(secondFadeFinished);
}

// The first state only leads to the second, where the fade is made at frame 1. The green channel
// is the value to watch: near 0 while black covers the sprite, 255 once the black is gone.
TEST_F(FadingApplicationTest, TheShippedFadeHidesTheSceneInBlackAndShowsItAfterSixTenths) {
    Application application(game.path + "Application.json");
    // Held outside the callback, so that the component can still be asked for its state after the
    // game has ended.
    std::shared_ptr<FadingComponent> fade;
    float elapsed = 0.0f;
    std::array<unsigned char, 4> early{};
    std::array<unsigned char, 4> late{};
    FrameWatcher watcher;
    watcher.lastFrame = 400;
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
        // Counts from the frame after the fade was started, as the branch above returns first.
        // Summing frame times instead of counting frames keeps the check independent of the frame
        // rate.
        elapsed += event.dt;
        // Two frames after the start is about 0.03 s of 0.6 s, so only a little green may show
        // through.
        if (event.frame == 3)
            early = CentrePixel();
        // The margin of 0.15 s over the fade's length also leaves the state machine time to reach
        // Idle.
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

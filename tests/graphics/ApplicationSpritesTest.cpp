// The whole game loop on a small data folder: the application runs from the repository root
// (so the shipped shaders load) with a settings file whose "folder" is the fixture folder.
#include "app/Application.h"
#include "foundation/events/ListenerHandler.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/GL.h"
#include "support/LogCapture.h"

#include "PngFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

std::string Folder() {
    return std::string(std::getenv("HOME")) + "/sprites-game/";
}

void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(Folder() + name).parent_path());
    std::ofstream(Folder() + name) << text;
}

// Counts the render passes' clears, so a test can tell how many frames ran.
struct ClearCounter {
    static inline int clears = 0;
    static inline PFNGLCLEARPROC real = nullptr;
    static void APIENTRY Count(GLbitfield mask) {
        ++clears;
        real(mask);
    }
};

class FrameWatcher : public kesh::ListenerHandler {
public:
    FrameWatcher() { Subscribe<FrameWatcher, const LogicUpdateEvent>(this, &FrameWatcher::OnFrame); }
    std::function<void(const std::string& state, int frame)> onFrame;
    std::string log;

private:
    void OnFrame(const LogicUpdateEvent& event) {
        // Before the frame step hands the buffer to the log file.
        log += LogText();
        ClearLog();
        Application& application = Application::getInstance();
        onFrame(application.getCurrentStateName(), event.frame);
        if (event.frame > 100)
            application.quit();
    }
};

void WriteGame() {
    const std::string state = R"({"name": "%s", "Load": {"Layers_Cameras_file": "layers.json",
        "Textures_file": ["%s_textures.json"]}, "Init": {"Level_data_file": "%s.json"}})";
    const auto stateOf = [&](const std::string& name) {
        std::string text = state;
        for (std::size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s"))
            text.replace(at, 2, name);
        return text;
    };
    Write("Application.json",
          "{\"folder\": \"" + Folder() +
              "\", \"window_name\": \"Sprites\", \"enable_vsync\": false, \"master_volume\": 0, "
              "\"Archetypes_file\": \"archetypes.json\", \"full_screen\": false, "
              "\"initial_state\": \"First\", \"GameStates\": [" +
              stateOf("First") + ", " + stateOf("Second") + "]}");
    Write("layers.json",
          R"({"SpriteLayers": {"SpriteLayer": [{"name": "T_Layer", "visible": true, "z_order": 0,
        "use_viewport": false}]}})");
    WriteSolidPng(Folder() + "red.png", 4, 4, {255, 0, 0, 255});
    WriteSolidPng(Folder() + "green.png", 4, 4, {0, 255, 0, 255});
    Write("First_textures.json",
          "{\"UnloadAll\": true, \"Textures\": {\"Texture\": [[\"T_red\", \"" + Folder() + "red.png\"]]}}");
    Write("Second_textures.json", "{\"UnloadAll\": true, \"Textures\": {\"Texture\": [[\"T_green\", \"" +
                                      Folder() + "green.png\"], [\"T_none\", \"" + Folder() +
                                      "none.png\"], [\"T_also\", \"" + Folder() + "red.png\"]]}}");
    Write("archetypes.json", "{\"file_path\": \"" + Folder() +
                                 "archetypes/\", \"extension\": \".json\", \"Archetypes\": [\"T_Sprite\"]}");
    Write("archetypes/T_Sprite.json", R"({"Entity": {"name": "T_Sprite"}, "components": {
        "TransformComponent": {"translation": [0, 0], "scale": [400, 400], "orientation": 0},
        "RenderableComponent": {"mesh": "Quad", "program": "Simple", "sprite_layer": "T_Layer",
                                "texture": "T_green"}}})");
    // The archetype's texture is not in the first state's table: its object names its own.
    Write("First.json",
          R"({"objects": [{"archetype": "T_Sprite", "properties": {"CogPath": {"name": "a", "id": 1},
        "class RenderableComponent": {"texture_name": "T_red", "layer_name": "T_Layer"}}}]})");
    Write("Second.json",
          R"({"objects": [{"archetype": "T_Sprite", "properties": {"CogPath": {"name": "b", "id": 1}}}]})");
}

// The centre of the letterboxed picture: the window is 1229 x 720, its GL surface 1280 x 720.
std::array<unsigned char, 4> CentrePixel() {
    std::array<unsigned char, 4> pixel{};
    gl.ReadPixels(614, 360, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

TEST(ApplicationSpritesTest, StatesDrawTheirScenesAndLaterLoadsRebindArchetypes) {
    WriteGame();
    ClearLog();
    Application application(Folder() + "Application.json");
    ClearCounter::real = gl.Clear;
    gl.Clear = &ClearCounter::Count;

    std::map<std::string, std::array<unsigned char, 4>> seen;
    int clearsWhenLeaving = 0;
    int clearsWhenArriving = 0;
    FrameWatcher watcher;
    watcher.onFrame = [&](const std::string& state, int frame) {
        // The picture of the previous frame is still in the buffer.
        if (frame == 2)
            seen[state] = CentrePixel();
        if (state == "First" && frame == 2) {
            application.setState("Second");
            clearsWhenLeaving = ClearCounter::clears;
        }
        if (state == "Second" && frame == 0)
            clearsWhenArriving = ClearCounter::clears;
        if (state == "Second" && frame == 2)
            application.quit();
    };
    for (int states = 0; application.getNextStateId() != Application::kQuit && states < 5; ++states)
        application.RunState();

    EXPECT_EQ(seen["First"], (std::array<unsigned char, 4>{255, 0, 0, 255}));
    EXPECT_EQ(seen["Second"], (std::array<unsigned char, 4>{0, 255, 0, 255}));
    // Two clears a pass: the last frame of the first state, then one loading frame per record.
    EXPECT_EQ(clearsWhenArriving - clearsWhenLeaving, 2 + 3 * 2);
    const std::string& log = watcher.log;
    EXPECT_NE(log.find("Textures loaded: 3\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("ERROR"), log.find("ERROR Texture::Load")) << "only the missing image is an error";
    std::filesystem::remove_all(Folder());
}

} // namespace

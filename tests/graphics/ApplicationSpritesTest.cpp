// Sprites in the whole game loop, through two states.
#include "GameFolderSupport.h"
#include "PngFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Counts the render passes' clears, so a test can tell how many frames ran.
struct ClearCounter {
    // Static because the GL table takes a plain function pointer, which cannot carry an object
    // along.
    static inline int clears = 0;
    static inline PFNGLCLEARPROC real = nullptr;
    // APIENTRY gives the calling convention the GL pointer type expects.
    static void APIENTRY Count(GLbitfield mask) {
        ++clears;
        real(mask);
    }
};

void WriteGame(const GameFolder& game) {
    game.WriteSettings({{"First", "First_textures.json"}, {"Second", "Second_textures.json"}}, false);
    game.Write("layers.json",
               R"({"SpriteLayers": {"SpriteLayer": [{"name": "T_Layer", "visible": true, "z_order": 0,
        "use_viewport": false}]}})");
    const std::string& folder = game.path;
    WriteSolidPng(folder + "red.png", 4, 4, {255, 0, 0, 255});
    WriteSolidPng(folder + "green.png", 4, 4, {0, 255, 0, 255});
    game.Write("First_textures.json", "{\"UnloadAll\": true, \"Textures\": {\"Texture\": [[\"T_red\", \"" +
                                          folder + "red.png\"]]}}");
    // Three records, the middle one without an image file, so that loading has to carry on past a
    // failure.
    game.Write("Second_textures.json", "{\"UnloadAll\": true, \"Textures\": {\"Texture\": [[\"T_green\", \"" +
                                           folder + "green.png\"], [\"T_none\", \"" + folder +
                                           "none.png\"], [\"T_also\", \"" + folder + "red.png\"]]}}");
    game.Write("archetypes.json",
               "{\"file_path\": \"" + folder +
                   "archetypes/\", \"extension\": \".json\", \"Archetypes\": [\"T_Sprite\"]}");
    game.Write("archetypes/T_Sprite.json", R"({"Entity": {"name": "T_Sprite"}, "components": {
        "TransformComponent": {"translation": [0, 0], "scale": [400, 400], "orientation": 0},
        "RenderableComponent": {"mesh": "Quad", "program": "Simple", "sprite_layer": "T_Layer",
                                "texture": "T_green"}}})");
    // The archetype's texture is not in the first state's table: its object names its own.
    game.Write("First.json",
               R"({"objects": [{"archetype": "T_Sprite", "properties": {"CogPath": {"name": "a", "id": 1},
        "class RenderableComponent": {"texture_name": "T_red", "layer_name": "T_Layer"}}}]})");
    // This object names no texture and so draws with the archetype's T_green, which exists only
    // once the second table has been loaded.
    game.Write(
        "Second.json",
        R"({"objects": [{"archetype": "T_Sprite", "properties": {"CogPath": {"name": "b", "id": 1}}}]})");
}

TEST(ApplicationSpritesTest, StatesDrawTheirScenesAndLaterLoadsRebindArchetypes) {
    const GameFolder game("sprites-game");
    WriteGame(game);
    ClearLog();
    Application application(game.path + "Application.json");
    // The real function has to be saved before the table entry is replaced, or Count would call
    // itself without end.
    ClearCounter::real = gl.Clear;
    gl.Clear = &ClearCounter::Count;

    std::map<std::string, std::array<unsigned char, 4>> seen;
    int clearsWhenLeaving = 0;
    int clearsWhenArriving = 0;
    FrameWatcher watcher;
    watcher.onFrame = [&](const std::string& state, const LogicUpdateEvent& event) {
        // The watcher runs before the frame is drawn, so frame 2 sees what frame 1 left.
        const int frame = event.frame;
        // The picture of the previous frame is still in the buffer.
        if (frame == 2)
            seen[state] = CentrePixel();
        if (state == "First" && frame == 2) {
            application.setState("Second");
            // Read before the current frame has been cleared. That clear is therefore still to
            // come and makes up the 1 in the expected sum; the 3 are the records of the second
            // table.
            clearsWhenLeaving = ClearCounter::clears;
        }
        if (state == "Second" && frame == 0)
            clearsWhenArriving = ClearCounter::clears;
        if (state == "Second" && frame == 2)
            application.quit();
    };
    RunGame(application);

    EXPECT_EQ(seen["First"], (std::array<unsigned char, 4>{255, 0, 0, 255}));
    // Green shows that the archetype's texture was bound again after the second load, since it
    // could not be found during the first state.
    EXPECT_EQ(seen["Second"], (std::array<unsigned char, 4>{0, 255, 0, 255}));
    // One clear a pass: the last frame of the first state, then one loading frame per record.
    EXPECT_EQ(clearsWhenArriving - clearsWhenLeaving, 1 + 3);
    const std::string& log = watcher.log;
    EXPECT_NE(log.find("Textures loaded: 3\n"), std::string::npos) << log;
    // Both searches give the first match, so they agree when the earliest error in the log is the
    // one from loading the image.
    EXPECT_EQ(log.find("ERROR"), log.find("ERROR Texture::Load")) << "only the missing image is an error";
}

} // namespace

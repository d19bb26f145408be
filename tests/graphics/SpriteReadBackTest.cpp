/*
 * These tests check the picture itself: a small scene is loaded from files, drawn once, and single
 * pixels are read back from the window. SetUp does all the work, from writing the fixture files to
 * the one render pass, and the tests only read. WriteFixture and the tests are tied together by
 * numbers, so moving or resizing an object means working out the sampled points again. Test
 * positions are mostly virtual coordinates with the origin in the middle of the screen, which At
 * turns into window pixels.
 */
#include "SpriteTestSupport.h"

#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/Renderer.h"

#include <cmath>

namespace {

// A 1920 x 1200 window: the virtual screen fills 1920 x 1080 with bars of 60 rows above and
// below, 1.5 window pixels to a virtual unit. The layers, table, archetypes and scene are loaded
// as a game state loads them and drawn by the render pass.
class SpriteReadBackTest : public SpriteTest {
protected:
    // Replaces the base set-up to get its own window size, so it starts graphics and registers the
    // creators itself. The creators must come before the archetypes, and the archetypes before the
    // scene that names them.
    void SetUp() override {
        StartGraphics(1920, 1200);
        Factory::RegisterCreators();
        // What the window manager does when the window is sized.
        Renderer::setViewport(0, 0, 1280, 720, true, true);
        WriteFixture();
        graphics->LoadCamerasAndSpriteLayers(Folder() + "layers.json");
        graphics->LoadAllTextues(Folder() + "textures.json", false);
        Factory::LoadAllArchetypes(Folder() + "archetypes.json");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test reads pixels of
        // a scene that did not load.
        ASSERT_TRUE(Factory::LoadScene(Folder() + "scene.json"));
        graphics->Update(LogicUpdateEvent{});
    }
    void TearDown() override {
        Factory::Shutdown();
        GraphicsTest::TearDown();
    }

    // The window pixel at a virtual point, bottom-left origin.
    static Rgba At(float x, float y) {
        // Shifts the origin from the centre to the bottom-left, scales by 1.5 and adds the lower
        // bar. Virtual (0, 0) becomes pixel (960, 600), and (-590, 310) becomes (75, 1065).
        return Pixel(static_cast<int>(std::floor((x + 640.0f) * 1.5f)),
                     static_cast<int>(std::floor(60.0f + (y + 360.0f) * 1.5f)));
    }

    static void WriteFixture() {
        // The tail shared by the layer records, including the closing brace.
        const std::string layer = ", \"visible\": true, \"use_viewport\": false, \"pickable\": false}";
        // The layers are listed as z 20, 0 and 10, so file order would draw them wrongly and the
        // render pass has to sort them. Only T_Moved names a camera.
        WriteFile("layers.json", "{\"SpriteLayers\": {\"SpriteLayer\": ["
                                 "{\"name\": \"T_Moved\", \"z_order\": 20, \"camera_name\": \"T_Cam\"" +
                                     layer + ", {\"name\": \"T_Back\", \"z_order\": 0" + layer +
                                     ", {\"name\": \"T_Front\", \"z_order\": 10" + layer + "]}}");
        WriteSolidPng(Folder() + "white.png", 4, 4, {255, 255, 255, 255});
        WriteQuadrantPng(Folder() + "card.png", 8);
        WriteFile("textures.json", "{\"UnloadAll\": true, \"Textures\": {\"Texture\": [[\"T_white\", \"" +
                                       Folder() + "white.png\"], [\"T_card\", \"" + Folder() +
                                       "card.png\"]]}}");
        // Writes one archetype file with a unit transform at the origin. The scene's records
        // replace position and scale for each object.
        const auto archetype = [](const std::string& name, const std::string& components) {
            WriteFile("archetypes/" + name + ".json",
                      "{\"Entity\": {\"name\": \"" + name + "\"}, \"components\": {\"TransformComponent\": " +
                          TransformJson({}, {1, 1}) + ", " + components + "}}");
        };
        // Left without its closing brace so that each archetype can add keys before closing it.
        const std::string sprite = "\"RenderableComponent\": {\"mesh\": \"Quad\", \"program\": \"Simple\"";
        archetype("T_Sprite", sprite + "}");
        archetype("T_Additive", sprite + ", \"blend_mode\": 1}");
        archetype("T_Multiply", sprite + ", \"blend_mode\": 2}");
        archetype("T_Cam",
                  "\"Camera\": {\"name\": \"T_Cam\", \"viewport\": {\"width\": 1280, \"height\": 720}}");
        WriteFile("archetypes.json",
                  "{\"file_path\": \"" + Folder() +
                      "archetypes/\", \"extension\": \".json\", "
                      "\"Archetypes\": [\"T_Sprite\", \"T_Additive\", \"T_Multiply\", \"T_Cam\"]}");

        std::string objects;
        int id = 0;
        // Appends one object to the scene text and numbers it, giving names o1, o2 and so on. The
        // properties are raw JSON that must start with a comma, or be empty.
        const auto object = [&](const std::string& archetype, const Vector2& position, const Vector2& scale,
                                const std::string& layer, const std::string& properties) {
            const std::string number = std::to_string(++id);
            objects += std::string(objects.empty() ? "" : ", ") + "{\"archetype\": \"" + archetype +
                       "\", \"properties\": {\"CogPath\": {\"name\": \"o" + number + "\", \"id\": " + number +
                       "}, \"class TransformComponent\": {\"Transform\": " + TransformJson(position, scale) +
                       "}, \"class RenderableComponent\": {\"layer_name\": \"" + layer +
                       "\", \"texture_name\": \"T_white\"" + properties + "}}}";
        };
        const auto colour = [](int r, int g, int b, int a = 255) {
            return ", \"color\": {\"r\": " + std::to_string(r) + ", \"g\": " + std::to_string(g) +
                   ", \"b\": " + std::to_string(b) + ", \"a\": " + std::to_string(a) + "}";
        };
        // The camera's id of 100 stays clear of the ids counted up from 1 for the other objects.
        // Its scale of 2 is the zoom.
        objects +=
            "{\"archetype\": \"T_Cam\", \"properties\": {\"CogPath\": {\"name\": \"T_Cam\", \"id\": 100}, "
            "\"class TransformComponent\": {\"Transform\": " +
            TransformJson({1000, 0}, {2, 2}) + "}}}";
        // The top-left corner of the screen.
        object("T_Sprite", {-590, 310}, {100, 100}, "T_Back", "");
        // Z order within a layer (the higher one comes first in the file) and between layers.
        object("T_Sprite", {-280, 200}, {100, 100}, "T_Back", colour(255, 0, 0) + ", \"z_order\": 1");
        // Green covers x from -350 to -250 and the red one before it -330 to -230. At -290 both
        // are present and the z order decides, while at -340 there is only green.
        object("T_Sprite", {-300, 200}, {100, 100}, "T_Back", colour(0, 255, 0));
        object("T_Sprite", {-100, 200}, {100, 100}, "T_Front", colour(0, 0, 255));
        // Same place as the blue sprite, with a higher z order but in the lower layer.
        object("T_Sprite", {-100, 200}, {100, 100}, "T_Back", colour(255, 0, 0) + ", \"z_order\": 5");
        // Tint.
        object("T_Sprite", {100, 200}, {100, 100}, "T_Back", colour(255, 128, 0));
        // The test card: plain, mirrored in u, mirrored in v.
        const std::string card = ", \"texture_name\": \"T_card\"";
        // The record now holds texture_name twice, T_white first and T_card after it. The later
        // one counts, so the properties must stay behind the default in the text.
        object("T_Sprite", {300, 200}, {100, 100}, "T_Back", card);
        object("T_Sprite", {500, 200}, {100, 100}, "T_Back", card + ", \"flip_axis\": 1");
        object("T_Sprite", {500, -20}, {100, 100}, "T_Back", card + ", \"flip_axis\": 2");
        // Half transparent, additive and multiplied.
        object("T_Sprite", {-300, -100}, {100, 100}, "T_Back", colour(255, 255, 255, 128));
        // The blended sprites lie in T_Front over a plain one in T_Back, so the colour they blend
        // with is sure to be drawn first.
        object("T_Sprite", {-100, -100}, {100, 100}, "T_Back", colour(0, 255, 0));
        object("T_Additive", {-100, -100}, {100, 100}, "T_Front", colour(255, 0, 0));
        object("T_Sprite", {100, -100}, {100, 100}, "T_Back", "");
        object("T_Multiply", {100, -100}, {100, 100}, "T_Front", colour(255, 128, 0));
        // Through the camera at (1000, 0) zoomed out twice: world (1800, -400) shows at (400, -200),
        // half its size. The layers without the camera stay where they are.
        object("T_Sprite", {1800, -400}, {200, 200}, "T_Moved", colour(255, 0, 255));
        object("T_Sprite", {-500, -250}, {100, 100}, "T_Back", colour(0, 255, 255));
        WriteFile("scene.json", "{\"objects\": [" + objects + "]}");
    }
};

// The colour of the bars and of the places on screen that no sprite covers.
const Rgba kBlack{0, 0, 0, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};

TEST_F(SpriteReadBackTest, ACornerSpriteCoversItsWindowPixelsInsideTheBars) {
    // Columns 0 to 149 and rows 60 to 209 from the top, which are 990 to 1139 from the bottom.
    EXPECT_EQ(Pixel(0, 1139), kWhite);
    // The sprite spans virtual x from -640 to -540 and y from 260 to 360. That makes 100 * 1.5 =
    // 150 columns, and rows from 60 + 620 * 1.5 = 990 up to but not including 1140. The pixels
    // just inside and just outside these edges are compared.
    EXPECT_EQ(Pixel(149, 990), kWhite);
    EXPECT_EQ(Pixel(150, 1100), kBlack);
    EXPECT_EQ(Pixel(10, 989), kBlack);
    EXPECT_EQ(Pixel(10, 1140), kBlack) << "the bar above";
    EXPECT_EQ(Pixel(960, 1199), kBlack);
    EXPECT_EQ(Pixel(960, 0), kBlack) << "the bar below";
    EXPECT_EQ(Pixel(960, 59), kBlack);
}

TEST_F(SpriteReadBackTest, ZOrderDecidesWithinAndBetweenLayers) {
    EXPECT_EQ(At(-290, 200), kRed) << "the higher z order of the layer on top";
    EXPECT_EQ(At(-340, 200), kGreen);
    // The red sprite beneath has z order 5, but that only counts inside T_Back. T_Front has layer
    // z order 10 against 0 and is drawn later.
    EXPECT_EQ(At(-100, 200), kBlue) << "the layer above wins whatever the z orders inside";
}

TEST_F(SpriteReadBackTest, TintFlipsAndBlendModesShow) {
    // The texture is plain white, so the result is the sprite's colour itself.
    EXPECT_EQ(At(100, 200), (Rgba{255, 128, 0, 255}));
    // The card's quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
    EXPECT_EQ(At(280, 220), kRed);
    // The card is centred at (300, 200) and 100 wide, so offsets of 20 fall well inside a
    // quadrant, away from the seams.
    EXPECT_EQ(At(320, 220), kGreen);
    EXPECT_EQ(At(280, 180), kBlue);
    EXPECT_EQ(At(480, 220), kGreen) << "bit 0 mirrors u";
    EXPECT_EQ(At(520, 220), kRed);
    // This card is centred at y -20, so y 0 is in its upper half and y -40 in its lower half.
    // Unflipped, they would show red and blue.
    EXPECT_EQ(At(480, 0), kBlue) << "bit 1 mirrors v";
    EXPECT_EQ(At(480, -40), kRed);

    // White at alpha 128 over black gives 255 * 128 / 255 = 128. The margin of 2 allows for
    // rounding, and alpha itself is not compared.
    const Rgba half = At(-300, -100);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(half[channel], 128, 2);
    EXPECT_EQ(At(-100, -100), (Rgba{255, 255, 0, 255})) << "red added to green";
    EXPECT_EQ(At(100, -100), (Rgba{255, 128, 0, 255})) << "white multiplied";
}

TEST_F(SpriteReadBackTest, AMovedAndZoomedCameraMovesAndScalesItsLayerOnly) {
    const Rgba magenta{255, 0, 255, 255};
    EXPECT_EQ(At(400, -200), magenta);
    // The sprite is 200 wide in the world and 100 on screen, so it covers x from 350 to 450. The
    // points at 445 and 455 lie on either side of its right edge.
    EXPECT_EQ(At(445, -200), magenta);
    EXPECT_EQ(At(455, -200), kBlack);
    const Rgba cyan{0, 255, 255, 255};
    // The cyan sprite ends at x -450, between these two points. Seen through the camera its centre
    // would be at (-500 - 1000) / 2 = -750, off the screen.
    EXPECT_EQ(At(-455, -250), cyan);
    EXPECT_EQ(At(-445, -250), kBlack);
}

} // namespace

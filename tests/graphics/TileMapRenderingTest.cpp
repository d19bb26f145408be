#include "AnimationTestSupport.h"
#include "GLRecorder.h"

#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/LightSpriteLayer.h"
#include "graphics/Program.h"
#include "graphics/RenderTexture.h"
#include "graphics/Renderer.h"
#include "graphics/TileMapRenderingComponent.h"
#include "physics/TileMapComponent.h"

#include <limits>
#include <map>

namespace {

const Rgba kBlack{0, 0, 0, 255};
const Rgba kBlue{0, 0, 255, 255};

// Cell k of the fixture sheet.
Rgba CellColor(int k) {
    return Rgba{static_cast<unsigned char>(30 * k), 200, static_cast<unsigned char>(250 - 30 * k), 255};
}

// A tile map and its renderer made from fixture files: a 4 x 4 sheet of 4-pixel cells, each its
// own colour ("T_sheet" and its animation), and a blue fill ("T_fill").
class TileMapRenderingTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        RegisterTileMapCreator();
        std::vector<Rgba> sheet(16 * 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                sheet[static_cast<std::size_t>(y * 16 + x)] = CellColor((y / 4) * 4 + x / 4);
        AddTexture("T_sheet", sheet, 16);
        AddAnimation("T_sheet", 4, 4, 16, "[0]", "T_sheet");
        AddTexture("T_fill", kBlue, 8);
        Renderer::setViewport(0, 0, 1280, 720, true, true);
    }

    static std::shared_ptr<Texture> AddTexture(const std::string& name, const std::vector<Rgba>& pixels,
                                               int size, const std::string& file = "") {
        auto texture = std::make_shared<Texture>();
        Json::Value record(Json::arrayValue);
        record.append(name);
        record.append(WritePng(Folder() + (file.empty() ? name : file) + ".png", size, size, pixels));
        texture->Load(record);
        ResourceManager::getInstance().Add<Texture>(texture);
        return texture;
    }
    using SpriteTest::AddTexture;

    // Rows from the bottom, cells of 100 at the origin unless given.
    std::shared_ptr<Entity> MakeMap(const std::string& name, const std::string& layer,
                                    const std::vector<std::string>& ids, const std::vector<std::string>& cols,
                                    int columns, float cell = 100, const std::string& fill = "T_fill") {
        Json::Value file(Json::objectValue);
        file["rows"] = static_cast<int>(ids.size());
        file["cols"] = columns;
        file["cell_with"] = cell;
        file["cell_height"] = cell;
        for (const std::string& row : ids)
            file["tile_ids"].append(row);
        for (const std::string& row : cols)
            file["tile_cols"].append(row);
        const std::string path = WriteFile(name + ".json", Json::FastWriter().write(file));
        return MakeEntity(name,
                          "{\"TransformComponent\": " + TransformJson({}, {1, 1}) +
                              ", \"TileMapComponent\": {\"tilemap_file\": \"" + path +
                              "\"}, \"TileMapRenderingComponent\": {\"RenderableComponent\": {\"mesh\": "
                              "\"Quad\", \"program\": \"Simple\", \"sprite_layer\": \"" +
                              layer +
                              "\", \"texture\": \"T_sheet\"}, \"tileset_name\": \"T_sheet\", "
                              "\"texture_name\": \"" +
                              fill + "\"}}");
    }
    static std::shared_ptr<TileMapRenderingComponent> RendererOf(const std::shared_ptr<Entity>& map) {
        return map->GetComponent<TileMapRenderingComponent>();
    }

    void Frame() { graphics->Update(LogicUpdateEvent{}); }
    // The window pixel at a virtual point.
    static Rgba At(float x, float y) { return Pixel(static_cast<int>(x) + 640, static_cast<int>(y) + 360); }
    // A pixel of the shared mask.
    static Rgba MaskAt(int x, int y) {
        const auto mask = GraphicsSystem::getRenderTexture(TileMapRenderingComponent::kMaskName);
        gl.BindFramebuffer(GL_FRAMEBUFFER, mask->getFramebuffer());
        const Rgba pixel = Pixel(x, y);
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        return pixel;
    }
    // Cell centres of a map of cells of 100 at the origin.
    static float CellX(int column, int columns) { return (column + 0.5f) * 100 - columns * 50.0f; }
    static float CellY(int row, int rows) { return (row + 0.5f) * 100 - rows * 50.0f; }

    // Draws the renderer alone, recording; returns the number of quads drawn.
    static std::size_t RecordedDraws(TileMapRenderingComponent& renderer) {
        Renderer::BeginFrame();
        GLRecorder recorder;
        renderer.Draw(Matrix3{});
        return GLRecorder::Calls("DrawArrays").size();
    }
};

TEST_F(TileMapRenderingTest, EachCellShowsItsSheetCellAndTheFillShowsOnlyOverGroundAndRails) {
    AddLayer("T_map", 0);
    // Row 0 at the bottom. Collision 1 and 4 are filled, 2 and 3 not; ids 0 and 180 draw nothing.
    const auto map = MakeMap("T_map_entity", "T_map", {"1 2 0 0 180", "5 0 7 3 2", "0 0 0 0 0"},
                             {"0 0 1 4 2", "3 0 0 0 0", "0 0 0 0 0"}, 5);
    const auto renderer = RendererOf(map);
    EXPECT_EQ(renderer->getTilesetColumns(), 4u);
    EXPECT_EQ(renderer->getTilesetRows(), 4u);
    Frame();
    struct Case {
        int row, column;
        Rgba color;
    };
    const Case cases[] = {
        {0, 0, CellColor(1)}, {0, 1, CellColor(2)}, {0, 2, kBlue},  {0, 3, kBlue},
        {0, 4, kBlack},       {1, 0, CellColor(5)}, {1, 1, kBlack}, {1, 2, CellColor(7)},
        {1, 3, CellColor(3)}, {1, 4, CellColor(2)}, {2, 2, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.row << " column " << c.column);
        EXPECT_EQ(At(CellX(c.column, 5), CellY(c.row, 3)), c.color);
    }
    // The mask, at half the virtual resolution: red over cells 1 and 4, a little beyond their edges.
    // Cell (0, 2) spans x -50..50 (mask 295..345) and y -150..-50 (mask 105..155).
    EXPECT_EQ(MaskAt(320, 130)[0], 255);
    EXPECT_EQ(MaskAt(370, 130)[0], 255);
    EXPECT_GT(MaskAt(293, 130)[0], 0);
    EXPECT_EQ(MaskAt(289, 130)[0], 0);
    EXPECT_EQ(MaskAt(420, 130)[0], 0);
    EXPECT_EQ(MaskAt(220, 180)[0], 0);
    EXPECT_FALSE(Renderer::getRenderTarget());
}

// A 1280 x 900 window: bars of 90 pixels above and below the virtual screen.
class TileMapLetterboxTest : public TileMapRenderingTest {
protected:
    int WindowHeight() const override { return 900; }
};

TEST_F(TileMapLetterboxTest, TheBarsStayBlackAfterTheMaskIsRendered) {
    Renderer::setViewport(0, 0, 1280, 720, true, true);
    AddLayer("T_map", 0);
    // 16 x 10 cells of 100: more than the whole view, filled and tiled everywhere.
    const std::vector<std::string> rows(10, "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1");
    const auto cover = MakeMap("T_cover", "T_map", rows, rows, 16);
    Frame();
    // The centre of the cell at (0..100, 0..100), 90 rows above the window's bottom.
    EXPECT_EQ(Pixel(690, 500), CellColor(1));
    EXPECT_EQ(Pixel(640, 40), kBlack);
    EXPECT_EQ(Pixel(640, 860), kBlack);
    // The screen's letterboxed viewport is back for whatever draws next.
    EXPECT_EQ(Renderer::getViewport().width, 1280);
    EXPECT_EQ(Renderer::getViewport().height, 720);
}

TEST_F(TileMapRenderingTest, ABrenloFillAlsoMasksTheTilesDrawnFromTheCitySheet) {
    AddLayer("T_map", 0);
    AddTexture("T_city_fill", {kBlue}, 1, "Brenlo_fill");
    AddTexture("city_mask_tiles", Rgba{255, 0, 0, 255});
    const auto map = MakeMap("T_city", "T_map", {"1 0"}, {"0 1"}, 2, 100, "T_city_fill");
    const auto renderer = RendererOf(map);
    Frame();
    // The tile at x -100..0 is in the mask now, as the ground at 0..100 is.
    EXPECT_EQ(MaskAt(295, 180)[0], 255);
    EXPECT_EQ(MaskAt(345, 180)[0], 255);
    EXPECT_EQ(renderer->getTexture(), GraphicsSystem::getTexture("T_sheet"));
    EXPECT_EQ(At(-50, 0), CellColor(1));
    EXPECT_EQ(At(50, 0), kBlue);
}

TEST_F(TileMapRenderingTest, ARowDrawsItsTilesAndUploadsTheSheetCellOnlyWhenTheIdChanges) {
    AddLayer("T_map", 0);
    const auto map = MakeMap("T_row", "T_map", {"0 5 5 180 7"}, {"1 1 1 1 1"}, 5);
    const auto renderer = RendererOf(map);
    renderer->ReadEditable(ParseJsonText("{\"render_mask\": false}"));
    Renderer::BeginFrame();
    GLRecorder recorder;
    renderer->Draw(Matrix3{});
    EXPECT_EQ(GLRecorder::Calls("DrawArrays").size(), 3u);
    const int anim = GraphicsSystem::getProgram("Simple")->getUniformLocation("anim_mtx");
    EXPECT_EQ(GLRecorder::Calls("UniformMatrix3fv " + std::to_string(anim) + " ").size(), 2u);
    EXPECT_TRUE(GLRecorder::Calls("BindFramebuffer").empty());
    // Bound once for the whole row.
    EXPECT_EQ(GLRecorder::Calls("BindVertexArray").size(), 1u);
}

TEST_F(TileMapRenderingTest, OnlyTheCellsInTheCameraViewAreVisited) {
    AddLayer("T_map", 0, "T_cam");
    // 100 x 100 cells of 64, every one a tile; the view of 1280 x 720 at the centre covers columns
    // 40 to 60 and rows 44 to 55.
    const std::string row = [] {
        std::string text;
        for (int c = 0; c < 100; ++c)
            text += "1 ";
        return text;
    }();
    const auto map = MakeMap("T_big", "T_map", std::vector<std::string>(100, row), {}, 100, 64);
    const auto renderer = RendererOf(map);
    renderer->setRenderPasses(true, false);
    const auto camera = MakeCamera("T_cam", {0, 0});
    auto& placement = camera->GetComponent<TransformComponent>()->transform.get();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vector2 position;
        std::size_t draws;
    };
    // A view far outside visits nothing; corners that are not numbers read as the first cells.
    const Case cases[] = {{{0, 0}, 21u * 12u}, {{100000, 0}, 0u}, {{0, -inf}, 0u}, {{nan, nan}, 4u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.position.x << ", " << c.position.y);
        placement.translation = c.position;
        EXPECT_EQ(RecordedDraws(*renderer), c.draws);
    }
}

TEST_F(TileMapRenderingTest, NothingBreaksWithoutCameraTextureTileMapOrSize) {
    AddLayer("T_map", 0, "T_no_camera");
    // Without a tile map: the mask is cleared, nothing is drawn.
    const auto bare = MakeEntity("T_bare", "{\"TransformComponent\": " + TransformJson({}, {1, 1}) +
                                               ", \"TileMapRenderingComponent\": {\"RenderableComponent\": "
                                               "{\"mesh\": \"Quad\", \"sprite_layer\": \"T_map\"}}}");
    EXPECT_EQ(RecordedDraws(*RendererOf(bare)), 0u);
    // A map of no cells has no size: the fill has no repeat and is not drawn.
    const auto empty = MakeMap("T_empty", "T_map", {}, {}, 0);
    EXPECT_EQ(RecordedDraws(*RendererOf(empty)), 0u);
    // Without textures the tiles draw untextured and the fill is left out.
    const auto plain = MakeMap("T_plain", "T_map", {"1 1"}, {"1 1"}, 2, 100, "T_missing");
    const auto renderer = RendererOf(plain);
    renderer->SetTexture(std::shared_ptr<Texture>());
    EXPECT_EQ(RecordedDraws(*renderer), 2u + 2u);
    EXPECT_FALSE(renderer->getMaskedTexture());
}

TEST_F(TileMapRenderingTest, TheFillRepeatsItsTextureOverTheMapAndSeesTheIdentityViewWithoutCamera) {
    AddLayer("T_map", 0);
    const auto map = MakeMap("T_wide", "T_map", {"1 1 1 1", "1 1 1 1"}, {"1 1 1 1", "1 1 1 1"}, 4);
    const auto renderer = RendererOf(map);
    Renderer::BeginFrame();
    GLRecorder recorder;
    // The fill program's uniforms as uploaded, by location.
    static std::map<int, float> floats;
    static std::vector<int> useRed;
    floats.clear();
    useRed.clear();
    const auto program = GraphicsSystem::getProgram("MaskedTexture");
    static int useRedLocation;
    useRedLocation = program->getUniformLocation("use_red");
    gl.Uniform1f = [](GLint location, GLfloat value) {
        if (Renderer::getProgram() == GraphicsSystem::getProgram("MaskedTexture"))
            floats[location] = value;
        GLRecorder::real.Uniform1f(location, value);
    };
    gl.Uniform1i = [](GLint location, GLint value) {
        if (Renderer::getProgram() == GraphicsSystem::getProgram("MaskedTexture") &&
            location == useRedLocation)
            useRed.push_back(value);
        GLRecorder::real.Uniform1i(location, value);
    };
    renderer->Draw(Matrix3{});
    // 400 x 200 over 8 texels.
    EXPECT_FLOAT_EQ(renderer->getTextureRepeatU(), 50.0f);
    EXPECT_FLOAT_EQ(renderer->getTextureRepeatV(), 25.0f);
    // The identity view's corners: u from (-640 + 200) / 8 to (640 + 200) / 8.
    EXPECT_EQ(useRed, (std::vector<int>{1, 0}));
    EXPECT_FLOAT_EQ(floats[program->getUniformLocation("texture_u_start")], -55.0f);
    EXPECT_FLOAT_EQ(floats[program->getUniformLocation("texture_u")], 105.0f);
}

TEST_F(TileMapRenderingTest, AMapNamedWithBackShowsItsTilesAboveTheLightsAndOnlyItsFillBelow) {
    AddLayer("T_map", 0);
    auto lights = std::make_shared<LightSpriteLayer>();
    lights->Load(ParseJsonText(
        "{\"RenderToTextureLayer\": {\"SpriteLayer\": {\"name\": \"LightsLayer\", \"z_order\": 10, "
        "\"visible\": true, \"clear_bg\": true, \"clear_color\": {\"r\": 100, \"g\": 100, \"b\": 100, "
        "\"a\": 255}}, \"texture_transform\": " +
        TransformJson({}, {1280, 720}) +
        ", \"render_texture_name\": \"T_lights\", \"to_texture_blendmode\": 1, "
        "\"to_frame_buffer_blendmode\": "
        "2, \"program_name\": \"Screen\"}}"));
    graphics->RegisterSpriteLayer(lights);
    // "TileMap" has no "back" in its name: the lights darken its tiles.
    const auto plain = MakeMap("TileMap", "T_map", {"1 0"}, {"0 1"}, 2);
    EXPECT_FALSE(lights->getTileMap());
    Frame();
    const Rgba dimmed = At(-50, 0);
    EXPECT_LT(dimmed[1], 100);
    plain->Destroy();
    // Inside a longer word: the map hands itself over, and its tiles show as drawn.
    const auto back = MakeMap("map_background", "T_map", {"1 0"}, {"0 1"}, 2);
    EXPECT_EQ(lights->getTileMap(), back->GetComponent<TileMapComponent>());
    Frame();
    EXPECT_EQ(At(-50, 0), CellColor(1));
    // Its own layer now runs only the fill, which the lights darken.
    EXPECT_FALSE(RendererOf(back)->render_tiles.value);
    EXPECT_TRUE(RendererOf(back)->render_mask.value);
    EXPECT_EQ(At(50, 0), (Rgba{0, 0, 100, 255}));
}

TEST_F(TileMapRenderingTest, SceneLabelsSwitchPassesFillAndSheetWithItsOwnGrid) {
    AddLayer("T_map", 0);
    AddTexture("T_sheet2", Rgba{1, 2, 3, 255});
    AddAnimation("T_sheet2", 2, 8, 16, "[0]", "T_sheet2");
    const auto map = MakeMap("T_labels", "T_map", {"1"}, {"1"}, 1);
    const auto renderer = RendererOf(map);
    // The base reads "texture_name" as its own texture too: "tileset_name" puts a sheet back.
    renderer->ReadEditable(ParseJsonText("{\"texture_name\": \"T_sheet\", \"tileset_name\": \"T_sheet2\", "
                                         "\"render_tiles\": false, \"render_mask\": false}"));
    EXPECT_EQ(renderer->getMaskedTexture(), GraphicsSystem::getTexture("T_sheet"));
    EXPECT_EQ(renderer->getTexture(), GraphicsSystem::getTexture("T_sheet2"));
    EXPECT_EQ(renderer->getTilesetColumns(), 8u);
    EXPECT_EQ(renderer->getTilesetRows(), 2u);
    EXPECT_FALSE(renderer->render_tiles.value);
    EXPECT_FALSE(renderer->render_mask.value);
    Json::Value labels(Json::objectValue);
    renderer->WriteEditable(labels);
    EXPECT_EQ(labels["tileset_name"].asString(), "T_sheet2");
    EXPECT_EQ(labels["texture_name"].asString(), "T_sheet");
    // A copy keeps everything, the grid included; the record names the sheet and the fill.
    const auto copy = std::dynamic_pointer_cast<TileMapRenderingComponent>(renderer->Clone());
    EXPECT_EQ(copy->getTilesetColumns(), 8u);
    EXPECT_EQ(copy->getMaskedTexture(), renderer->getMaskedTexture());
    const Json::Value saved = renderer->Save();
    EXPECT_EQ(saved["tileset_name"].asString(), "T_sheet2");
    EXPECT_EQ(saved["texture_name"].asString(), "T_sheet");
    EXPECT_EQ(saved["RenderableComponent"]["texture"].asString(), "T_sheet2");
    // An unknown sheet keeps the grid.
    renderer->ReadEditable(ParseJsonText("{\"tileset_name\": \"T_none\"}"));
    EXPECT_EQ(renderer->getTilesetColumns(), 8u);
}

} // namespace

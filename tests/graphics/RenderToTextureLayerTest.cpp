#include "GLRecorder.h"
#include "SpriteTestSupport.h"

#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/LightSpriteLayer.h"
#include "graphics/LitTileMap.h"
#include "graphics/Program.h"
#include "graphics/RenderTexture.h"
#include "graphics/Renderer.h"
#include "physics/TileMapComponent.h"

#include <utility>

namespace {

// The renderer of a tile map as the lights layer sees it: its tiles are a quad of its colour,
// its fill draws nothing. Notes the passes of every draw.
class TilesStandIn : public RenderableComponent, public ILitTileMap {
public:
    TilesStandIn() : RenderableComponent("TilesStandIn") {}
    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    std::shared_ptr<RenderTexture> getMaskRenderTexture() const override { return mask; }
    void setRenderPasses(bool tilesPass, bool maskPass) override {
        tiles = tilesPass;
        masked = maskPass;
    }
    void Draw(const Matrix3& view) override {
        draws.emplace_back(tiles, masked);
        if (tiles)
            RenderableComponent::Draw(view);
    }

    std::shared_ptr<RenderTexture> mask;
    bool tiles = true;
    bool masked = true;
    std::vector<std::pair<bool, bool>> draws;
};

const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};

// A 1280 x 720 window, one virtual unit to a pixel. The layers come from a layer file through the
// creators, as a game state loads them, and the render pass draws them.
class RenderToTextureLayerTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        Factory::RegisterCreator<TilesStandIn>("TilesStandIn");
        Renderer::setViewport(0, 0, 1280, 720, true, true);
    }

    // "Below", a plain layer under the others, and the given collections of the layer file.
    void LoadLayers(const std::string& collections) {
        WriteFile("layers.json",
                  "{\"SpriteLayers\": {\"SpriteLayer\": [{\"name\": \"Below\", \"z_order\": 0, "
                  "\"camera_name\": \"T_cam\", \"visible\": true}], " +
                      collections + "}}");
        graphics->LoadCamerasAndSpriteLayers(Folder() + "layers.json");
        // The white ground everything else is seen over.
        ground = MakeSprite("ground", "Below", {0, 0}, {4000, 4000});
    }
    static std::string Layer(const std::string& name, const std::string& visible = "true") {
        return "{\"name\": \"" + name + "\", \"z_order\": 10, \"visible\": " + visible +
               ", \"clear_bg\": true, \"clear_color\": {\"r\": 100, \"g\": 100, \"b\": 100, \"a\": 255}}";
    }
    // Scale (1280, 720) at the origin.
    static std::string TextureKeys() {
        return "\"texture_transform\": " + TransformJson({}, {1280, 720}) +
               ", \"render_texture_name\": \"T_rt\"";
    }
    // The lights layer: additive into its texture, multiplied onto the screen.
    void LoadLights() {
        LoadLayers("\"LightSpriteLayer\": {\"RenderToTextureLayer\": {\"SpriteLayer\": " + Layer("Lights") +
                   ", " + TextureKeys() +
                   ", \"to_texture_blendmode\": 1, \"to_frame_buffer_blendmode\": 2, \"program_name\": "
                   "\"Screen\"}, \"texture_camera\": \"T_none\"}");
        lights = graphics->getSpriteLayer<LightSpriteLayer>("Lights");
        ASSERT_TRUE(lights);
    }
    void Frame() { graphics->Update(LogicUpdateEvent{}); }
    // The window pixel at a virtual point.
    static Rgba At(int x, int y) { return Pixel(x + 640, y + 360); }

    std::shared_ptr<Entity> ground;
    std::shared_ptr<LightSpriteLayer> lights;
};

TEST_F(RenderToTextureLayerTest, DrawsItsTextureAsOneQuadAtTwoThirdsOfItsSize) {
    // No blend modes and no program given: alpha blending in both steps, through "Simple".
    LoadLayers("\"RenderToTextureLayer\": [{\"SpriteLayer\": " + Layer("T_layer") + ", " + TextureKeys() +
               "}]");
    const auto layer = graphics->getSpriteLayer<RenderToTextureLayer>("T_layer");
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->to_texture_blendmode, 0);
    EXPECT_EQ(layer->to_frame_buffer_blendmode, 0);
    ASSERT_TRUE(layer->getProgram());
    EXPECT_EQ(layer->getProgram()->GetName(), "Simple");
    const auto texture = layer->getRenderTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getWidth(), 1920);
    EXPECT_EQ(texture->getHeight(), 1080);
    EXPECT_EQ(GraphicsSystem::getRenderTexture("T_rt"), texture);

    // Its clear colour is opaque grey: the quad covers the whole screen, the red sprite shows at
    // its own place, and the render target is the screen again.
    const auto red = MakeSprite("red", "T_layer", {-590, 310}, {100, 100}, "", 0,
                                ", \"color\": {\"r\": 255, \"g\": 0, \"b\": 0, \"a\": 255}");
    Frame();
    EXPECT_EQ(At(-638, 358), kRed);
    EXPECT_EQ(At(-543, 263), kRed);
    EXPECT_EQ(At(-536, 300), (Rgba{100, 100, 100, 255}));
    EXPECT_EQ(At(600, -340), (Rgba{100, 100, 100, 255}));
    EXPECT_FALSE(Renderer::getRenderTarget());
    EXPECT_EQ(layer->Save()["render_texture_name"].asString(), "T_rt");
}

TEST_F(RenderToTextureLayerTest, AHiddenLayerChangesNothingAndAShownOneRestoresTheBlendMode) {
    LoadLayers("\"RenderToTextureLayer\": [{\"SpriteLayer\": " + Layer("T_hidden", "false") + ", " +
               TextureKeys() + "}, {\"SpriteLayer\": " + Layer("T_shown") + ", " + TextureKeys() +
               ", \"to_texture_blendmode\": 0, \"to_frame_buffer_blendmode\": 2}]");
    const auto hidden = graphics->getSpriteLayer<RenderToTextureLayer>("T_hidden");
    const auto shown = graphics->getSpriteLayer<RenderToTextureLayer>("T_shown");
    ASSERT_TRUE(hidden && shown);
    Renderer::BeginFrame();
    Renderer::setBlendMode(1);
    {
        GLRecorder recorder;
        hidden->Render(LogicUpdateEvent{});
        EXPECT_TRUE(GLRecorder::Calls().empty());
    }
    GLRecorder recorder;
    shown->Render(LogicUpdateEvent{});
    EXPECT_EQ(GLRecorder::Calls("BindFramebuffer").size(), 2u);
    EXPECT_EQ(Renderer::getCurrentBlendMode(), 1);
    EXPECT_FALSE(Renderer::getRenderTarget());
}

TEST_F(RenderToTextureLayerTest, TheLightsLayerDarkensAllButItsLights) {
    LoadLights();
    EXPECT_EQ(lights->texture_camera, "T_none");
    EXPECT_TRUE(lights->Save().isNull());
    const auto light = MakeSprite("light", "Lights", {300, 0}, {200, 200}, "", 0,
                                  ", \"mesh\": \"Circular_Light\", \"blend_mode\": 1");
    Frame();
    // White times the darkness; the light's centre adds up to white again.
    EXPECT_EQ(At(-300, 0), (Rgba{100, 100, 100, 255}));
    for (const unsigned char channel : At(300, 0))
        EXPECT_GE(channel, 250);
    const Rgba rim = At(300, 90);
    EXPECT_GT(rim[0], 100);
    EXPECT_LT(rim[0], 250);
}

TEST_F(RenderToTextureLayerTest, AHandedOverMapShowsItsTilesAboveTheLightsAndOnlyItsFillBelow) {
    LoadLights();
    // "Below" looks through a camera 100 units to the right: the map's tiles, at world (100, 200),
    // show at (0, 200) in both draws.
    const auto camera = MakeCamera("T_cam", {100, 0});
    const auto map = MakeSprite("map_back", "Below", {100, 200}, {100, 100}, "", 1,
                                ", \"color\": {\"r\": 0, \"g\": 255, \"b\": 0, \"a\": 255}");
    map->RemoveComponent<RenderableComponent>();
    const auto tiles = std::make_shared<TilesStandIn>();
    tiles->setSelf(tiles);
    tiles->Load(ParseJsonText("{\"mesh\": \"Quad\", \"program\": \"Simple\", \"sprite_layer\": \"Below\", "
                              "\"z_order\": 1, \"color\": {\"r\": 0, \"g\": 255, \"b\": 0, \"a\": 255}}"));
    tiles->mask = GraphicsSystem::MakeRenderTexture("T_mask", 64, 64);
    const auto tileMap = std::make_shared<TileMapComponent>();
    tileMap->setSelf(tileMap);
    map->AddComponent(tiles);
    map->AddComponent(tileMap);
    tiles->ReloadResources();
    tiles->Register();
    tiles->Initialize();
    lights->SetTileMap(tileMap);
    EXPECT_EQ(lights->getTileMap(), tileMap);

    GLRecorder recorder;
    Frame();
    // The mask on unit 2, then unit 1 again.
    const std::vector<std::string> calls = GLRecorder::Calls();
    const std::string bindMask = "BindTexture 3553 " + std::to_string(tiles->mask->getGLTexture());
    const auto bound = std::find(calls.begin(), calls.end(), bindMask);
    ASSERT_NE(bound, calls.end());
    ASSERT_GT(bound - calls.begin(), 0);
    EXPECT_EQ(*(bound - 1), "ActiveTexture " + std::to_string(GL_TEXTURE2));
    EXPECT_EQ(*(bound + 1), "ActiveTexture " + std::to_string(GL_TEXTURE1));
    EXPECT_EQ(At(0, 200), kGreen);
    EXPECT_EQ(At(-200, 200), (Rgba{100, 100, 100, 255}));
    Frame();
    EXPECT_EQ(At(0, 200), kGreen);
    // Frame one: both passes in its own layer, the tiles above the lights; from then on only the
    // fill in its own layer.
    const std::vector<std::pair<bool, bool>> expected = {
        {true, true}, {true, false}, {false, true}, {true, false}};
    EXPECT_EQ(tiles->draws, expected);
    EXPECT_FALSE(tiles->tiles);
    EXPECT_TRUE(tiles->masked);
}

TEST_F(RenderToTextureLayerTest, AMapWithoutEntityOrRendererOrGoneLeavesOnlyTheTexture) {
    LoadLights();
    const auto plain = MakeSprite("map_back", "Below", {0, 0}, {10, 10});
    const auto ownerless = std::make_shared<TileMapComponent>();
    const auto unrendered = std::make_shared<TileMapComponent>();
    unrendered->setSelf(unrendered);
    plain->AddComponent(unrendered);
    auto gone = std::make_shared<TileMapComponent>();
    for (const std::shared_ptr<TileMapComponent>& map :
         {ownerless, unrendered, gone, std::shared_ptr<TileMapComponent>()}) {
        lights->SetTileMap(map);
        gone.reset();
        Frame();
        EXPECT_EQ(At(-300, 0), (Rgba{100, 100, 100, 255}));
    }
}

} // namespace

// A texture that holds nothing but its transparent clear colour changes no pixel when blended on by
// its alpha: its quad is left out. An opaque clear or the multiplying mode bring the quad back.
TEST_F(RenderToTextureLayerTest, AnEmptyTransparentTextureBlendedByItsAlphaDrawsNoQuad) {
    struct Case {
        int clearAlpha;
        int toFrameBuffer;
        std::size_t draws;
    };
    const Case cases[] = {{0, 0, 0}, {0, 1, 0}, {0, 2, 1}, {255, 0, 1}};
    // A layer and a texture of its own for each case, all from one layer file.
    std::string records;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string n = std::to_string(i);
        records += std::string(i ? ", " : "") + "{\"SpriteLayer\": {\"name\": \"T_layer" + n +
                   "\", \"z_order\": 10, \"visible\": true, \"clear_bg\": true, \"clear_color\": {\"r\": 0, "
                   "\"g\": 0, \"b\": 0, \"a\": " +
                   std::to_string(cases[i].clearAlpha) +
                   "}}, \"texture_transform\": " + TransformJson({}, {1280, 720}) +
                   ", \"render_texture_name\": \"T_rt" + n +
                   "\", \"to_frame_buffer_blendmode\": " + std::to_string(cases[i].toFrameBuffer) + "}";
    }
    LoadLayers("\"RenderToTextureLayer\": [" + records + "]");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::to_string(c.clearAlpha) + " " + std::to_string(c.toFrameBuffer));
        const std::string name = "T_layer" + std::to_string(i);
        const auto layer = graphics->getSpriteLayer<RenderToTextureLayer>(name);
        ASSERT_TRUE(layer);
        Renderer::BeginFrame();
        GLRecorder recorder;
        layer->Render(LogicUpdateEvent{});
        EXPECT_EQ(GLRecorder::Calls("Draw").size(), c.draws);
        EXPECT_FALSE(Renderer::getRenderTarget());
    }
}

// The texture of an empty layer is cleared once and then left alone while nothing draws into it;
// whatever draws into it since (its own sprites, another binding) brings the clear back.
TEST_F(RenderToTextureLayerTest, AnEmptyLayerClearsItsTextureOnlyAfterSomethingDrewIntoIt) {
    LoadLayers("\"RenderToTextureLayer\": [{\"SpriteLayer\": {\"name\": \"T_layer\", \"z_order\": 10, "
               "\"visible\": true, \"clear_bg\": true, \"clear_color\": {\"r\": 0, \"g\": 0, \"b\": 0, "
               "\"a\": 0}}, " +
               TextureKeys() + "}]");
    const auto layer = graphics->getSpriteLayer<RenderToTextureLayer>("T_layer");
    ASSERT_TRUE(layer);
    const auto clearsIn = [this](const char* when) {
        SCOPED_TRACE(when);
        GLRecorder recorder;
        Frame();
        return GLRecorder::Calls("Clear ").size();
    };
    // The render pass clears the screen too: one clear is the screen's.
    EXPECT_EQ(clearsIn("first frame"), 2u);
    EXPECT_EQ(clearsIn("still empty"), 1u);
    const auto red = MakeSprite("red", "T_layer", {0, 0}, {100, 100}, "", 0,
                                ", \"color\": {\"r\": 255, \"g\": 0, \"b\": 0, \"a\": 255}");
    EXPECT_EQ(clearsIn("drawn into a clean texture"), 1u);
    EXPECT_EQ(At(0, 0), kRed);
    red->GetComponent<RenderableComponent>()->visible.value = false;
    EXPECT_EQ(clearsIn("after a drawing"), 2u);
    EXPECT_EQ(At(0, 0), (Rgba{255, 255, 255, 255})) << "the sprite's last picture is gone";
    EXPECT_EQ(clearsIn("empty again"), 1u);
    // Another binding may have drawn into it.
    Renderer::setRenderTarget(layer->getRenderTexture());
    Renderer::setRenderTarget(nullptr);
    EXPECT_EQ(clearsIn("bound elsewhere"), 2u);
    layer->clear_color = Color(0, 0, 0, 10);
    EXPECT_EQ(clearsIn("another clear colour"), 2u);
}

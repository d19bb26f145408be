/*
 * Checks the horizontal wrap mode a background gives its texture around a draw, and the picture
 * that results on the wide mesh. The mode belongs to the texture object and outlives the draw, so
 * the tests first set a known one and then read what is left. One test calls SetTextureTransform
 * and PostDraw by hand, in the order of a draw; the others run a whole graphics update and look at
 * the texture or the pixels.
 */
#include "game/ambient/BackgroundComponent.h"

#include "game/GameTestSupport.h"
#include "graphics/Renderer.h"
#include "graphics/RendererCulling.h"

namespace {

class BackgroundComponentTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        AddLayer("G_Layer", 0);
        picture = AddTexture("G_picture", {10, 200, 30, 255});
    }

    std::shared_ptr<BackgroundComponent> MakeBackground(const std::string& mesh) {
        const auto entity = MakeEntity(
            "bg",
            "{\"TransformComponent\": " + TransformText({}, {1280, 720}) +
                ", \"BackgroundComponent\": {\"mesh\": \"" + mesh +
                "\", \"program\": \"Simple\", \"sprite_layer\": \"G_Layer\", \"texture\": \"G_picture\"}}");
        return entity->GetComponent<BackgroundComponent>();
    }
    // Binds the picture itself, so the answer does not depend on what the code under test left
    // bound.
    int WrapS() const {
        gl.BindTexture(GL_TEXTURE_2D, picture->getGLTexture());
        GLint mode = 0;
        gl.GetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &mode);
        return mode;
    }
    // The texture bound as the draw binds it, with a known mode beforehand.
    void Bind(GLint mode) const {
        gl.BindTexture(GL_TEXTURE_2D, picture->getGLTexture());
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    }

    std::shared_ptr<Texture> picture;
};

TEST_F(BackgroundComponentTest, RepeatsOnAWideMeshKeepsTheQuadsModeAndClampsAfterEveryDraw) {
    struct Case {
        const char* mesh;
        GLint during;
    };
    for (const Case& c : {Case{"BGMesh", GL_REPEAT}, Case{"Quad", GL_CLAMP_TO_EDGE}}) {
        const auto background = MakeBackground(c.mesh);
        // GL_REPEAT must then come from the call, while an unchanged mode shows that the quad was
        // left alone.
        Bind(GL_CLAMP_TO_EDGE);
        background->SetTextureTransform();
        EXPECT_EQ(WrapS(), c.during) << c.mesh;
        background->PostDraw();
        // Neither the starting mode nor GL_REPEAT, so PostDraw has to have set it for both meshes.
        EXPECT_EQ(WrapS(), 33069) << c.mesh;
        // Removes the entity before the next case makes another of the same name.
        background->getOwner()->Destroy(false);
        Factory::ReleaseDestroyed();
    }
}

TEST_F(BackgroundComponentTest, TheRenderPassLeavesTheTextureClampedToItsBorder) {
    Renderer::setCullingEnabled(false);
    MakeBackground("BGMesh");
    Bind(GL_REPEAT);
    graphics->Update(LogicUpdateEvent{});
    EXPECT_EQ(WrapS(), GL_CLAMP_TO_BORDER);
    Renderer::setCullingEnabled(true);
}

// A picture red on its left half and green on its right, on the four-repeat mesh 800 wide.
TEST_F(BackgroundComponentTest, TheWideMeshShowsThePictureFourTimesAcross) {
    // Two texels of each colour: the samples below fall between texels of the same colour, so
    // filtering cannot mix red and green.
    AddTexture("G_halves", {{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}}, 4, 1);
    MakeCamera("G_Camera", {});
    graphics->getSpriteLayer("G_Layer")->camera_name = "G_Camera";
    MakeEntity("wide", "{\"TransformComponent\": " + TransformText({}, {800, 100}) +
                           ", \"BackgroundComponent\": {\"mesh\": \"BGMesh\", \"program\": \"Screen\", "
                           "\"sprite_layer\": \"G_Layer\", \"texture\": \"G_halves\"}}");
    graphics->Update(LogicUpdateEvent{});
    const Rgba red{255, 0, 0, 255};
    const Rgba green{0, 255, 0, 255};
    // Each repeat is 200 pixels from x 240 on.
    for (int repeat = 0; repeat < 4; ++repeat) {
        // 800 units centred in a 1280-pixel window start at 640 - 400 = 240. Offsets 50 and 150
        // are the middles of the red and green halves; the last repeat is read at 890 and 990.
        EXPECT_EQ(Pixel(240 + 200 * repeat + 50, 360), red) << repeat;
        EXPECT_EQ(Pixel(240 + 200 * repeat + 150, 360), green) << repeat;
    }
}

} // namespace

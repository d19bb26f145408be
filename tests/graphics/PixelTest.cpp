#include "GraphicsTestSupport.h"

#include "foundation/Transform.h"
#include "graphics/Mesh.h"
#include "graphics/Renderer.h"

namespace {

// Draws the shipped meshes with the shipped programs on a 1280 x 720 window, where one virtual
// unit is one pixel and the virtual origin is pixel (640, 360) from the bottom left.
class PixelTest : public GraphicsTest {
protected:
    void Draw(const char* mesh, const Transform& transform, float r, float g, float b, float a) {
        Renderer::setUniform(Renderer::ObjMtx, transform.GetMatrix());
        Renderer::setUniform(Renderer::ObjColor, r, g, b, a);
        const std::shared_ptr<Mesh> found = GraphicsSystem::getMesh(mesh);
        found->Bind();
        found->Draw();
        gl.Finish();
    }
};

TEST_F(PixelTest, AQuadFillsExactlyItsRectangleInItsColour) {
    Renderer::BeginFrame();
    // 200 x 100 units with the lower-left corner at the centre of the screen.
    Draw("Quad", Transform({100, 50}, {200, 100}, 0), 1.0f, 0.5f, 0.0f, 1.0f);
    const Rgba orange{255, 128, 0, 255};
    const Rgba black{0, 0, 0, 255};
    EXPECT_EQ(Pixel(640, 360), orange);
    EXPECT_EQ(Pixel(839, 459), orange);
    EXPECT_EQ(Pixel(740, 410), orange);
    EXPECT_EQ(Pixel(639, 400), black);
    EXPECT_EQ(Pixel(840, 400), black);
    EXPECT_EQ(Pixel(700, 359), black);
    EXPECT_EQ(Pixel(700, 460), black);
}

TEST_F(PixelTest, TheCircularLightIsWhiteAtItsCentreAndTheClearColourAtItsRim) {
    Renderer::BeginFrame();
    Renderer::setClearColor(Color(0, 0, 255, 255));
    gl.Clear(GL_COLOR_BUFFER_BIT);
    // Radius 100 units.
    Draw("Circular_Light", Transform({0, 0}, {200, 200}, 0), 1, 1, 1, 1);
    // Pixel centres lie half a unit off the exact centre.
    for (const unsigned char channel : Pixel(640, 360))
        EXPECT_GE(channel, 250);
    const Rgba rim = Pixel(640 + 99, 360);
    EXPECT_LE(rim[0], 4);
    EXPECT_GE(rim[2], 251);
    EXPECT_EQ(Pixel(640, 360 + 110), (Rgba{0, 0, 255, 255}));
    // Halfway out colour and alpha are both at a half: a quarter of white over three quarters of blue.
    const Rgba half = Pixel(640, 360 - 50);
    EXPECT_NEAR(half[0], 64, 3);
    EXPECT_NEAR(half[2], 191, 3);
}

} // namespace

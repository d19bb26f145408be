/*
 * Checks how a requested viewport becomes the rectangle passed to GL, with and without
 * letterboxing, and when a request is skipped. A real window gives the client size, while the
 * viewport entry of the GL function table is swapped for a recorder.
 */
#include "graphics/GL.h"
#include "graphics/Renderer.h"
#include "platform/Window.h"

#include "support/ViewportRecorder.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A 1920 x 1200 client area: the virtual screen fits into 1920 x 1080 with 60-pixel bars.
class RendererViewportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::InitVideo());
        ASSERT_TRUE(platform::CreateGameWindow("Quellon", 1920, 1200));
        platform::PlaceWindow(0, 0, 1920, 1200);
        saved = gl;
        gl.Viewport = &RecordViewport;
        // Forced, so the remembered viewport starts from this one whatever an earlier test left.
        // The list is cleared afterwards to hold only the test's own calls.
        Renderer::setViewport(0, 0, 1280, 720, true, true);
        viewportCalls.clear();
    }
    void TearDown() override {
        gl = saved;
        platform::DestroyGameWindow();
    }

    GLFunctions saved;
};

// The scale is 1920 / 1280 = 1.5 and the bars are (1200 - 1080) / 2 = 60. So 640 x 360 becomes 960
// x 540, still starting at y 60.
TEST_F(RendererViewportTest, LetterboxedViewportCoversTheFittedRectangle) {
    Renderer::setViewport(0, 0, 1280, 720, true, true);
    Renderer::setViewport(0, 0, 640, 360, true, false);
    EXPECT_EQ(viewportCalls, (std::vector<GLViewportCall>{{0, 60, 1920, 1080}, {0, 60, 960, 540}}));
}

TEST_F(RendererViewportTest, WithoutLetterboxTheViewportStartsAtTheCorner) {
    // The origin is remembered but not passed to GL, and the size goes through unscaled.
    Renderer::setViewport(30, 40, 512, 256, false, false);
    EXPECT_EQ(viewportCalls, (std::vector<GLViewportCall>{{0, 0, 512, 256}}));
    EXPECT_EQ(Renderer::getViewport().x, 30);
    EXPECT_EQ(Renderer::getViewport().y, 40);
}

// Without force only the size is compared, so a caller that moves the origin alone has to force
// the change.
TEST_F(RendererViewportTest, TheSameSizeUnforcedChangesNothing) {
    Renderer::setViewport(100, 100, 1280, 720, true, false);
    EXPECT_TRUE(viewportCalls.empty());
    EXPECT_EQ(Renderer::getViewport().x, 0) << "a new origin alone is not recorded";

    Renderer::setViewport(100, 100, 1280, 720, true, true);
    EXPECT_EQ(viewportCalls.size(), 1u);
    EXPECT_EQ(Renderer::getViewport().x, 100);
}

TEST_F(RendererViewportTest, NoContextKeepsTheStateWithoutCallingGL) {
    gl.Viewport = nullptr;
    Renderer::setViewport(0, 0, 800, 600, true, false);
    EXPECT_EQ(Renderer::getViewport().width, 800);
    EXPECT_EQ(Renderer::getViewport().height, 600);
}

} // namespace

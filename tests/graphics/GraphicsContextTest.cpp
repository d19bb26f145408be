/*
 * Tests the graphics system on a real window: the GL context and its starting state, vsync, the
 * render pass with its events, a failed start and the letterbox matrix. The fixture opens a 1280 x
 * 720 window for each test, but every test creates its own system and calls Init itself where it
 * needs GL. Results are read back through GL queries, pixels and the captured log.
 */
#include "graphics/GL.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderEvents.h"
#include "graphics/Renderer.h"

#include "foundation/events/ListenerHandler.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "platform/Window.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace {

class GraphicsContextTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::InitVideo());
        ASSERT_TRUE(platform::CreateGameWindow("GraphicsContextTest", 1280, 720));
        // Drops whatever opening the window logged, so that exact comparisons see only the
        // graphics system's lines.
        ClearLog();
    }
    void TearDown() override { platform::DestroyGameWindow(); }

    // Use only after Init, which loads the gl functions. The value starts at -1, so a query that
    // writes nothing fails the comparison instead of passing by chance.
    static GLint Integer(GLenum name) {
        GLint value = -1;
        gl.GetIntegerv(name, &value);
        return value;
    }
};

TEST_F(GraphicsContextTest, MakesACoreContextWithTheInitialState) {
    GraphicsSystem graphics;
    ASSERT_TRUE(graphics.Init());

    const std::string log = LogText();
    EXPECT_NE(log.find("Number of gl functions that failed to load: 0\n"), std::string::npos) << log;
    for (const char* line : {"GL Vendor: ", "GL Renderer: ", "GL Version: ", "GLSL Version: "})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    // Joins the version into one number, so 3.3 becomes 33 and 4.6 becomes 46.
    EXPECT_GE(Integer(GL_MAJOR_VERSION) * 10 + Integer(GL_MINOR_VERSION), 33);
    EXPECT_TRUE(Integer(GL_CONTEXT_PROFILE_MASK) & GL_CONTEXT_CORE_PROFILE_BIT);
    EXPECT_TRUE(graphics.isVSyncEnabled());

    EXPECT_TRUE(gl.IsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(gl.IsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(gl.IsEnabled(GL_BLEND));
    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_EQ(Integer(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_EQ(Integer(GL_FRONT_FACE), GL_CCW);
    EXPECT_EQ(Integer(GL_BLEND_EQUATION_RGB), GL_FUNC_ADD);
    EXPECT_EQ(Integer(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(Integer(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    std::array<GLfloat, 4> clear{};
    gl.GetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
    EXPECT_EQ(clear, (std::array<GLfloat, 4>{0.0f, 0.0f, 0.0f, 1.0f}));
}

// Vsync is on after Init. The first call turns it off and logs; the second finds it off already,
// so the log holds exactly one line.
TEST_F(GraphicsContextTest, DisablingVSyncIsLoggedOnlyWhileItIsOn) {
    GraphicsSystem graphics;
    ASSERT_TRUE(graphics.Init());
    ClearLog();
    graphics.EnableVSync(false);
    graphics.EnableVSync(false);
    EXPECT_FALSE(graphics.isVSyncEnabled());
    EXPECT_EQ(LogText(), "GraphicsSystem::EnableVSync: Disabling VSync.\n");
}

TEST_F(GraphicsContextTest, RenderPassStartsFromTheDefaultClearColour) {
    GraphicsSystem graphics;
    ASSERT_TRUE(graphics.Init());
    // Fills the buffer with blue and leaves blue as the clear colour. The pass must both put black
    // back and clear, or the pixel would stay blue.
    Renderer::setClearColor(Color(0, 0, 255, 255));
    gl.Clear(GL_COLOR_BUFFER_BIT);
    graphics.Update(LogicUpdateEvent{});
    std::array<GLubyte, 4> pixel{};
    gl.ReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(pixel, (std::array<GLubyte, 4>{0, 0, 0, 255}));
}

class RenderWatcher : public kesh::ListenerHandler {
public:
    RenderWatcher() {
        Subscribe<RenderWatcher, PreRenderEvent>(this, &RenderWatcher::OnPre);
        Subscribe<RenderWatcher, PostRenderEvent>(this, &RenderWatcher::OnPost);
    }
    std::string seen;

private:
    void OnPre(PreRenderEvent&) { seen += "pre "; }
    void OnPost(PostRenderEvent&) { seen += "post "; }
};

// Three updates run with the middle one silenced, which leaves two pairs, each with "pre" before
// "post".
TEST_F(GraphicsContextTest, RenderEventsFlagSilencesTheRenderPass) {
    GraphicsSystem graphics;
    ASSERT_TRUE(graphics.Init());
    RenderWatcher watcher;
    graphics.Update(LogicUpdateEvent{});
    graphics.setRenderEvents(false);
    graphics.Update(LogicUpdateEvent{});
    graphics.setRenderEvents(true);
    graphics.Update(LogicUpdateEvent{});
    EXPECT_EQ(watcher.seen, "pre post pre post ");
}

TEST_F(GraphicsContextTest, InitWithoutAWindowFailsWithItsReasonLogged) {
    // Takes away the window made by SetUp, so TearDown calls for its destruction a second time.
    platform::DestroyGameWindow();
    GraphicsSystem graphics;
    try {
        // Failure is reported by an exception, not by returning false; the detailed cause goes to
        // the log.
        graphics.Init();
        FAIL() << "Init succeeded without a window";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "ERROR GraphicsSystem::Init: Unable to initialize correctly.");
    }
    EXPECT_NE(LogText().find("GraphicsSystem::CreateOpenGLContext: Could not choose a pixel format\n"),
              std::string::npos);
}

// Init is not called, since the matrix needs only the window's client size.
TEST_F(GraphicsContextTest, LetterboxFollowsTheClientArea) {
    GraphicsSystem graphics;
    platform::PlaceWindow(0, 0, 1920, 1200);
    const platform::WindowSize client = platform::GetClientSize();
    // The numbers below hold only if the window really got this size.
    ASSERT_EQ(client.width, 1920);
    ASSERT_EQ(client.height, 1200);
    // Bars above and below: the 1920 x 1080 content is scaled to 1280 x 720, 60 pixels down.
    const Matrix3 letterbox = graphics.getLetterboxMatrix();
    EXPECT_FLOAT_EQ(letterbox.m[0], 1280.0f / 1920.0f);
    EXPECT_FLOAT_EQ(letterbox.m[4], 720.0f / 1080.0f);
    EXPECT_FLOAT_EQ(letterbox.m[2], 0.0f);
    EXPECT_FLOAT_EQ(letterbox.m[5], -60.0f);
}

} // namespace

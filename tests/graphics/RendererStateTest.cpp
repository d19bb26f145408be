/*
 * Checks the renderer's cache of GL state: the program, blend mode, clear colour and uniforms it
 * believes to be current, and the on-screen test used for culling. Each test brings the renderer
 * into a known state, creates a recorder and compares the exact GL calls that follow, so both a
 * missing call and a needless one fail. The cache is static and shared between tests, so a test
 * that changes a lasting switch has to put it back.
 */
#include "GLRecorder.h"
#include "GraphicsTestSupport.h"

#include "graphics/Program.h"
#include "graphics/Renderer.h"
#include "graphics/RendererCulling.h"

namespace {

using Calls = std::vector<std::string>;

class RendererStateTest : public GraphicsTest {
protected:
    // Program ids are handed out by GL at run time, so the expected call is built from the id the
    // named program really has.
    static std::string Use(const char* program) {
        return "UseProgram " + std::to_string(GraphicsSystem::getProgram(program)->getGLProgram());
    }
};

TEST_F(RendererStateTest, RepeatedRequestsMakeNoGLCall) {
    const std::shared_ptr<Program> screen = GraphicsSystem::getProgram("Screen");
    GLRecorder recorder;
    Renderer::setProgram(screen);
    Renderer::setBlendMode(1);
    Renderer::setClearColor(Color(10, 20, 30, 255));
    // The count is taken after the first round, which has to reach GL. The second round must leave
    // it unchanged.
    const std::size_t first = GLRecorder::calls.size();
    Renderer::setProgram(screen);
    Renderer::setBlendMode(1);
    Renderer::setClearColor(Color(10, 20, 30, 255));
    EXPECT_EQ(GLRecorder::calls.size(), first) << GLRecorder::calls.back();
    EXPECT_EQ(GLRecorder::Calls("UseProgram"), Calls{Use("Screen")});
    EXPECT_EQ(GLRecorder::Calls("BlendFunc"), Calls{"BlendFunc 770 1"});
    EXPECT_EQ(GLRecorder::Calls("ClearColor").size(), 1u);
}

TEST_F(RendererStateTest, AnInvalidBlendModeIsLoggedAndTheNextValidOneApplies) {
    Renderer::setBlendMode(0);
    GLRecorder recorder;
    // A rejected mode makes no GL call, yet it drops the remembered one. That is why mode 0,
    // current before the bad request, is sent to GL again below instead of being skipped as a
    // repeat.
    Renderer::setBlendMode(5);
    EXPECT_EQ(LogText(), "ERROR Renderer::setBlendMode: the input blend mode is not valid\n");
    EXPECT_TRUE(GLRecorder::calls.empty());
    Renderer::setBlendMode(0);
    EXPECT_EQ(GLRecorder::Calls(), Calls{"BlendFunc 770 771"});
    Renderer::setBlendMode(2);
    EXPECT_EQ(GLRecorder::Calls().back(), "BlendFunc 774 0");
}

// The range check has to happen on the full unsigned value, before it is narrowed to eight bits.
// Narrowed first, 258 would become 2 and pass as multiplying, and 256 would become 0 without a log
// line.
TEST_F(RendererStateTest, BlendModesFromDataAboveTwoBecomeAlphaBlending) {
    const struct {
        unsigned value;
        std::uint8_t mode;
        bool logged;
    } cases[] = {{0, 0, false}, {2, 2, false}, {3, 0, true}, {256, 0, true}, {258, 0, true}};
    for (const auto& c : cases) {
        ClearLog();
        EXPECT_EQ(Renderer::getBlendMode(c.value), c.mode) << c.value;
        const std::string expected = "ERROR Renderer::getBlendMode: Invalid BlendMode value. Value is " +
                                     std::to_string(c.value) + " and the maximun valid is 2\n";
        EXPECT_EQ(LogText(), c.logged ? expected : "") << c.value;
    }
}

TEST_F(RendererStateTest, ANullProgramUsesProgramZeroAndForgetsTheCurrentOne) {
    Renderer::setProgram(GraphicsSystem::getProgram("Simple"));
    GLRecorder recorder;
    Renderer::setProgram(nullptr);
    EXPECT_EQ(GLRecorder::Calls(), Calls{"UseProgram 0"});
    EXPECT_FALSE(Renderer::getProgram());
    // With no program there is no location to give. GL silently ignores a uniform call at location
    // -1, so callers need no check of their own.
    EXPECT_EQ(Renderer::getUniformLocation(Renderer::ObjMtx), -1);
    Renderer::setProgram(GraphicsSystem::getProgram("Simple"));
    // "Simple" was current before the null program, so this call is recorded only because the
    // cache forgot it.
    EXPECT_EQ(GLRecorder::Calls("UseProgram").back(), Use("Simple"));
}

// Uniform values belong to a program object, so a switch has to hand the new program what the
// renderer already knows: the projection, whether a texture is set (0, none here) and texture unit
// 1 for the first sampler.
TEST_F(RendererStateTest, ANewProgramGetsTheProjectionAndItsTextureUniforms) {
    const std::shared_ptr<Program> screen = GraphicsSystem::getProgram("Screen");
    const Renderer::UniformLocations& at = screen->getRendererLocations();
    GLRecorder recorder;
    Renderer::setProgram(screen);
    EXPECT_EQ(GLRecorder::Calls(),
              (Calls{Use("Screen"), "UniformMatrix4fv " + std::to_string(at[Renderer::ProjMtx]),
                     "Uniform1i " + std::to_string(at[Renderer::HasTexture]) + " 0",
                     "Uniform1i " + std::to_string(at[Renderer::Tex1]) + " 1"}));
    // A uniform the program does not list costs nothing.
    GLRecorder::Clear();
    Renderer::setUniform(Renderer::AnimMtx, Matrix3{});
    Renderer::setUniform(Renderer::UseX, 1);
    EXPECT_TRUE(GLRecorder::calls.empty());
}

TEST_F(RendererStateTest, BeginFrameStartsFromTheResetState) {
    Renderer::setProgram(GraphicsSystem::getProgram("Screen"));
    Renderer::setBlendMode(1);
    Renderer::setClearColor(Color(1, 2, 3, 4));
    const Renderer::UniformLocations& at = GraphicsSystem::getProgram("Simple")->getRendererLocations();
    GLRecorder recorder;
    Renderer::BeginFrame();
    // Colour only: nothing tests depth.
    const std::string clear = std::to_string(GL_COLOR_BUFFER_BIT);
    // The order matters. The program comes first because uniform calls write to the program in
    // use, and the clear colour is set before the clear that uses it. The mode, colour and program
    // left over from above must not survive into the frame.
    EXPECT_EQ(GLRecorder::Calls(),
              (Calls{Use("Simple"), "UniformMatrix4fv " + std::to_string(at[Renderer::ProjMtx]),
                     "Uniform1i " + std::to_string(at[Renderer::HasTexture]) + " 0",
                     "Uniform1i " + std::to_string(at[Renderer::Tex1]) + " 1",
                     "UniformMatrix3fv " + std::to_string(at[Renderer::ObjMtx]) + " 1", "BlendFunc 770 771",
                     "Uniform4f " + std::to_string(at[Renderer::ObjColor]) + " 1 1 1 1", "ClearColor 0 0 0 1",
                     "Clear " + clear}));
    EXPECT_EQ(Renderer::getCurrentBlendMode(), 0);
    // With no mesh remembered, the first draw of a frame binds its vertex array again.
    EXPECT_EQ(Renderer::getCurrentMesh(), nullptr);
}

// The test treats an object as a square reaching half its larger scale in each direction. For
// scale (20, 200) at x 700 that is 100, and 700 - 100 = 600 lies within 640. The 45 degree case
// would show if its corners counted: they reach about 70.7, to 629.3.
TEST_F(RendererStateTest, OnScreenTestUsesHalfTheLargerScale) {
    const Matrix3 identity;
    const struct {
        Vector2 position;
        Vector2 scale;
        float orientation;
        bool onScreen;
    } cases[] = {
        {{700, 0}, {100, 100}, 0, false},  // 700 - 50 > 640
        {{689, 0}, {100, 100}, 0, true},   // 639 still shows
        {{-700, 0}, {100, 100}, 0, false}, // left
        {{0, 420}, {100, 100}, 0, false},  // above: 420 - 50 > 360
        {{0, -409}, {100, 100}, 0, true},  // below, touching
        {{700, 0}, {20, 200}, 0, true},    // the larger scale counts on both axes
        {{700, 0}, {100, 100}, 45, false}, // rotation is ignored
    };
    for (const auto& c : cases)
        EXPECT_EQ(Renderer::IsOnScreen(Transform(c.position, c.scale, c.orientation), identity), c.onScreen)
            << c.position.x << ", " << c.position.y;

    // Through a view that halves everything, 1200 to the right is 600 on screen.
    Matrix3 zoomedOut;
    // Elements 0 and 4 are the x and y scale on the diagonal of the 3 x 3 matrix. The size matters
    // too: without the view, 1200 - 50 is well outside 640.
    zoomedOut.m[0] = 0.5f;
    zoomedOut.m[4] = 0.5f;
    EXPECT_TRUE(Renderer::IsOnScreen(Transform({1200, 0}, {100, 100}, 0), zoomedOut));

    // This switch is static and outlives the test, so it is turned on again below. The check
    // between is an EXPECT, which does not leave the test early and skip that.
    Renderer::setCullingEnabled(false);
    EXPECT_TRUE(Renderer::IsOnScreen(Transform({5000, 5000}, {1, 1}, 0), identity));
    Renderer::setCullingEnabled(true);
}

} // namespace

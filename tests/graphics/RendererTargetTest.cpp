/*
 * Checks how the renderer binds textures and render targets, by comparing the exact GL calls a
 * recorder notes. The first texture is cached and its uniforms follow a program switch, whereas
 * the second is bound on every request. Render targets are cached as well, and each change of
 * target brings its viewport with it.
 */
#include "GLRecorder.h"
#include "SpriteTestSupport.h"

#include "graphics/Program.h"
#include "graphics/RenderTexture.h"
#include "graphics/Renderer.h"

namespace {

using Calls = std::vector<std::string>;

class RendererTargetTest : public SpriteTest {
protected:
    // Locations differ from program to program, so the expected call looks up the uniform in the
    // program it is meant for.
    static std::string Uniform(const char* program, const char* uniform, int value) {
        return "Uniform1i " +
               std::to_string(GraphicsSystem::getProgram(program)->getUniformLocation(uniform)) + " " +
               std::to_string(value);
    }
};

TEST_F(RendererTargetTest, TheCurrentTextureIsBoundOnce) {
    const auto texture = AddTexture("T_tex", {1, 2, 3, 255});
    Renderer::BeginFrame();
    GLRecorder recorder;
    Renderer::setTexture(texture);
    Renderer::setTexture(texture);
    EXPECT_EQ(GLRecorder::Calls(),
              (Calls{"BindTexture 3553 " + std::to_string(texture->getGLTexture()),
                     Uniform("Simple", "has_texture", 1), Uniform("Simple", "tex_1", 1)}));
    GLRecorder::Clear();
    // Removing the texture is a change of state too: texture 0 is bound and has_texture goes to 0,
    // so that the shader stops sampling.
    Renderer::setTexture(nullptr);
    EXPECT_EQ(GLRecorder::Calls(), (Calls{"BindTexture 3553 0", Uniform("Simple", "has_texture", 0),
                                          Uniform("Simple", "tex_1", 0)}));
}

TEST_F(RendererTargetTest, AProgramSwitchHandsOnTheCurrentTexture) {
    const auto texture = AddTexture("T_tex", {1, 2, 3, 255});
    Renderer::BeginFrame();
    Renderer::setTexture(texture);
    GLRecorder recorder;
    Renderer::setProgram(GraphicsSystem::getProgram("Screen"));
    // The texture binding belongs to the context and survives the switch, so this repeat adds
    // nothing. The two uniforms checked below come from setProgram alone, since the new program
    // has its own copies of them.
    Renderer::setTexture(texture);
    const Calls uniforms = GLRecorder::Calls("Uniform1i");
    EXPECT_EQ(uniforms, (Calls{Uniform("Screen", "has_texture", 1), Uniform("Screen", "tex_1", 1)}));
    EXPECT_TRUE(GLRecorder::Calls("BindTexture").empty());
}

// Unit 1 has to be active again after each call, because setTexture binds to whichever unit is
// active and does not choose one. A null texture still binds 0 on unit 2, to drop the old mask,
// but leaves tex_2 as it is.
TEST_F(RendererTargetTest, TheSecondTextureAlwaysBindsOnUnitTwo) {
    const auto texture = AddTexture("T_tex", {1, 2, 3, 255});
    Renderer::setProgram(GraphicsSystem::getProgram("MaskedTexture"));
    GLRecorder recorder;
    Renderer::setSecondTexture(texture);
    Renderer::setSecondTexture(nullptr);
    const std::string tex2 =
        "Uniform1i " +
        std::to_string(GraphicsSystem::getProgram("MaskedTexture")->getUniformLocation("tex_2")) + " 2";
    EXPECT_EQ(
        GLRecorder::Calls(),
        (Calls{"ActiveTexture " + std::to_string(GL_TEXTURE2),
               "BindTexture 3553 " + std::to_string(texture->getGLTexture()), tex2,
               "ActiveTexture " + std::to_string(GL_TEXTURE1), "ActiveTexture " + std::to_string(GL_TEXTURE2),
               "BindTexture 3553 0", "ActiveTexture " + std::to_string(GL_TEXTURE1)}));
}

TEST_F(RendererTargetTest, ARenderTargetBindsItsFramebufferWithItsOwnViewport) {
    const auto target = GraphicsSystem::MakeRenderTexture("T_rt", 320, 200);
    ASSERT_TRUE(target);
    Renderer::BeginFrame();
    GLRecorder recorder;
    Renderer::setRenderTarget(target);
    // Setting the same target again adds no call. The null target below returns to framebuffer 0
    // and to the screen's 1280 x 720 viewport; with 320 x 200 left in place, the screen would be
    // drawn into a corner.
    Renderer::setRenderTarget(target);
    EXPECT_EQ(Renderer::getRenderTarget(), target);
    Renderer::setRenderTarget(nullptr);
    EXPECT_EQ(GLRecorder::Calls(),
              (Calls{"Viewport 0 0 320 200", "BindFramebuffer " + std::to_string(target->getFramebuffer()),
                     "Viewport 0 0 1280 720", "BindFramebuffer 0"}));
    EXPECT_FALSE(Renderer::getRenderTarget());
}

} // namespace

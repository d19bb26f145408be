/*
 * Loads textures from small PNG files and reads them back from OpenGL, to check the stored format,
 * the failure path, and freeing and reloading. Render textures go through the same steps with a
 * depth texture and a framebuffer in addition. The helpers bind texture 0 again when done, so they
 * leave no texture bound for the code under test.
 */
#include "GraphicsTestSupport.h"

#include "graphics/RenderTexture.h"
#include "graphics/Texture.h"
#include "objects/ResourceManager.h"

#include <vector>

namespace {

class TextureTest : public GraphicsTest {
protected:
    // The first pixel of level 0 as RGBA.
    static Rgba FirstTexel(const Texture& texture) {
        // glGetTexImage returns the whole level, so the buffer has to hold every pixel at four
        // bytes each, even though only the first is used.
        std::vector<unsigned char> pixels(static_cast<std::size_t>(texture.getWidth()) * texture.getHeight() *
                                          4);
        gl.BindTexture(GL_TEXTURE_2D, texture.getGLTexture());
        gl.GetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        gl.BindTexture(GL_TEXTURE_2D, 0);
        return {pixels[0], pixels[1], pixels[2], pixels[3]};
    }
    // Asks OpenGL for the format it stores, which the read in FirstTexel can't show because that
    // converts to RGBA.
    static GLint InternalFormat(const Texture& texture) {
        GLint format = 0;
        gl.BindTexture(GL_TEXTURE_2D, texture.getGLTexture());
        gl.GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        gl.BindTexture(GL_TEXTURE_2D, 0);
        return format;
    }
    // Builds the same array of name and path that a table holds for a texture, which is also what
    // Save returns.
    static Json::Value Record(const std::string& name, const std::string& path) {
        Json::Value record(Json::arrayValue);
        record.append(name);
        record.append(path);
        return record;
    }
};

// The match is case-sensitive: "Masks" gives a one-channel texture and "masks" an ordinary one.
// The mask keeps the alpha, 77, as red, and reading it as RGBA fills in 0 for green and blue and
// 255 for alpha. The channel count stays 4 for both.
TEST_F(TextureTest, OnlyAPathWithMasksMakesAMaskOfTheAlpha) {
    const Rgba pixel{200, 100, 50, 77};
    const struct {
        const char* file;
        GLint format;
        Rgba texel;
    } cases[] = {{"Masks/mask.png", GL_RED, {77, 0, 0, 255}}, {"masks/colour.png", GL_RGBA, pixel}};
    for (const auto& c : cases) {
        const std::string path = WriteSolidPng(Folder() + c.file, 4, 2, pixel);
        Texture texture;
        texture.Load(Record("T", path));
        ASSERT_TRUE(texture.IsLoaded()) << c.file;
        EXPECT_EQ(InternalFormat(texture), c.format) << c.file;
        EXPECT_EQ(FirstTexel(texture), c.texel) << c.file;
        EXPECT_EQ(texture.getSize(), Vector2(4, 2));
        EXPECT_EQ(texture.getChannels(), 4);
    }
}

// The returned count covers records that made an object, not textures that ended up stored. Here
// it is 2 while the storage stays empty: one image is missing, and the other record has a third
// element.
TEST_F(TextureTest, AMissingImageIsLoggedAndNotStored) {
    const std::string table = WriteFile(
        "table.json", "{\"Textures\": {\"Texture\": [[\"T_gone\", \"" + Folder() +
                          "gone.png\"], [\"T_three\", \"" +
                          WriteSolidPng(Folder() + "three.png", 2, 2, {1, 2, 3, 4}) + "\", \"extra\"]]}}");
    EXPECT_EQ(graphics->LoadAllTextues(table, false), 2) << "both records made an object";
    EXPECT_NE(LogText().find("ERROR Texture::Load: stbi_load with parameter (\"" + Folder() +
                             "gone.png\") :could not load the texture\n"),
              std::string::npos)
        << LogText();
    EXPECT_NE(LogText().find("Total Textures in memory: 0\n"), std::string::npos) << LogText();
    // Cleared so that the warning checked next can only come from the lookup.
    ClearLog();
    EXPECT_FALSE(GraphicsSystem::getTexture("T_gone"));
    EXPECT_NE(LogText().find("WARNING ResourceManager::getResource<class Texture>: "), std::string::npos);
    EXPECT_EQ(ResourceManager::getInstance().getResourceCount<Texture>(), 0u);
}

TEST_F(TextureTest, FreeingDeletesOnceAndSaveGivesTheRecord) {
    const std::string path = WriteSolidPng(Folder() + "once.png", 2, 2, {9, 9, 9, 255});
    Texture texture;
    texture.Load(Record("Once", path));
    // The GL name is copied before freeing, so that OpenGL can still be asked about it afterwards.
    const GLuint name = texture.getGLTexture();
    ASSERT_TRUE(gl.IsTexture(name));
    EXPECT_EQ(texture.Save(), Record("Once", path));
    ClearLog();
    EXPECT_TRUE(texture.FreeTexture());
    // A second call finds nothing left to free, returns false and adds no log line, which the
    // comparison with the whole log confirms.
    EXPECT_FALSE(texture.FreeTexture());
    EXPECT_EQ(LogText(), "Texture::Free: Freeing OGL Texture \"Once\"\n");
    EXPECT_FALSE(texture.IsLoaded());
    EXPECT_FALSE(gl.IsTexture(name));
    // The record outlives the GL texture, so Reload can read the image again from its path.
    texture.Reload();
    EXPECT_TRUE(texture.IsLoaded());
}

TEST_F(TextureTest, ARenderTextureIsCompleteAndFreesEverything) {
    const std::shared_ptr<RenderTexture> target = GraphicsSystem::MakeRenderTexture("T_target", 640, 360);
    ASSERT_TRUE(target);
    EXPECT_EQ(GraphicsSystem::getRenderTexture("T_target"), target);
    EXPECT_EQ(target->getChannels(), 4);
    EXPECT_EQ(target->GetPath(), "This is a RenderTexture");
    // Completeness is reported for the bound framebuffer, so it has to be bound first; 0 puts the
    // window's own back.
    gl.BindFramebuffer(GL_FRAMEBUFFER, target->getFramebuffer());
    EXPECT_EQ(gl.CheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    target->Reload();
    EXPECT_TRUE(target->IsLoaded()) << "there is no image to read again";

    // All three names are taken while the target is loaded, because one FreeTexture call has to
    // delete the colour texture, the depth texture and the framebuffer.
    const GLuint colour = target->getGLTexture();
    const GLuint depth = target->getDepthTexture();
    const GLuint framebuffer = target->getFramebuffer();
    ClearLog();
    EXPECT_TRUE(target->FreeTexture());
    EXPECT_EQ(LogText(), "Texture::Free: Freeing OGL Texture \"T_target\"\n"
                         "RenderTexture::FreeTexture: Freeing OGL Framebuffer.\n");
    EXPECT_FALSE(gl.IsTexture(colour));
    EXPECT_FALSE(gl.IsTexture(depth));
    EXPECT_FALSE(gl.IsFramebuffer(framebuffer));
}

} // namespace

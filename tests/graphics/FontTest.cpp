/*
 * Loads fonts through FreeType and checks the metrics and the GL texture kept for each character,
 * for missing files and repeated loads too. The glyph table starts at the space, so a character's
 * entry is found by subtracting 32: 'A' (65) is entry 33. Where the log is compared as a whole, it
 * is emptied just before the step under test.
 */
#include "GraphicsTestSupport.h"

#include "graphics/Font.h"
#include "objects/ResourceManager.h"

namespace {

using FontTest = GraphicsTest;

Json::Value Record(const std::string& name, const std::string& file) {
    Json::Value record(Json::objectValue);
    record["name"] = name;
    record["filename"] = file;
    return record;
}

TEST_F(FontTest, TheShippedFontHasATextureForEveryPrintableGlyph) {
    const std::shared_ptr<Font> font = GraphicsSystem::getFont("DejaVuSans");
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->hasFace());
    EXPECT_EQ(font->getSize(), 64u);
    const auto& glyphs = font->getGlyphs();
    ASSERT_EQ(glyphs.size(), 96u);
    // 33 to 126 are the printable ASCII characters after the space. The space is checked on its
    // own, as it has an advance but no bitmap.
    for (int c = 33; c < 127; ++c) {
        const Font::Glyph& glyph = glyphs[c - Font::kFirstCharacter];
        EXPECT_TRUE(gl.IsTexture(glyph.texture)) << static_cast<char>(c);
        EXPECT_GT(glyph.width, 0u) << static_cast<char>(c);
        EXPECT_GT(glyph.advance, 0u) << static_cast<char>(c);
    }
    const Font::Glyph& space = glyphs[0];
    EXPECT_EQ(space.width, 0u);
    EXPECT_GT(space.advance, 0u);
    EXPECT_GE(space.lineAdvance, 64);
    // Single-channel bitmaps of the glyph's size.
    const Font::Glyph& a = glyphs['A' - Font::kFirstCharacter];
    gl.BindTexture(GL_TEXTURE_2D, a.texture);
    GLint format = 0;
    GLint width = 0;
    gl.GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    gl.GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    // Unbinds again, so the query does not leave a glyph texture as the current one.
    gl.BindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(format, GL_RED);
    EXPECT_EQ(static_cast<unsigned>(width), a.width);
}

TEST_F(FontTest, ARecordWithoutSizeLoadsAt48Pixels) {
    Font font;
    font.Load(Record("Small", "data\\fonts\\DejaVuSans.ttf"));
    EXPECT_EQ(font.getSize(), 48u);
    const unsigned big = GraphicsSystem::getFont("DejaVuSans")->getGlyphs()['H' - 32].rows;
    const unsigned small = font.getGlyphs()['H' - 32].rows;
    // 48 / 64 is 0.75, so an H of 48 rows at the large size should have about 36 here. One row of
    // tolerance covers rounding to whole rows.
    EXPECT_NEAR(small, big * 48.0 / 64.0, 1.0);
    EXPECT_EQ(font.Save()["size"].asUInt(), 48u);
}

TEST_F(FontTest, AMissingFileIsLoggedAndTheFontIsStillStored) {
    // Four backslashes are needed for one: C++ halves them, and the JSON parser halves them again.
    const std::string table = WriteFile(
        "fonts.json",
        "{\"Fonts\": {\"Font\": [{\"name\": \"Gone\", \"filename\": \"data\\\\fonts\\\\Gone.ttf\"}]}}");
    EXPECT_EQ(graphics->LoadAllFonts(table), 3);
    EXPECT_NE(LogText().find("ERROR FT_New_Face: Failed to load font\n"), std::string::npos);
    const std::shared_ptr<Font> font = GraphicsSystem::getFont("Gone");
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->hasFace());
    for (const Font::Glyph& glyph : font->getGlyphs())
        EXPECT_EQ(glyph.texture, 0u);
}

TEST_F(FontTest, LoadingAgainFreesTheFirstFace) {
    Font font;
    font.Load(Record("Twice", "data\\fonts\\DejaVuSans.ttf"));
    ClearLog();
    font.Load(Record("Twice", "data\\fonts\\DejaVuSans-Bold.ttf"));
    EXPECT_EQ(LogText(), "Font::Free: Freeing FreeType font \"Twice\".\n");
    EXPECT_TRUE(font.hasFace());
    EXPECT_TRUE(gl.IsTexture(font.getGlyphs()['A' - 32].texture));
    ClearLog();
    font.Free();
    // A second Free finds nothing to release and logs nothing, so the message appears once.
    font.Free();
    EXPECT_EQ(LogText(), "Font::Free: Freeing FreeType font \"Twice\".\n");
    EXPECT_EQ(font.getGlyphs()['A' - 32].texture, 0u);
}

} // namespace

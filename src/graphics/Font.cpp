/*
 * Renders a font's characters through FreeType into GL textures and draws strings from them.
 * InitialiceFontLibrary has to succeed before Load, because LoadFace needs the shared library
 * handle, and the GL table has to be filled for the uploads. LoadFace drops the previous face and
 * textures, reads the file into memory and fills the glyph table, which RenderText then indexes by
 * byte. Free undoes this and copes with the library or the GL table having gone first.
 */
#include "graphics/Font.h"

#include "foundation/Log.h"
#include "graphics/GL.h"
#include "graphics/GraphicsFiles.h"
#include "graphics/Mesh.h"
#include "graphics/Renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace {

FT_Library library = nullptr;

} // namespace

Font::~Font() {
    Free();
}

void Font::InitialiceFontLibrary() {
    if (library)
        ShutdownFontLibrary();
    if (FT_Init_FreeType(&library) != 0) {
        // Keeps isFontLibraryInitialised false after a failed start.
        library = nullptr;
        throw std::runtime_error(
            "ERROR Font::InitialiceFreeTypeLibrary: Could not init FreeType Library with FT_Init_FreeType.");
    }
    GetLogStream() << "Font::InitialiceFontLibrary: FreeTypeLibrary was correctly initialized." << std::endl;
}

void Font::ShutdownFontLibrary() {
    if (!library)
        return;
    GetLogStream() << "Font::ShutdownFontLibrary: Freeing FreeTypeLibrary." << std::endl;
    FT_Done_FreeType(library);
    library = nullptr;
}

bool Font::isFontLibraryInitialised() {
    return library != nullptr;
}

void Font::Load(const Json::Value& record) {
    name = record["name"].asString();
    filename = record["filename"].asString();
    size = record.get("size", 48u).asUInt();
    LoadFace();
}

Json::Value Font::Save() const {
    Json::Value record(Json::objectValue);
    record["name"] = name;
    record["filename"] = filename;
    record["size"] = size;
    return record;
}

void Font::Free() {
    // Textures are made only once a face is open, so without a face there are none to delete.
    if (!face)
        return;
    GetLogStream() << "Font::Free: Freeing FreeType font \"" << name << "\"." << std::endl;
    // A face outliving the library went with it.
    if (library && FT_Done_Face(face) != 0)
        GetLogStream() << "ERROR Font::Free: Could not free a face." << std::endl;
    face = nullptr;
    // Only after the face is closed, since an open face reads from these bytes.
    fileData.clear();
    for (Glyph& glyph : glyphs) {
        // The entry is null once the GL table has been emptied; the name is then just dropped.
        if (glyph.texture && gl.DeleteTextures)
            gl.DeleteTextures(1, &glyph.texture);
        glyph.texture = 0;
    }
}

void Font::LoadFace() {
    Free();
    FT_Face opened = nullptr;
    // Evaluated left to right: the file is read only when there is a library, and a face is opened
    // only on bytes that were read.
    if (!library || !ReadWholeFile(filename, fileData) ||
        FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(fileData.data()),
                           static_cast<FT_Long>(fileData.size()), 0, &opened) != 0) {
        fileData.clear();
        GetLogStream() << "ERROR FT_New_Face: Failed to load font" << std::endl;
        return;
    }
    face = opened;
    // A width of 0 means the same as the height. A failure is logged and the glyphs are still
    // tried.
    if (FT_Set_Pixel_Sizes(face, 0, size) != 0)
        GetLogStream() << "ERROR FT_Set_Pixel_Sizes: With size " << size << std::endl;
    // Bitmap rows are one byte per pixel without padding. At GL's default alignment of 4, a row 5
    // pixels wide would be read as 8 bytes and the glyph would come out skewed.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int c = kFirstCharacter; c < kFirstCharacter + kGlyphCount; ++c) {
        if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER) != 0) {
            GetLogStream() << "ERROR Font::Load: Failed to load Glyph " << static_cast<char>(c) << std::endl;
            // The entry keeps texture 0 and the other characters still load.
            continue;
        }
        // The face has one slot, overwritten by the next FT_Load_Char, so the bitmap and metrics
        // are taken out within this pass.
        const FT_GlyphSlot slot = face->glyph;
        GLuint texture = 0;
        gl.GenTextures(1, &texture);
        gl.BindTexture(GL_TEXTURE_2D, texture);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RED, static_cast<GLsizei>(slot->bitmap.width),
                      static_cast<GLsizei>(slot->bitmap.rows), 0, GL_RED, GL_UNSIGNED_BYTE,
                      slot->bitmap.buffer);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Only level 0 is uploaded; the default minifying filter expects mipmaps and would leave
        // the texture incomplete.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // The values follow the order of Glyph's fields. FreeType gives advances in 64ths of a
        // pixel, so 1664 >> 6 is 26 pixels.
        glyphs[c - kFirstCharacter] = {texture,
                                       slot->bitmap.width,
                                       slot->bitmap.rows,
                                       slot->bitmap_left,
                                       slot->bitmap_top,
                                       static_cast<std::uint32_t>(slot->advance.x >> 6),
                                       static_cast<std::int32_t>(slot->metrics.vertAdvance >> 6)};
    }
    gl.BindTexture(GL_TEXTURE_2D, 0);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void Font::RenderText(const std::string& text, const Mesh& mesh) const {
    if (text.empty())
        return;
    gl.BindVertexArray(mesh.getVertexArray());
    gl.BindBuffer(GL_ARRAY_BUFFER, mesh.getVertexBuffer());
    int penX = 0;
    int penY = 0;
    for (const char character : text) {
        // Through unsigned char, as a plain char may be signed and bytes above 127 would turn
        // negative.
        const unsigned code = static_cast<unsigned char>(character);
        if (code == '\n') {
            penX = 0;
            // y runs upwards, so the next line lies lower; the step is the one stored with the
            // space, entry 0.
            penY -= glyphs[0].lineAdvance;
            continue;
        }
        const bool printable = code >= kFirstCharacter && code < kFirstCharacter + kGlyphCount;
        // 'A' is 65 and uses entry 33; entry 0 is the space.
        const Glyph& glyph = glyphs[printable ? code - kFirstCharacter : 0];
        // Half the font's pixel size.
        const float x0 = static_cast<float>(penX) + static_cast<float>(glyph.left) / 2.0f;
        const float x1 = x0 + static_cast<float>(glyph.width) / 2.0f;
        // The part below the baseline is rows minus top: with 20 rows and a top of 14, y0 is 3
        // below the pen and y1 is 7 above it.
        const float y0 = static_cast<float>(penY) -
                         (static_cast<float>(glyph.rows) - static_cast<float>(glyph.top)) / 2.0f;
        const float y1 = y0 + static_cast<float>(glyph.rows) / 2.0f;
        // The half is cut to a whole number, so an advance of 27 moves the pen by 13.
        penX += static_cast<int>(static_cast<float>(glyph.advance) / 2.0f);
        // Two triangles of x, y, u, v. The bitmap's top row was uploaded first, so v is 0 at the
        // upper edge.
        const float vertices[24] = {x0, y1, 0, 0, x0, y0, 0, 1, x1, y0, 1, 1,
                                    x0, y1, 0, 0, x1, y0, 1, 1, x1, y1, 1, 0};
        // Overwrites the start of the buffer without growing it: the mesh needs room for 24
        // floats, 96 bytes.
        gl.BufferSubData(GL_ARRAY_BUFFER, 0, sizeof(vertices), vertices);
        Renderer::BindTextureId(glyph.texture);
        gl.DrawArrays(GL_TRIANGLES, 0, 6);
    }
    // The glyphs went round the renderer's records of the bound mesh and texture.
    if (const Mesh* current = Renderer::getCurrentMesh()) {
        gl.BindBuffer(GL_ARRAY_BUFFER, current->getVertexBuffer());
        gl.BindVertexArray(current->getVertexArray());
    }
    Renderer::ForgetTexture();
}

#pragma once
// A font file rendered once, at load, into one single-channel texture per printable ASCII
// character (32 to 127). FreeType is one process-wide library, started and shut down here.
#include "foundation/Persistence.h"
#include "objects/IResource.h"

#include <array>
#include <cstdint>
#include <string>

struct FT_FaceRec_;
class Mesh;

class Font : public IPersistable, public IResource {
public:
    struct Glyph {
        std::uint32_t texture = 0; // 0 when the glyph failed to load
        std::uint32_t width = 0;
        std::uint32_t rows = 0;
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::uint32_t advance = 0;    // whole pixels
        std::int32_t lineAdvance = 0; // whole pixels
    };
    static constexpr int kFirstCharacter = 32;
    static constexpr int kGlyphCount = 96;

    Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font() override;

    // Shuts an earlier library down first; throws std::runtime_error when FreeType cannot start.
    static void InitialiceFontLibrary();
    static void ShutdownFontLibrary();
    static bool isFontLibraryInitialised();

    // {"name", "filename", "size" (48 when absent)}; then the face and its glyphs.
    void Load(const Json::Value& record) override;
    Json::Value Save() const override;

    const std::string& GetName() const override { return name; }
    const std::string& GetPath() const override { return filename; }
    // Closes the face and deletes the glyph textures.
    void Free() override;
    bool IsLoaded() const override { return true; }

    // Draws the string's glyphs at half the font's pixel size, one quad per byte, through the
    // text mesh; program, object matrix and colour are the caller's. A line feed starts the next
    // line; a byte outside 32..127 draws as a space. The renderer forgets its current texture.
    void RenderText(const std::string& text, const Mesh& mesh) const;

    bool hasFace() const { return face != nullptr; }
    unsigned getSize() const { return size; }
    const std::array<Glyph, kGlyphCount>& getGlyphs() const { return glyphs; }

private:
    void LoadFace();

    std::string name;
    std::string filename;
    unsigned size = 48;
    FT_FaceRec_* face = nullptr;
    // FreeType reads the face from memory for as long as it is open.
    std::string fileData;
    std::array<Glyph, kGlyphCount> glyphs{};
};

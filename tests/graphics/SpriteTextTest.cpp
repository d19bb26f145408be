/*
 * These tests check text drawing at two levels: the numbers of the glyph quads sent to GL, and the
 * pixels that appear in the window. For the first, QuadRecorder takes the place of a GL function
 * pointer and keeps a copy of each buffer write while passing it on. The pixel tests run the whole
 * render pass on entities and also cover what text and sheet animations must not leave behind for
 * the next sprite. Font metrics are read from the loaded font, so the expected positions follow
 * the font and are not fixed numbers.
 */
#include "AnimationTestSupport.h"

#include "GLRecorder.h"

#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/Font.h"
#include "graphics/Mesh.h"
#include "graphics/Renderer.h"
#include "graphics/SpriteTextComponent.h"

#include <cmath>
#include <vector>

namespace {

// The glyph quads the text code writes into the text mesh, one vector of 24 floats per write.
struct QuadRecorder {
    // Only one recorder may live at a time: a second would save the first one's replacement as the
    // real function, and the call would then run into itself without end. While it lives, it
    // records every BufferSubData call, whatever buffer is bound.
    QuadRecorder() {
        real = gl.BufferSubData;
        quads.clear();
        // A lambda without captures converts to the plain function pointer GL's table needs. This
        // is why the saved pointer and the recorded quads are static.
        gl.BufferSubData = [](GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
            const auto* floats = static_cast<const float*>(data);
            // Copies the floats, since the caller may reuse its memory after the call. The size is
            // in bytes, so 96 gives 24 floats.
            quads.emplace_back(floats, floats + size / sizeof(float));
            real(target, offset, size, data);
        };
    }
    // A copy would put the real function back when destroyed and end the recording too early.
    QuadRecorder(const QuadRecorder&) = delete;
    QuadRecorder& operator=(const QuadRecorder&) = delete;
    ~QuadRecorder() { gl.BufferSubData = real; }

    // A quad is six vertices of four floats, position first. Index 0 is the x of the first vertex,
    // 8 the x of the third and 5 the y of the second. The indices are not checked, so tests assert
    // the number of quads first.
    static float X0(std::size_t quad) { return quads[quad][0]; }
    static float X1(std::size_t quad) { return quads[quad][8]; }
    static float Y0(std::size_t quad) { return quads[quad][5]; }

    static inline PFNGLBUFFERSUBDATAPROC real = nullptr;
    static inline std::vector<std::vector<float>> quads;
};

class SpriteTextTest : public AnimationTest {
protected:
    // The glyph table starts at the space, character 32, so 'A' (65) is entry 33. The character
    // must not be below 32.
    static const Font::Glyph& Glyph(char c) {
        return GraphicsSystem::getFont("DejaVuSans")->getGlyphs()[static_cast<unsigned char>(c) - 32];
    }

    // A text entity in the layer; `extra` adds keys to its renderable record.
    static std::shared_ptr<Entity> MakeText(const std::string& name, const std::string& layer,
                                            const Vector2& position, const std::string& text, int z = 0,
                                            const std::string& font = "DejaVuSans",
                                            const std::string& extra = "") {
        // The text goes through a JSON value and writer, which escape whatever it contains. Only
        // `layer` and `extra` are pasted in as raw JSON, and `extra` must begin with a comma.
        Json::Value value(Json::objectValue);
        value["text"] = text;
        value["font_name"] = font;
        value["RenderableComponent"] =
            ParseJsonText("{\"mesh\": \"Text\", \"program\": \"Text\", \"sprite_layer\": \"" + layer +
                          "\", \"z_order\": " + std::to_string(z) + extra + "}");
        Json::Value components(Json::objectValue);
        components["SpriteTextComponent"] = value;
        components["TransformComponent"] = ParseJsonText(TransformJson(position, {1, 1}));
        Json::StreamWriterBuilder writer;
        return MakeEntity(name, Json::writeString(writer, components));
    }

    static void RenderText(const std::string& text) {
        // Outside the render pass nothing else selects the program, so it is set here before the
        // font draws.
        Renderer::setProgram(GraphicsSystem::getProgram("Text"));
        GraphicsSystem::getFont("DejaVuSans")->RenderText(text, *GraphicsSystem::getMesh("Text"));
    }
};

TEST_F(SpriteTextTest, GlyphQuadsAdvanceByHalfTheirAdvance) {
    QuadRecorder quads;
    GLRecorder calls;
    RenderText("Hello");
    ASSERT_EQ(QuadRecorder::quads.size(), 5u);
    EXPECT_EQ(GLRecorder::Calls("DrawArrays").size(), 5u);
    // The pen is a whole number and drops the half at each glyph: an advance of 17 moves it by 8,
    // not 8.5. Adding up the advances first and halving the sum would drift away from the drawn
    // positions.
    int pen = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        const Font::Glyph& glyph = Glyph("Hello"[i]);
        SCOPED_TRACE(i);
        EXPECT_EQ(QuadRecorder::quads[i].size(), 24u) << "96 bytes";
        EXPECT_FLOAT_EQ(QuadRecorder::X0(i), pen + glyph.left / 2.0f);
        EXPECT_FLOAT_EQ(QuadRecorder::X1(i), pen + glyph.left / 2.0f + glyph.width / 2.0f);
        // The bottom edge relative to the baseline. With 20 rows of which 16 are above the
        // baseline, it lies at -(20 - 16) / 2 = -2.
        EXPECT_FLOAT_EQ(QuadRecorder::Y0(i), -(static_cast<float>(glyph.rows) - glyph.top) / 2.0f);
        pen += static_cast<int>(glyph.advance / 2);
    }
}

TEST_F(SpriteTextTest, ALineFeedStartsTheNextLineAndOtherBytesDrawAsSpaces) {
    QuadRecorder quads;
    const Font::Glyph& space = Glyph(' ');
    const Font::Glyph& b = Glyph('B');
    RenderText("A\nB");
    ASSERT_EQ(QuadRecorder::quads.size(), 2u) << "the line feed draws nothing";
    // The pen is back at 0, so B starts at its own left bearing.
    EXPECT_FLOAT_EQ(QuadRecorder::X0(1), b.left / 2.0f);
    // The line advance is subtracted in full, while the glyph's own sizes are halved.
    EXPECT_FLOAT_EQ(QuadRecorder::Y0(1), -space.lineAdvance - (static_cast<float>(b.rows) - b.top) / 2.0f);

    // A tab is below the table's first character, and the other two bytes are above 127, which is
    // negative where char is signed. The literals are split because B is a hex digit and would
    // otherwise become part of the escape.
    for (const std::string& text : {std::string("\tB"), std::string("\xC8" "B"), std::string("\x80" "B")}) {
        QuadRecorder::quads.clear();
        RenderText(text);
        ASSERT_EQ(QuadRecorder::quads.size(), 2u);
        EXPECT_EQ(QuadRecorder::X0(0), QuadRecorder::X1(0)) << "the space's empty quad";
        EXPECT_FLOAT_EQ(QuadRecorder::X0(1), static_cast<int>(space.advance / 2) + b.left / 2.0f);
    }
}

TEST_F(SpriteTextTest, WithoutAFontATransformOrTextNothingIsDrawn) {
    AddLayer("Layer", 0);
    Font gone;
    Json::Value record(Json::objectValue);
    record["name"] = "Gone";
    record["filename"] = "data\\fonts\\Gone.ttf";
    gone.Load(record);
    {
        // The inner scope ends the recording and restores the GL function before the entities are
        // made and drawn.
        QuadRecorder quads;
        // The call must get through without a usable font. Quads may be written or not, but any
        // that are must have no width.
        gone.RenderText("abc", *GraphicsSystem::getMesh("Text"));
        for (std::size_t i = 0; i < QuadRecorder::quads.size(); ++i)
            EXPECT_EQ(QuadRecorder::X0(i), QuadRecorder::X1(i)) << "a font file that does not open";
    }

    const auto noFont = MakeText("no_font", "Layer", {}, "abc", 0, "NoSuchFont");
    const auto empty = MakeText("empty", "Layer", {}, "");
    const auto placeless = MakeText("placeless", "Layer", {}, "abc");
    // The entity is complete when made. The transform is then taken away, and Initialize runs
    // again so that the component meets its owner without one.
    placeless->RemoveComponent<TransformComponent>();
    RenderableOf(placeless)->Initialize();
    // Started after all the set-up, so only draw calls made by the render pass are counted.
    GLRecorder calls;
    graphics->Update(LogicUpdateEvent{});
    EXPECT_TRUE(GLRecorder::Calls("DrawArrays").empty());
}

TEST_F(SpriteTextTest, SaveAndLoadKeepTheTextAndTheFont) {
    AddLayer("Layer", 0);
    const auto text = MakeText("t", "Layer", {}, "Score");
    const auto component = text->GetComponent<SpriteTextComponent>();
    EXPECT_EQ(component->getFont(), GraphicsSystem::getFont("DejaVuSans"));
    // The text component nests its renderable part under a key of its own and stores the font by
    // name. Loading looks the font up again, so the copy ends up with the same font object.
    const Json::Value saved = component->Save();
    EXPECT_EQ(saved["text"].asString(), "Score");
    EXPECT_EQ(saved["font_name"].asString(), "DejaVuSans");
    EXPECT_EQ(saved["RenderableComponent"]["mesh"].asString(), "Text");
    SpriteTextComponent copy;
    copy.Load(saved);
    EXPECT_EQ(copy.text.value, "Score");
    EXPECT_EQ(copy.getFont(), component->getFont());
    // A component without a font saves this word in place of a name.
    EXPECT_EQ(SpriteTextComponent().Save()["font_name"].asString(), "nullptr");

    // The editable form is checked in both directions: written out, changed as an editor would
    // change it, and read back.
    Json::Value labels(Json::objectValue);
    component->WriteEditable(labels);
    EXPECT_EQ(labels["text"].asString(), "Score");
    labels["text"] = "Lives";
    component->ReadEditable(labels);
    EXPECT_EQ(component->text.value, "Lives");
}

// Drawn by the real render pass on a 1920 x 1200 window (the pixels stay readable after the
// swap): 1.5 window pixels to a virtual unit, bars of 60 rows above and below.
class TextReadBackTest : public SpriteTextTest {
protected:
    // Takes the place of the inherited set-up because the window size differs, so graphics,
    // creators and viewport are all set here. The layer must exist before a test makes entities
    // that name it.
    void SetUp() override {
        StartGraphics(1920, 1200);
        Factory::RegisterCreators();
        Renderer::setViewport(0, 0, 1280, 720, true, true);
        AddLayer("Layer", 0);
    }
    // Virtual (-200, 0) becomes pixel (440 * 1.5, 60 + 360 * 1.5) = (660, 600).
    static Rgba At(float x, float y) {
        return Pixel(static_cast<int>(std::floor((x + 640.0f) * 1.5f)),
                     static_cast<int>(std::floor(60.0f + (y + 360.0f) * 1.5f)));
    }
    // Wants strong red with hardly any green or blue, so faint pixels at a glyph's smoothed edge
    // are not counted.
    static bool IsRed(const Rgba& pixel) { return pixel[0] > 150 && pixel[1] < 40 && pixel[2] < 40; }

    // Holds the entities for the length of the test, through the render passes that draw them.
    std::vector<std::shared_ptr<Entity>> kept;
};

TEST_F(TextReadBackTest, RedTextShowsInsideItsGlyphBoxes) {
    kept.push_back(MakeText("t", "Layer", {-200, 0}, "HH", 0, "DejaVuSans",
             ", \"color\": {\"r\": 255, \"g\": 0, \"b\": 0, \"a\": 255}"));
    graphics->Update(LogicUpdateEvent{});
    const Font::Glyph& h = Glyph('H');
    // The box around both letters: from the left edge of the first H to the right edge of the
    // second, whose pen stands half an advance further on. An H stands on the baseline, so the box
    // starts at y 0.
    const float left = -200 + h.left / 2.0f;
    const float right = -200 + static_cast<int>(h.advance / 2) + (h.left + h.width) / 2.0f;
    const float top = (static_cast<float>(h.top)) / 2.0f;
    int inside = 0;
    int outside = 0;
    for (int y = -20; y < 40; ++y)
        for (int x = -230; x < -120; ++x) {
            // Samples the middle of each virtual unit. The box is widened by one unit on each side
            // to allow for smoothing and rounding.
            const bool red = IsRed(At(x + 0.5f, y + 0.5f));
            const bool within = x >= left - 1 && x <= right + 1 && y >= -1 && y <= top + 1;
            (within ? inside : outside) += red ? 1 : 0;
        }
    // Both counts are needed: the first fails if nothing is drawn, the second if the text is
    // misplaced or too large.
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(TextReadBackTest, ASpriteAfterTextBindsItsOwnTextureAgain) {
    AddTexture("blue", {0, 0, 255, 255});
    // Both sprites use the same texture with text between them in z order. If the renderer still
    // took "blue" for bound after the text had bound its glyphs, the second sprite would show a
    // glyph.
    kept.push_back(MakeSprite("before", "Layer", {-300, 0}, {100, 100}, "blue", 0));
    kept.push_back(MakeText("text", "Layer", {-100, 0}, "WWW", 1));
    kept.push_back(MakeSprite("after", "Layer", {200, 0}, {100, 100}, "blue", 2));
    graphics->Update(LogicUpdateEvent{});
    EXPECT_EQ(At(-300, 0), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(At(200, 0), (Rgba{0, 0, 255, 255})) << "not the last glyph";
}

// A two-cell sheet, red on the left and green on the right, and the test card after it.
TEST_F(TextReadBackTest, ASheetShowsItsCurrentCellAndAPlainSpriteItsWholeTexture) {
    // Eight by four pixels, so each cell is a 4 x 4 square of a single colour.
    std::vector<Rgba> pixels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.push_back(x < 4 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255});
    WritePng(Folder() + "cells.png", 8, 4, pixels);
    Json::Value record(Json::arrayValue);
    record.append("cells");
    record.append(Folder() + "cells.png");
    auto sheet = std::make_shared<Texture>();
    sheet->Load(record);
    ResourceManager::getInstance().Add<Texture>(sheet);
    AddTexture("white", {255, 255, 255, 255});
    WriteQuadrantPng(Folder() + "card.png", 8);
    Json::Value card(Json::arrayValue);
    card.append("card");
    card.append(Folder() + "card.png");
    auto cardTexture = std::make_shared<Texture>();
    cardTexture->Load(card);
    ResourceManager::getInstance().Add<Texture>(cardTexture);
    AddAnimation("two_cells", 1, 2, 2, "[0.5]", "cells");

    // The sprite's own texture is white, so red or green at its centre can only come from the
    // animation's sheet.
    kept.push_back(MakeAnimated("sheet", "Layer", {-200, 0},
                 "{\"first_anim\": \"a\", \"animations\": [[\"a\", \"two_cells\"]], \"speed\": 1, \"loop\": true}",
                 "white", 0));
    kept.push_back(MakeSprite("card", "Layer", {200, 0}, {100, 100}, "card", 1));
    // No time passes in this pass, so the first cell shows. The next adds 0.25, still short of the
    // frame time of 0.5, and the third reaches it and moves on to the green cell.
    graphics->Update(LogicUpdateEvent(0.0f, 0));
    EXPECT_EQ(At(-200, 0), (Rgba{255, 0, 0, 255}));
    graphics->Update(LogicUpdateEvent(0.25f, 1));
    EXPECT_EQ(At(-200, 0), (Rgba{255, 0, 0, 255}));
    graphics->Update(LogicUpdateEvent(0.25f, 2));
    EXPECT_EQ(At(-200, 0), (Rgba{0, 255, 0, 255})) << "after one frame time";
    // The card's four quadrants: the sheet's cell matrix does not stay behind.
    EXPECT_EQ(At(180, 20), (Rgba{255, 0, 0, 255}));
    // The card is drawn after the sheet in the same pass. If the sheet's cell matrix were still
    // set, the card would show only a part of its texture and not all four colours.
    EXPECT_EQ(At(220, 20), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(At(180, -20), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(At(220, -20), (Rgba{255, 255, 255, 255}));
}

} // namespace

/*
 * Exercises the glow component from its random alpha curve through to the pixels on screen.
 * Entities are built from JSON text and kept by the fixture, then checked in three ways: by
 * reading the component's fields, by recording the GL calls of a single draw, and by reading back
 * pixels of a rendered frame. Red is the usual sprite texture and green the usual glow texture, so
 * the two passes can be told apart in both the call list and the picture. Small subclasses stand
 * in for animated sprites by setting the texture matrix themselves.
 */
#include "EffectTestSupport.h"

#include "GLRecorder.h"

#include "graphics/Animation.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/Renderer.h"
#include "platform/Random.h"

#include <cstdlib>
#include <vector>

namespace {

// A renderable that shows the top-left quarter of its texture, as a sheet cell would.
class CellRenderable : public RenderableComponent {
public:
    // The name passed to the base matches the key under which the test registers this class with
    // the factory.
    CellRenderable() : RenderableComponent("CellRenderable") {}
    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void SetTextureTransform() override {
        Matrix3 cell;
        // Cell 0 of a 2 x 2 sheet is the top-left quarter. The matrix goes into a shader uniform,
        // which stays set for later draws until something writes it again.
        cell.SetAnimationFrame(0, 2, 2);
        Renderer::setUniform(Renderer::AnimMtx, cell);
    }
};

// A glow whose sprite is an animation standing on that same cell.
class CellGlow : public GlowRenderableComponent {
public:
    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void SetTextureTransform() override {
        Matrix3 cell;
        cell.SetAnimationFrame(0, 2, 2);
        Renderer::setUniform(Renderer::AnimMtx, cell);
    }
};

// Entities made here live in "kept" until the fixture is destroyed, so component pointers held by
// a test stay usable.
class GlowTest : public EffectTest {
protected:
    static std::string GlowComponents(const Vector2& position, const std::string& glowKeys,
                                      const std::string& texture = "T_red", int z = 0) {
        // The extra glow keys are pasted straight after "glow_texture", so they must start with a
        // comma. The last closing brace ends the whole component object; the fixed frame test
        // removes it to add another component.
        return "{\"TransformComponent\": " + TransformJson(position, {100, 100}) +
               ", \"GlowRenderableComponent\": {\"RenderableComponent\": {\"mesh\": \"Quad\", \"program\": "
               "\"Simple\", \"sprite_layer\": \"T_Layer\", \"texture\": \"" +
               texture + "\", \"z_order\": " + std::to_string(z) + "}, \"glow_texture\": \"T_green\"" +
               glowKeys + "}}";
    }
    static std::shared_ptr<GlowRenderableComponent> GlowOf(const std::shared_ptr<Entity>& entity) {
        return entity->GetComponent<GlowRenderableComponent>();
    }
    // A live glow object, kept for the test: its components need their owner.
    std::shared_ptr<GlowRenderableComponent> MakeGlow(const std::string& name,
                                                      const std::string& components) {
        // The entity is stored before its component is handed out; otherwise it would be gone once
        // this call returned.
        kept.push_back(MakeEntity(name, components));
        return GlowOf(kept.back());
    }

    // The base set-up runs first, before the textures are created.
    void SetUp() override {
        EffectTest::SetUp();
        red = AddTexture("T_red", {255, 0, 0, 255});
        green = AddTexture("T_green", {0, 255, 0, 255});
    }

    // The texture binds and draws of one draw call, in order: "sprite", "glow", "draw".
    std::vector<std::string> DrawSequence(GlowRenderableComponent& glow) {
        // The frame is begun before the recorder exists, which keeps the set-up calls out of the
        // sequence.
        Renderer::BeginFrame();
        GLRecorder recorder;
        glow.Draw(Matrix3{});
        std::vector<std::string> sequence;
        // 3553 is the value of GL_TEXTURE_2D, so the string names a bind of exactly this texture;
        // the other binds are ignored.
        const std::string sprite = "BindTexture 3553 " + std::to_string(red->getGLTexture());
        const std::string glowTexture = "BindTexture 3553 " + std::to_string(green->getGLTexture());
        for (const std::string& call : GLRecorder::Calls()) {
            if (call == sprite)
                sequence.push_back("sprite");
            else if (call == glowTexture)
                sequence.push_back("glow");
            else if (call.rfind("DrawArrays", 0) == 0)
                sequence.push_back("draw");
        }
        return sequence;
    }

    // The four-quadrant test card as "T_card".
    static void AddCard() {
        // The card is red at top left, green at top right, blue at bottom left and white at bottom
        // right, so a wrong texture matrix shows up as wrong colours.
        WriteQuadrantPng(Folder() + "card.png", 8);
        // A texture record is an array holding the name and then the file path.
        Json::Value record(Json::arrayValue);
        record.append("T_card");
        record.append(Folder() + "card.png");
        auto card = std::make_shared<Texture>();
        card->Load(record);
        ResourceManager::getInstance().Add<Texture>(card);
    }

    std::shared_ptr<Texture> red;
    std::shared_ptr<Texture> green;
    std::vector<std::shared_ptr<Entity>> kept;
};

// Takes the low eight bits of one draw. Every call moves the generator on, so the order of calls
// matters.
unsigned char Byte() {
    return static_cast<unsigned char>(platform::Random() & 0xFF);
}

// Rebuilds the expected curve from the same seed. That takes 13 draws: one for the first value,
// then two for each of the six random frames. The seventh frame draws nothing and closes the loop.
TEST_F(GlowTest, TheCurveHasSevenFramesDrawnInOrderFromTheGenerator) {
    for (const std::uint32_t seed : {1u, 77u, 4242u}) {
        platform::SeedRandom(seed);
        const auto glow =
            MakeGlow("glow", GlowComponents({0, 0}, ", \"time_interp_min\": 0.2, \"time_interp_max\": 0.4"));
        const auto& frames = glow->getGlowCurve().frames;
        ASSERT_EQ(frames.size(), 7u);

        // The same draws in the same order: the first value, then per frame its end and its time.
        platform::SeedRandom(seed);
        // Bytes 0 to 211 give 80 and bytes 212 to 255 give 81.
        const unsigned char first = static_cast<unsigned char>(Byte() / 212 + 80);
        unsigned char start = first;
        for (int i = 0; i < 6; ++i) {
            // Even frames climb to 200 to 203 and odd ones fall to 150 or 151. A byte of 100, for
            // instance, gives 100 / 83 + 200 = 201 on an even frame and 100 / 143 + 150 = 150 on
            // an odd one.
            const unsigned char end =
                static_cast<unsigned char>(i % 2 == 0 ? Byte() / 83 + 200 : Byte() / 143 + 150);
            // Must be drawn after the end value, or both would differ from the component's. A draw
            // of 0 gives 0.2 s and 32767 gives 0.4 s.
            const float time = 0.2f + 0.2f * static_cast<float>(platform::Random()) / 32767.0f;
            EXPECT_EQ(frames[i].start, start) << "frame " << i;
            EXPECT_EQ(frames[i].end, end) << "frame " << i;
            EXPECT_FLOAT_EQ(frames[i].time, time) << "frame " << i;
            EXPECT_GE(frames[i].time, 0.2f);
            EXPECT_LE(frames[i].time, 0.4f);
            if (i % 2 == 0) {
                EXPECT_GE(frames[i].end, 200);
                EXPECT_LE(frames[i].end, 203);
            } else {
                EXPECT_GE(frames[i].end, 150);
                EXPECT_LE(frames[i].end, 151);
            }
            // Each frame begins where the one before it ended, so the alpha has no jumps.
            start = end;
        }
        EXPECT_GE(first, 80);
        EXPECT_LE(first, 81);
        EXPECT_EQ(frames[6].start, frames[5].end);
        EXPECT_EQ(frames[6].end, first) << "back to the first value";
        EXPECT_FLOAT_EQ(frames[6].time, 1.0f);
        EXPECT_TRUE(glow->getGlowCurve().loop);
        EXPECT_EQ(glow->getGlowCurve().getInterpFunction(), 4);
    }
}

// The curve writes into its component's alpha, so a copy needs a curve tied to itself. Seven
// frames in the copy also show that its curve was not appended to a copied one.
TEST_F(GlowTest, ACopyOfAStartedGlowBuildsItsOwnCurveAndWritesItsOwnAlpha) {
    const auto entity = MakeEntity("glow", GlowComponents({0, 0}, ""));
    const auto copy = CopyOf(*entity);
    const auto original = GlowOf(entity);
    const auto copied = GlowOf(copy);
    EXPECT_EQ(copied->getGlowCurve().frames.size(), 7u);
    const std::uint8_t before = original->getGlowAlpha();
    // The first key frame lasts at least 0.6 s, so after 0.3 s the alpha is still between about 80
    // and 203 and cannot be 255.
    copied->Update(LogicUpdateEvent{0.3f, 1});
    EXPECT_EQ(original->getGlowAlpha(), before);
    EXPECT_NE(copied->getGlowAlpha(), 255) << "the copy's curve moved the copy's alpha";
}

TEST_F(GlowTest, MissingKeysKeepTheirDefaultsAndGivenOnesReplaceThem) {
    const auto defaults = MakeGlow("a", GlowComponents({0, 0}, ""));
    EXPECT_TRUE(defaults->glow_in_front);
    EXPECT_TRUE(defaults->render_glow);
    EXPECT_FALSE(defaults->add_glow);
    EXPECT_FALSE(defaults->render_as_anim);
    EXPECT_EQ(defaults->frop_frame.value, GlowRenderableComponent::kNoFrame);
    EXPECT_FLOAT_EQ(defaults->time_interp.min, 0.6f);
    EXPECT_FLOAT_EQ(defaults->time_interp.max, 1.0f);
    EXPECT_EQ(defaults->getGlowTexture(), green);

    // Only the maximum time is given, so the minimum must stay at its default of 0.6.
    const auto given = MakeGlow(
        "b", GlowComponents({0, 0}, ", \"glow_in_front\": false, \"render_glow\": false, \"add_glow\": true, "
                                    "\"frop_frame\": 3, \"time_interp_max\": 2"));
    EXPECT_FALSE(given->glow_in_front);
    EXPECT_FALSE(given->render_glow);
    EXPECT_TRUE(given->add_glow);
    EXPECT_EQ(given->frop_frame.value, 3u);
    EXPECT_FLOAT_EQ(given->time_interp.min, 0.6f);
    EXPECT_FLOAT_EQ(given->time_interp.max, 2.0f);
    EXPECT_TRUE(given->Save().isNull());
}

TEST_F(GlowTest, TheGlowTextureIsSetByNameOrTextureAndCleared) {
    const auto glow = MakeGlow("glow", GlowComponents({0, 0}, ""));
    // Both ways of setting the texture keep the pointer and the stored name in step.
    glow->SetGlowTexture("T_red");
    EXPECT_EQ(glow->getGlowTexture(), red);
    EXPECT_EQ(glow->glow_texture.value, "T_red");
    // The typed null picks the overload that takes a texture; it clears the name as well as the
    // pointer.
    glow->SetGlowTexture(std::shared_ptr<Texture>());
    EXPECT_EQ(glow->getGlowTexture(), nullptr);
    EXPECT_EQ(glow->glow_texture.value, "");
    // Reading the edited keys must also look the texture up again, not just store its name.
    glow->ReadEditable(ParseJsonText("{\"glow_texture\": \"T_green\", \"frop_frame\": 2}"));
    EXPECT_EQ(glow->getGlowTexture(), green);
    EXPECT_EQ(glow->frop_frame.value, 2u);
    Json::Value written(Json::objectValue);
    glow->WriteEditable(written);
    EXPECT_EQ(written["glow_texture"].asString(), "T_green");
    EXPECT_EQ(written["frop_frame"].asUInt(), 2u);
}

// Each pass is a texture bind followed by a draw, so the list shows the order of the passes.
// Switching the glow off leaves the sprite's pass alone.
TEST_F(GlowTest, TheGlowIsDrawnAfterTheSpriteInFrontAndBeforeItBehind) {
    const auto front = MakeGlow("front", GlowComponents({0, 0}, ""));
    EXPECT_EQ(DrawSequence(*front), (std::vector<std::string>{"sprite", "draw", "glow", "draw"}));
    const auto behind = MakeGlow("behind", GlowComponents({0, 0}, ", \"glow_in_front\": false"));
    EXPECT_EQ(DrawSequence(*behind), (std::vector<std::string>{"glow", "draw", "sprite", "draw"}));
    const auto none = MakeGlow("none", GlowComponents({0, 0}, ", \"render_glow\": false"));
    EXPECT_EQ(DrawSequence(*none), (std::vector<std::string>{"sprite", "draw"}));
    // The sprite is 100 wide and its centre is 5000 to the side, so neither pass may bind or draw
    // anything.
    const auto away = MakeGlow("away", GlowComponents({5000, 0}, ""));
    EXPECT_TRUE(DrawSequence(*away).empty()) << "off screen";
}

TEST_F(GlowTest, AnAddedGlowBlendsAdditivelyAndLeavesAlphaBlending) {
    const auto glow = MakeGlow("glow", GlowComponents({0, 0}, ", \"add_glow\": true"));
    // Called only for the recording, which can still be read after the recorder inside has gone.
    DrawSequence(*glow);
    // 770 is GL_SRC_ALPHA, 1 is GL_ONE and 771 is GL_ONE_MINUS_SRC_ALPHA. The second call restores
    // normal blending, without which later sprites would be added too.
    EXPECT_EQ(GLRecorder::Calls("BlendFunc"),
              (std::vector<std::string>{"BlendFunc 770 1", "BlendFunc 770 771"}));
    EXPECT_EQ(Renderer::getCurrentBlendMode(), 0);
}

TEST_F(GlowTest, TheGlowShowsOverItsSpriteWithTheCurvesAlpha) {
    const auto plain = MakeGlow("plain", GlowComponents({-200, 0}, ""));
    const auto added = MakeGlow("added", GlowComponents({200, 0}, ", \"add_glow\": true"));
    RenderFrame();
    // A frame of no time leaves each curve on its first value, 80 or 81.
    const int a = plain->getGlowAlpha();
    // Checked first because the expected colours below are worked out from this value.
    ASSERT_GE(a, 80);
    ASSERT_LE(a, 81);
    const Rgba blended = At(-200, 0);
    // With an alpha of 80 the red falls to 255 - 80 = 175 and the green rises to 80. The tolerance
    // of 2 allows for rounding.
    EXPECT_NEAR(blended[0], 255 - a, 2) << "red under the green glow";
    EXPECT_NEAR(blended[1], a, 2);
    EXPECT_EQ(blended[2], 0);
    const Rgba sum = At(200, 0);
    // Additive blending leaves what is underneath at full strength, so red stays 255 while green
    // gains the glow's alpha.
    EXPECT_EQ(sum[0], 255) << "added onto the red";
    EXPECT_NEAR(sum[1], added->getGlowAlpha(), 2);
}

// Both sprites use the "Simple" program, so the cell matrix set for the sheet is still in the
// uniform when the glow sprite draws. If the glow did not reset it, all four of its corners would
// be red.
TEST_F(GlowTest, AGlowSpriteWithoutAnimationAfterASheetCellShowsItsWholeTexture) {
    Factory::RegisterCreator<CellRenderable>("CellRenderable");
    AddCard();
    kept.push_back(MakeEntity(
        "sheet", "{\"TransformComponent\": " + TransformJson({-300, 0}, {100, 100}) +
                     ", \"CellRenderable\": {\"mesh\": \"Quad\", \"program\": \"Simple\", \"sprite_layer\": "
                     "\"T_Layer\", \"texture\": \"T_card\", \"z_order\": 0}}"));
    // Drawn after the sheet, glow and all behind the sprite: only the sprite's own pass counts.
    MakeGlow("glow", GlowComponents({0, 0}, ", \"render_glow\": false", "T_card", 1));
    RenderFrame();
    EXPECT_EQ(At(-320, 20), (Rgba{255, 0, 0, 255})) << "the sheet shows its top-left cell everywhere";
    EXPECT_EQ(At(-280, -20), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(At(-20, 20), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(At(20, 20), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(At(-20, -20), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(At(20, -20), (Rgba{255, 255, 255, 255}));
}

// The glow pass comes first and must not leave its own texture matrix for the sprite. The glow
// texture is fully transparent, so the pixels show only the sprite's pass.
TEST_F(GlowTest, AnAnimatedSpriteKeepsItsCellWhenItsGlowIsDrawnFirst) {
    Factory::RegisterCreator<CellGlow>("CellGlow");
    AddCard();
    AddTexture("T_clear", {0, 0, 0, 0});
    kept.push_back(
        MakeEntity("sheet", "{\"TransformComponent\": " + TransformJson({0, 0}, {100, 100}) +
                                ", \"CellGlow\": {\"RenderableComponent\": {\"mesh\": \"Quad\", "
                                "\"program\": \"Simple\", \"sprite_layer\": \"T_Layer\", \"texture\": "
                                "\"T_card\"}, \"glow_texture\": \"T_clear\", \"render_as_anim\": true, "
                                "\"glow_in_front\": false}}"));
    RenderFrame();
    // With a whole-texture matrix these four points would show four different colours instead of
    // red.
    for (const Vector2& corner : {Vector2(-20, 20), Vector2(20, 20), Vector2(-20, -20), Vector2(20, -20)})
        EXPECT_EQ(At(corner.x, corner.y), (Rgba{255, 0, 0, 255})) << "the top-left cell everywhere";
}

// Frames count from zero, so three frames end at index 2 and a request for frame 3 is ignored,
// leaving frame 0. With four frames index 3 exists and is shown.
TEST_F(GlowTest, AFixedFrameIsShownOnlyWhenTheOwnersAnimationHasIt) {
    struct Case {
        unsigned frames;
        int expected;
    };
    // "frop_frame" 3: a three-frame animation keeps its frame, a four-frame one shows frame 3.
    for (const Case c : {Case{3, 0}, Case{4, 3}}) {
        SCOPED_TRACE(c.frames);
        Json::Value record(Json::objectValue);
        // The frame count in the name keeps the two animations apart in the resource manager.
        record["name"] = "T_glow_anim_" + std::to_string(c.frames);
        record["rows"] = 1;
        record["cols"] = c.frames;
        record["frames"] = c.frames;
        record["texturemap"] = "T_red";
        record["time_array"] = ParseJsonText("[0.1]");
        auto animation = std::make_shared<Animation>();
        animation->Load(record);
        ResourceManager::getInstance().Add<Animation>(animation);

        std::string components = GlowComponents({0, 0}, ", \"frop_frame\": 3");
        // Removes the closing brace so that the animation component can be added to the same
        // object.
        components.pop_back();
        components += ", \"AnimationComponent\": {\"first_anim\": \"a\", \"animations\": [[\"a\", \"" +
                      record["name"].asString() + "\"]]}}";
        const auto glow = MakeGlow("glow_" + std::to_string(c.frames), components);
        // No update has run, so the frame was already chosen while the entity was being set up.
        EXPECT_EQ(glow->getOwner()->GetComponent<AnimationComponent>()->getCurrFrame(), c.expected);
    }
}

} // namespace

/*
 * Checks the mana bar component from several sides: the timing of its fill, the GL calls and
 * pixels of its draw, and its save, load and copy. The fixture tests build a bar entity from JSON
 * text, set the mana on its ManaComponent, step graphics updates until the slide has run, then
 * read the fill, the marker child or the screen. One formula ties these together: the cut, as a
 * share of the bar's width, runs linearly from 0.152 when empty to 0.845 when full. The last two
 * tests use no fixture: one compares data files, the other plays Level1 through PlayerDriver.
 */
#include "game/ui/ManaBarRenderableComponent.h"

#include "game/GameTestSupport.h"
#include "game/player/ManaComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "game/player/PlayerDriver.h"
#include "graphics/GLRecorder.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/Program.h"
#include "graphics/RectangularParticleEmitter.h"
#include "graphics/RenderTexture.h"
#include "graphics/Renderer.h"
#include "objects/ObjectHierarchyComponent.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

namespace {

// Still, untextured white motes at the emitter's point, 60 x 60 view units, twenty a second.
const char* const kMote =
    "{\"RectangularParticleEmitter\": {\"active\": true, \"emit\": true, \"persistent\": true, "
    "\"emit_in_world\": true, \"blend_mode\": 1, \"transform\": {\"translation\": [0, 0], \"scale\": [1, 1], "
    "\"orientation\": 0}, \"particles_to_emit_min\": 1, \"particles_to_emit_max\": 1, "
    "\"emit_rate_per_second_min\": 20, \"emit_rate_per_second_max\": 20, "
    "\"lifetime_min\": 100, \"lifetime_max\": 100, \"scale_start_min\": [60, 60], \"scale_start_max\": "
    "[60, 60], \"scale_end_min\": [60, 60], \"scale_end_max\": [60, 60], \"color_start_min\": {\"r\": "
    "255, \"g\": 255, \"b\": 255, \"a\": 255}, \"color_start_max\": {\"r\": 255, \"g\": 255, \"b\": 255, "
    "\"a\": 255}, \"color_mid_min\": {\"r\": 255, \"g\": 255, \"b\": 255, \"a\": 255}, \"color_mid_max\": "
    "{\"r\": 255, \"g\": 255, \"b\": 255, \"a\": 255}, \"color_end_min\": {\"r\": 255, \"g\": 255, \"b\": "
    "255, \"a\": 255}, \"color_end_max\": {\"r\": 255, \"g\": 255, \"b\": 255, \"a\": 255}}}";

// A file that can't be opened gives an empty string and no error, so a comparison of two files
// passes when both are absent; callers need a check on the content as well.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ManaBarTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        AddLayer("T_Layer", 0);
        // The fill colour has no red, so any red read inside the bar must come from a mote, and a
        // blue of 0 means that no fill was drawn there.
        AddTexture("T_fill", {0, 0, 128, 255});
    }
    void TearDown() override {
        // The shared render textures would outlive the context otherwise.
        ResourceManager::getInstance().Free<RenderTexture>();
        GameTest::TearDown();
    }

    // A 400 x 40 bar at the centre with the mana object's component and a marker child.
    std::shared_ptr<Entity> MakeBar(const std::string& emitter = "", const Vector2& scale = {400, 40},
                                    const std::string& mana = "\"ManaComponent\": {\"mana_limit\": 100}, ") {
        // With no emitter the key is left out of the JSON altogether, which is how a test gets a
        // bar without motes.
        const std::string particles = emitter.empty() ? "" : ", \"particle_emitter\": " + emitter;
        // The mana text brings its own trailing comma, so an empty string drops the component and
        // the JSON stays valid. Its place in the text does not set the order of creation:
        // Json::Value keeps members sorted by name, and "ManaBarRenderableComponent" sorts before
        // "ManaComponent". The slide from empty at the start rests on that order.
        std::shared_ptr<Entity> bar = MakeEntity(
            "ManaBar",
            "{\"TransformComponent\": " + TransformText({0, 0}, scale) + ", " + mana +
                "\"ManaBarRenderableComponent\": {\"RenderableComponent\": {\"mesh\": \"Quad\", \"program\": "
                "\"Bar\", \"sprite_layer\": \"T_Layer\", \"texture\": \"T_fill\", \"pickable\": false}, "
                "\"mana_bar_object_name\": \"ManaBar\"" +
                particles +
                "}, \"ObjectHierarchyComponent\": {\"childs\": [{\"Entity\": {\"name\": \"Decresing\"}, "
                "\"components\": {\"TransformComponent\": " +
                TransformText({0, 0}, {0.03f, 1.3f}) + "}}]}}");
        Bar(bar)->setVisible(true);
        kept.push_back(bar);
        return bar;
    }
    static std::shared_ptr<ManaBarRenderableComponent> Bar(const std::shared_ptr<Entity>& bar) {
        return bar->GetComponent<ManaBarRenderableComponent>();
    }
    // The marker's x is in the bar's own units, where -0.5 is the left edge and 0.5 the right one,
    // so it equals the cut minus 0.5. The chain has no null checks: the bar must have the
    // "Decresing" child that MakeBar gives it.
    static float MarkerX(const std::shared_ptr<Entity>& bar) {
        return bar->GetComponent<ObjectHierarchyComponent>()
            ->FindChild("Decresing")
            ->GetComponent<TransformComponent>()
            ->transform.get()
            .translation.x;
    }
    // At the default step the 0.4 s slide takes eight updates. Tests that want a settled bar ask
    // for nine, 0.45 s, which leaves one step over for rounding.
    void Frames(int count, float dt = 0.05f) {
        for (int i = 0; i < count; ++i)
            graphics->Update(LogicUpdateEvent(dt, 0));
    }

    // Holds a reference to every bar made, so the entity stays alive even where a test keeps only
    // the component, as with Bar(MakeBar()).
    std::vector<std::shared_ptr<Entity>> kept;
};

TEST_F(ManaBarTest, TheFillSlidesLinearlyToTheManaAndTheMarkerFollowsIt) {
    const auto bar = MakeBar();
    const auto mana = bar->GetComponent<ManaComponent>();
    const auto renderable = Bar(bar);
    // Made before the mana component, the bar read 0: the first frame starts a slide to full.
    EXPECT_EQ(renderable->getLastMana(), 0);
    EXPECT_FLOAT_EQ(renderable->getDisplayedFill(), 0.0f);
    // A step of zero time lets the bar place its marker without moving the fill: 0.152 - 0.5 =
    // -0.348.
    Frames(1, 0.0f);
    EXPECT_NEAR(MarkerX(bar), -0.348f, 1e-5f) << "empty";
    struct Step {
        int frames;
        int mana;
        float fill;
    };
    // 0.05 s a frame. The level start 0 -> 1; a spend to 80 slides 1 -> 0.8 in 0.4 s; a change to
    // 60 halfway (fill 0.9) goes on from there and ends with the first slide.
    for (const Step& step : {Step{4, 100, 0.5f}, Step{4, 100, 1.0f}, Step{4, 80, 0.9f}, Step{2, 60, 0.675f},
                             Step{2, 60, 0.6f}, Step{4, 60, 0.6f}}) {
        // The change to 60 does not restart the clock. Two frames later three quarters of the 0.4
        // s have passed, and the fill is 0.9 + 0.75 * (0.6 - 0.9) = 0.675, not the 0.75 that a
        // fresh slide over the remaining 0.2 s would show.
        mana->mana = step.mana;
        Frames(step.frames);
        EXPECT_NEAR(renderable->getDisplayedFill(), step.fill, 1e-4f) << step.mana;
        EXPECT_NEAR(MarkerX(bar), (1 - step.fill) * 0.152f + step.fill * 0.845f - 0.5f, 1e-4f);
    }
    mana->mana = 100;
    Frames(9);
    EXPECT_NEAR(MarkerX(bar), 0.345f, 1e-5f) << "full";

    // Mana over limit would divide 50 by 0 here; the bar has to give 0, not infinity.
    mana->manaLimit = 0;
    mana->mana = 50;
    Frames(9);
    EXPECT_FLOAT_EQ(renderable->getDisplayedFill(), 0.0f) << "a limit of 0 reads as empty";
}

TEST_F(ManaBarTest, TheDrawCutsTheFillAndLeavesTheProgramsAsItFoundThem) {
    const auto bar = MakeBar(kMote);
    bar->GetComponent<ManaComponent>()->mana = 50;
    Frames(9);
    const auto barProgram = GraphicsSystem::getProgram("Bar");
    const auto masked = GraphicsSystem::getProgram("MaskedTexture");
    // The program is selected first because the location is looked up in the current one. The
    // trailing space ends the number, so a search for location 1 does not also match 10.
    const auto location = [](const std::shared_ptr<Program>& program, Renderer::Uniform uniform) {
        Renderer::setProgram(program);
        return std::to_string(Renderer::getUniformLocation(uniform)) + " ";
    };
    const std::string useX = "Uniform1i " + location(barProgram, Renderer::UseX);
    const std::string cut = "Uniform2f " + location(barProgram, Renderer::PartialTexturePercentages);
    const std::string flip = "Uniform1i " + location(masked, Renderer::FlipTexture);
    const std::string useBar = "UseProgram " + std::to_string(barProgram->getGLProgram());
    const std::string useMasked = "UseProgram " + std::to_string(masked->getGLProgram());
    Renderer::BeginFrame();
    // Created after the location lookups and BeginFrame, so that their own program changes are not
    // taken for part of the draw.
    GLRecorder recorder;
    Bar(bar)->Draw(Matrix3{});
    // The uploads to the bar program, in order, as "use_x N" and "cut X Y".
    std::vector<std::string> barUploads;
    std::string current;
    int lastMaskedFlip = -1;
    // A recorded upload names only a location, and two programs may use the same number for
    // different uniforms. Tracking the latest UseProgram tells whose uniform each call sets.
    for (const std::string& call : GLRecorder::Calls()) {
        if (call.rfind("UseProgram ", 0) == 0)
            current = call;
        if (current == useBar && call.rfind(useX, 0) == 0)
            barUploads.push_back("use_x " + call.substr(useX.size()));
        if (current == useBar && call.rfind(cut, 0) == 0)
            barUploads.push_back("cut " + call.substr(cut.size()));
        if (current == useMasked && call.rfind(flip, 0) == 0)
            lastMaskedFlip = std::stoi(call.substr(flip.size()));
    }
    Renderer::setProgram(nullptr);
    // Must stop the test when it fails: the size is unsigned, and size() - 4 on a shorter list
    // would wrap to a huge index.
    ASSERT_GE(barUploads.size(), 4u);
    EXPECT_EQ(barUploads[barUploads.size() - 4], "use_x 1");
    // Ten characters cover "cut " and four decimals, so later digits and the Y value are not
    // compared. At half mana the cut is 0.5 * 0.152 + 0.5 * 0.845 = 0.4985.
    EXPECT_EQ(barUploads[barUploads.size() - 3].substr(0, 10), "cut 0.4985");
    EXPECT_EQ(barUploads[barUploads.size() - 2], "use_x 1") << "reset after the draw";
    EXPECT_EQ(barUploads.back(), "cut 1 1");
    // Starts at -1, so 0 also proves that the flag was uploaded to the masked program at least
    // once.
    EXPECT_EQ(lastMaskedFlip, 0);
    // The motes use blend mode 1, so 0 here means the draw put the mode back after them.
    EXPECT_EQ(Renderer::getCurrentBlendMode(), 0);
    EXPECT_EQ(gl.GetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (const char* name : {"Mana_bar_texture_0", "Mana_bar_texture_1"}) {
        const auto target = GraphicsSystem::getRenderTexture(name);
        ASSERT_TRUE(target) << name;
        EXPECT_EQ(target->getWidth(), 400);
        EXPECT_EQ(target->getHeight(), 40);
        gl.BindFramebuffer(GL_FRAMEBUFFER, target->getFramebuffer());
        EXPECT_EQ(gl.CheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE))
            << name;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Read at the window's centre row; the bar spans x 440 to 840.
TEST_F(ManaBarTest, AtHalfTheFillEndsInsideTheArtAndOnlyMotesInsideTheFillShow) {
    const Rgba fill{0, 0, 128, 255};
    const auto bar = MakeBar(kMote);
    const auto mana = bar->GetComponent<ManaComponent>();
    mana->mana = 50;
    Frames(9);
    // 0.4985 * 400 is 199.4, so the edge falls at x 639; the two pixels on either side keep the
    // reads clear of the blended border.
    const int edge = 440 + static_cast<int>(0.4985f * 400.0f);
    EXPECT_EQ(Pixel(edge - 2, 360), fill);
    EXPECT_EQ(Pixel(edge + 2, 360)[2], 0) << "nothing beyond the fill";
    // The mote sits at view x 50 (u 0.54), past the half fill: nothing of it shows.
    const int mote = 440 + static_cast<int>((50.0f + 640.0f) / 1280.0f * 400.0f);
    // The mote's centre is 0.539 of the width, x 655. Its 60 view units shrink to about 19 pixels,
    // from 646 to 665, so it lies wholly beyond the edge at half mana and wholly inside the cut at
    // x 778 when full.
    EXPECT_EQ(Pixel(mote, 360)[2], 0);

    mana->mana = 100;
    Frames(9);
    const auto lit = Pixel(mote, 360);
    EXPECT_GT(lit[0], 200) << "the mote brightens the fill under it";
    EXPECT_EQ(Pixel(edge - 2, 360), fill) << "and nothing elsewhere";
}

TEST_F(ManaBarTest, AFillCopiedAfterAnAnimatedSheetIsWhole) {
    // A two-by-two sheet showing its last cell: the copy must not sample the fill by that cell.
    AddTexture("T_sheet", {255, 0, 0, 255});
    MakeEntity("sheet", "{\"TransformComponent\": " + TransformText({0, 200}, {50, 50}) + ", " +
                            SpriteText("T_Layer", "T_sheet") + "}");
    const auto bar = MakeBar();
    bar->GetComponent<ManaComponent>()->mana = 100;
    Frames(9);
    Renderer::BeginFrame();
    Matrix3 cell;
    cell.SetAnimationFrame(3, 2, 2);
    // Leaves the sheet's cell in the animation uniform right before the draw. If the copy of the
    // fill used it, only a quarter of the texture would be sampled.
    Renderer::setUniform(Renderer::AnimMtx, cell);
    Bar(bar)->Draw(Matrix3{});
    const Rgba fill{0, 0, 128, 255};
    for (const float u : {0.05f, 0.3f, 0.8f})
        EXPECT_EQ(Pixel(440 + static_cast<int>(u * 400.0f), 360), fill) << u;
}

TEST_F(ManaBarTest, SaveLoadAndCopyKeepTheEmitterAndTheMendsHold) {
    const auto bar = MakeBar(kMote);
    const auto renderable = Bar(bar);
    const Json::Value saved = renderable->Save();
    EXPECT_EQ(saved["mana_bar_object_name"].asString(), "ManaBar");
    EXPECT_EQ(saved["particle_emitter"].getMemberNames(),
              std::vector<std::string>{"RectangularParticleEmitter"});
    EXPECT_EQ(saved["RenderableComponent"]["program"].asString(), "Bar");
    // Has no entity behind it, so what it holds after Load comes from the saved JSON alone.
    ManaBarRenderableComponent loaded;
    loaded.Load(saved);
    ASSERT_TRUE(std::dynamic_pointer_cast<RectangularParticleEmitter>(loaded.getEmitter()));
    EXPECT_EQ(loaded.getEmitter()->Save(), renderable->getEmitter()->Save());
    // Absent or empty keeps the emitter.
    loaded.Load(JsonText("{\"particle_emitter\": {}}"));
    EXPECT_TRUE(loaded.getEmitter());

    // Moves the original's fill to 0.4 first; otherwise a copied fill and a fresh one would both
    // read 0.
    bar->GetComponent<ManaComponent>()->mana = 40;
    Frames(9);
    const auto copy = std::dynamic_pointer_cast<ManaBarRenderableComponent>(renderable->Clone());
    ASSERT_TRUE(copy->getEmitter());
    EXPECT_NE(copy->getEmitter(), renderable->getEmitter()) << "a clone, not the same emitter";
    EXPECT_EQ(copy->getEmitter()->Save(), renderable->getEmitter()->Save());
    EXPECT_FLOAT_EQ(copy->getDisplayedFill(), 0.0f) << "the fill starts afresh";
    EXPECT_EQ(copy->getFillTexture(), renderable->getFillTexture());

    const auto plain = Bar(MakeBar());
    EXPECT_FALSE(plain->getEmitter());
    // Without an emitter Save writes an empty object, the same form that Load was shown above to
    // ignore.
    EXPECT_TRUE(plain->Save()["particle_emitter"].isObject());
    EXPECT_TRUE(plain->Save()["particle_emitter"].empty());
    Frames(1);
    EXPECT_EQ(gl.GetError(), static_cast<GLenum>(GL_NO_ERROR)) << "no emitter draws the empty motes";
}

TEST_F(ManaBarTest, ATinyOrBrokenScaleGivesOnePixelTexturesAndNoManaComponentSkipsTheMana) {
    const auto bar = MakeBar("", {0.5f, 0.2f}, "");
    const auto transform = bar->GetComponent<TransformComponent>();
    // 0.5 would truncate to a width of 0, and NaN fails every ordered comparison, so a plain "less
    // than one" test would let it through. Both have to end as 1.
    for (const float side : {0.5f, std::numeric_limits<float>::quiet_NaN()}) {
        // Frees the earlier targets so that the sizes read below belong to textures made by this
        // Initialize.
        ResourceManager::getInstance().Free<RenderTexture>();
        transform->transform.value.scale = Vector2(side, side);
        Bar(bar)->Initialize();
        for (const char* name : {"Mana_bar_texture_0", "Mana_bar_texture_1"}) {
            const auto target = GraphicsSystem::getRenderTexture(name);
            ASSERT_TRUE(target) << name;
            EXPECT_EQ(target->getWidth(), 1);
            EXPECT_EQ(target->getHeight(), 1);
        }
    }
    transform->transform.value.scale = Vector2(0.5f, 0.2f);
    Frames(3);
    EXPECT_FLOAT_EQ(Bar(bar)->getDisplayedFill(), 0.0f) << "no mana component, no slide";
    EXPECT_EQ(gl.GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(ManaBarDataTest, ThePlayerFixtureUsesTheShippedBar) {
    EXPECT_EQ(ReadFile("tests/game/fixtures/player/archetypes/ManaBar.json"),
              ReadFile("data/archetypes/ManaBar.json"));
    // Guards the comparison above, which two unreadable files would pass as equal empty strings.
    EXPECT_NE(ReadFile("data/archetypes/ManaBar.json").find("\"ManaBarRenderableComponent\""),
              std::string::npos);
}

// The shipped bar at a level start: made before its mana component, it slides from empty to the
// full mana in 0.4 s, then shows a spend the same way, motes drifting inside the fill.
TEST(ManaBarGameTest, AtALevelStartTheShippedBarSlidesFromEmptyToFull) {
    PlayerDriver driver;
    std::vector<float> fills;
    float afterSpend = -1;
    std::array<unsigned char, 4> beyond{};
    // The -1 here and in afterSpend can't be a real result, so a run that never reaches frame 84
    // fails the checks at the end.
    int glError = -1;
    driver.script = [&](int frame) {
        const auto bar = Factory::FindObject("ManaBar");
        const auto renderable = bar->GetComponent<ManaBarRenderableComponent>();
        if (frame <= 30)
            fills.push_back(renderable->getDisplayedFill());
        if (frame == 3)
            PlayerDriver::Control()->lockedItems["sticky_arrow"] = false;
        if (frame == 60)
            bar->GetComponent<ManaComponent>()->mana = 80;
        // 24 frames after the spend, 24/60 = 0.4 s, is just when the slide to 0.8 is due to
        // finish. The quit is asked for in the same frame that drawn reads, so that frame must
        // still be rendered.
        if (frame == 84) {
            afterSpend = renderable->getDisplayedFill();
            PlayerDriver::Quit();
        }
    };
    driver.drawn = [&](int frame) {
        if (frame != 84)
            return;
        glError = static_cast<int>(gl.GetError());
        // The bar spans view x -622 to -238; at 0.8 its fill is cut at 70.6 % of the width.
        beyond = PlayerDriver::PixelAt({-622.0f + 0.75f * 384.0f, 310.0f});
    };
    driver.Run("Level1");
    ASSERT_GE(fills.size(), 30u);
    EXPECT_FLOAT_EQ(fills[0], 0.0f);
    // Linear: every frame of the slide adds the same 1/60 s over 0.4 s.
    int sliding = 0;
    // A whole slide is 24 steps of 1/24. The step that reaches 1 is left out because it may be cut
    // short, which leaves 23, and the check below allows one fewer.
    for (std::size_t i = 1; i < fills.size(); ++i)
        if (fills[i] > fills[i - 1] && fills[i] < 1.0f) {
            ++sliding;
            EXPECT_NEAR(fills[i] - fills[i - 1], 1.0f / 24.0f, 1e-3f) << i;
        }
    EXPECT_GE(sliding, 22);
    EXPECT_FLOAT_EQ(fills.back(), 1.0f);
    EXPECT_FLOAT_EQ(afterSpend, 0.8f);
    EXPECT_EQ(glError, 0);
    EXPECT_LT(beyond[2], 150) << "the back shows beyond the fill, not the cyan";
}

} // namespace

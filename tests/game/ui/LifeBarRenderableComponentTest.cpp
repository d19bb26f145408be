/*
 * Tests a life bar in three ways: by the GL calls one draw makes, by its percentage as it jumps or
 * slides, and by the pixels on the screen. Each of its three textures gets a plain colour of its
 * own, so a recorded bind or a single pixel tells which one was drawn. MakeBar builds a bar from
 * JSON with the keys under test added, and DrawRecord turns the recorded calls into short words
 * that compare as a list. Slides move on Update alone, so the tests choose the time that passes.
 */
#include "game/ui/LifeBarRenderableComponent.h"

#include "game/GameTestSupport.h"
#include "graphics/GLRecorder.h"
#include "graphics/Renderer.h"

#include <cmath>
#include <vector>

namespace {

class LifeBarTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        AddLayer("T_Layer", 0);
        red = AddTexture("T_red", {255, 0, 0, 255});
        green = AddTexture("T_green", {0, 255, 0, 255});
        blue = AddTexture("T_blue", {0, 0, 255, 255});
    }

    // A 200 x 100 bar at the origin: red back, green bar, blue front.
    std::shared_ptr<LifeBarRenderableComponent> MakeBar(const std::string& keys) {
        // `keys` is pasted straight after the last texture's name, so it must be empty or begin
        // with a comma. The entity goes into `kept`, which holds on to it after this function
        // returns.
        kept.push_back(MakeEntity(
            "bar", "{\"TransformComponent\": " + TransformText({0, 0}, {200, 100}) +
                       ", \"LifeBarRenderableComponent\": {\"RenderableComponent\": {\"mesh\": \"Quad\", "
                       "\"program\": \"Bar\", \"sprite_layer\": \"T_Layer\"}, \"back_texture\": \"T_red\", "
                       "\"bar_texture\": \"T_green\", \"front_texture\": \"T_blue\"" +
                       keys + "}}"));
        return kept.back()->GetComponent<LifeBarRenderableComponent>();
    }

    // One draw of the bar as "draw", "back", "bar", "front" (the bound texture), "use_x N" and
    // "cut X Y", in order.
    std::vector<std::string> DrawRecord(LifeBarRenderableComponent& bar) {
        Renderer::BeginFrame();
        GLRecorder recorder;
        bar.Draw(Matrix3{});
        // The locations below are asked for without naming a program, so "Bar" is made the current
        // one first.
        Renderer::setProgram(GraphicsSystem::getProgram("Bar"));
        // The space at the end belongs to the prefix: without it, location 1 would also match
        // calls for location 12.
        const std::string useX =
            "Uniform1i " + std::to_string(Renderer::getUniformLocation(Renderer::UseX)) + " ";
        const std::string cut =
            "Uniform2f " + std::to_string(Renderer::getUniformLocation(Renderer::PartialTexturePercentages)) +
            " ";
        const auto bind = [](const std::shared_ptr<Texture>& texture) {
            return "BindTexture 3553 " + std::to_string(texture->getGLTexture());
        };
        std::vector<std::string> record;
        // Calls that fit none of the patterns are dropped, so a record says nothing about other GL
        // state. Binds are compared whole, the uniforms by prefix so that their values can be
        // kept.
        for (const std::string& call : GLRecorder::Calls()) {
            if (call.rfind("DrawArrays", 0) == 0)
                record.push_back("draw");
            else if (call == bind(red))
                record.push_back("back");
            else if (call == bind(green))
                record.push_back("bar");
            else if (call == bind(blue))
                record.push_back("front");
            else if (call.rfind(useX, 0) == 0)
                record.push_back("use_x " + call.substr(useX.size()));
            else if (call.rfind(cut, 0) == 0)
                record.push_back("cut " + call.substr(cut.size()));
        }
        return record;
    }

    std::shared_ptr<Texture> red;
    std::shared_ptr<Texture> green;
    std::shared_ptr<Texture> blue;
    std::vector<std::shared_ptr<Entity>> kept;
};

// Back and front are drawn whole, also on the program's first use, when its uniforms are 0.
TEST_F(LifeBarTest, OnlyTheBarTextureIsCutAndEveryDrawIsResetAfterwards) {
    struct Case {
        bool vertical;
        float percentage;
        std::string useX;
        std::string cut;
    };
    // The cut holds the percentage on the axis that fills and 1 on the other: 0.4 gives "0.4 1"
    // across and "1 0.4" upwards. use_x is 0 only for a vertical bar that is not full; at 1 both
    // kinds expect the same values as a whole texture.
    const Case cases[] = {
        {false, 0.4f, "use_x 1", "cut 0.4 1"}, {true, 0.4f, "use_x 0", "cut 1 0.4"},
        {false, 1.0f, "use_x 1", "cut 1 1"},   {true, 1.0f, "use_x 1", "cut 1 1"},
        {false, 0.0f, "use_x 1", "cut 0 1"},   {true, 0.0f, "use_x 0", "cut 1 0"},
    };
    // Bars from earlier cases stay alive in `kept`, but DrawRecord draws only the bar it is given,
    // so they do not show up in the record.
    for (const Case& c : cases) {
        const auto bar = MakeBar(std::string(", \"render_front_texture\": true, \"vertical_percentage\": ") +
                                 (c.vertical ? "true" : "false"));
        bar->SetPercentage(c.percentage);
        // Expected after each of the three draws, not just the bar's: a cut of 0.4 left in the
        // program would also trim whatever is drawn with it next.
        const std::vector<std::string> reset{"use_x 1", "cut 1 1"};
        std::vector<std::string> expected{"back", "use_x 1", "cut 1 1", "draw"};
        expected.insert(expected.end(), reset.begin(), reset.end());
        expected.insert(expected.end(), {"bar", c.useX, c.cut, "draw"});
        expected.insert(expected.end(), reset.begin(), reset.end());
        expected.insert(expected.end(), {"front", "use_x 1", "cut 1 1", "draw"});
        expected.insert(expected.end(), reset.begin(), reset.end());
        EXPECT_EQ(DrawRecord(*bar), expected) << (c.vertical ? "vertical " : "horizontal ") << c.percentage;
    }
}

TEST_F(LifeBarTest, TheFlagsPickTheTexturesAndAHiddenBarDrawsNone) {
    const auto plain = MakeBar(", \"render_back_texture\": false");
    EXPECT_EQ(DrawRecord(*plain),
              (std::vector<std::string>{"bar", "use_x 1", "cut 1 1", "draw", "use_x 1", "cut 1 1"}))
        << "no back and, by default, no front";
    // The front is switched on to show that being hidden outweighs the flags. The record must be
    // empty, so not even the uniforms are reset.
    const auto hidden = MakeBar(", \"render_front_texture\": true");
    hidden->setVisible(false);
    EXPECT_EQ(DrawRecord(*hidden), std::vector<std::string>{});
}

TEST_F(LifeBarTest, AJumpIsClampedAndASlideEasesOutToTheGivenValue) {
    const auto jump = MakeBar("");
    jump->SetPercentage(-0.5f);
    EXPECT_FLOAT_EQ(jump->getPercentage(), 0.0f);
    jump->SetPercentage(1.5f);
    EXPECT_FLOAT_EQ(jump->getPercentage(), 1.0f);

    const auto instant = MakeBar(", \"interpolate_percentage\": true");
    instant->SetPercentage(0.3f);
    EXPECT_FLOAT_EQ(instant->getPercentage(), 1.0f) << "a slide moves on updates only";
    instant->Update(LogicUpdateEvent{1.0f / 60.0f, 0});
    EXPECT_FLOAT_EQ(instant->getPercentage(), 0.3f) << "time 0: there at the next update";
    EXPECT_FLOAT_EQ(instant->getInterpolator().frames[0].time, 0.0f);
    EXPECT_FALSE(instant->getInterpolator().active) << "at rest until the next slide";

    const auto slide = MakeBar(", \"interpolate_percentage\": true, \"interpolation_time\": 0.5");
    slide->SetPercentage(0.2f);
    slide->Update(LogicUpdateEvent{0.25f, 0});
    // The slide follows a quarter sine wave, fast at first. Halfway through the 0.5 s it has
    // covered 0.8 * sin(45 degrees), about 0.566 of the way down from 1, and stands near 0.434; an
    // even slide would be at 0.6.
    EXPECT_NEAR(slide->getPercentage(), 1.0f - 0.8f * std::sin(0.5f * 1.5707964f), 1e-5f);
    slide->Update(LogicUpdateEvent{0.25f, 0});
    EXPECT_FLOAT_EQ(slide->getPercentage(), 0.2f);
    ASSERT_EQ(slide->getInterpolator().frames.size(), 1u);

    // A slide is not clamped, and one started during another keeps its elapsed time.
    slide->SetPercentage(0.0f);
    slide->Update(LogicUpdateEvent{0.25f, 0});
    slide->SetPercentage(1.5f);
    slide->Update(LogicUpdateEvent{0.25f, 0});
    EXPECT_FLOAT_EQ(slide->getPercentage(), 1.5f) << "0.25 s + 0.25 s ends the 0.5 s frame";
}

TEST_F(LifeBarTest, LoadKeepsDefaultsForMissingKeysAndACopySlidesItsOwnValue) {
    const auto defaults = MakeBar("");
    EXPECT_TRUE(defaults->render_back_texture);
    EXPECT_FALSE(defaults->render_front_texture);
    EXPECT_FALSE(defaults->vertical_percentage);
    EXPECT_FALSE(defaults->interpolate_percentage);
    EXPECT_FLOAT_EQ(defaults->interpolation_time, 0.0f);
    EXPECT_FLOAT_EQ(defaults->getPercentage(), 1.0f);
    EXPECT_TRUE(defaults->Save().isNull());

    // This "front_texture" comes after the one MakeBar writes, and the test relies on the later of
    // the two being read.
    const auto bar = MakeBar(", \"interpolate_percentage\": true, \"interpolation_time\": 1, "
                             "\"front_texture\": 7");
    EXPECT_EQ(bar->front_texture, "") << "a name of the wrong kind reads as none";
    const auto copy = kept.back()->CloneEntity();
    copy->SetComponentsOwner();
    copy->RegisterAndInitialize();
    const auto copied = copy->GetComponent<LifeBarRenderableComponent>();
    // The copy slides from 1 to 0 in a single one-second update while the original must stay at 1.
    // That would fail if the copy's slide still wrote to the percentage of the bar it was cloned
    // from.
    copied->SetPercentage(0.0f);
    copied->Update(LogicUpdateEvent{1.0f, 0});
    EXPECT_FLOAT_EQ(copied->getPercentage(), 0.0f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 1.0f);
}

TEST_F(LifeBarTest, HalfABarShowsTheBarOverOneHalfAndTheBackOverTheOther) {
    const Rgba redPixel{255, 0, 0, 255};
    const Rgba greenPixel{0, 255, 0, 255};
    const auto across = MakeBar("");
    // The bar is 200 wide around pixel 640, so it spans 540 to 740 and half of it ends at 640: 590
    // is filled and 690 shows the back. The front is off by default; its opaque blue would
    // otherwise cover both samples.
    across->SetPercentage(0.5f);
    graphics->Update(LogicUpdateEvent{});
    EXPECT_EQ(Pixel(640 - 50, 360), greenPixel) << "the left half is filled";
    EXPECT_EQ(Pixel(640 + 50, 360), redPixel);
    // Both bars lie in the same place and layer, so the first is hidden to keep its pixels out of
    // the second check.
    across->setVisible(false);

    const auto upwards = MakeBar(", \"vertical_percentage\": true");
    upwards->SetPercentage(0.5f);
    graphics->Update(LogicUpdateEvent{});
    // Pixel rows count from the bottom here: the bar spans rows 310 to 410, so 335 lies in its
    // lower half and 385 in the upper.
    EXPECT_EQ(Pixel(640, 360 - 25), greenPixel) << "a vertical bar fills from the bottom";
    EXPECT_EQ(Pixel(640, 360 + 25), redPixel);
}

} // namespace

/*
 * Steps fades and light curves by hand with a fixed time and compares the values they write into
 * their entity's colour and scale. A fade is a small state machine: FadeIn or FadeOut starts its
 * colour curve, updates carry the colour along, and the update after the curve has finished
 * returns the machine to Idle. The light tests start and advance the scale and alpha curves
 * directly, with no state machine between.
 */
#include "EffectTestSupport.h"

#include "graphics/FadingComponent.h"
#include "graphics/LightInterpolations.h"

#include <vector>

namespace {

// Frames of 1/8 s add up exactly.
constexpr float kStep = 0.125f;

class FadingTest : public EffectTest {
protected:
    // The renderable starts hidden, so that a test can see FadeIn show it. fadeKeys is the inside
    // of the component's JSON object, without the braces.
    std::shared_ptr<Entity> MakeFade(const std::string& fadeKeys) {
        kept.push_back(
            MakeEntity("fade", "{\"TransformComponent\": " + TransformJson({0, 0}, {64, 64}) +
                                   ", \"RenderableComponent\": {\"mesh\": \"Quad\", \"program\": "
                                   "\"Simple\", \"sprite_layer\": \"T_Layer\", \"visible\": false}, "
                                   "\"FadingComponent\": {" +
                                   fadeKeys + "}}"));
        return kept.back();
    }
    static std::shared_ptr<FadingComponent> FadeOf(const std::shared_ptr<Entity>& entity) {
        return entity->GetComponent<FadingComponent>();
    }
    // Refers to the live colour in the component, so a value needed for a later comparison must be
    // copied.
    static const Color& ColourOf(const std::shared_ptr<Entity>& entity) {
        return entity->GetComponent<RenderableComponent>()->color.value;
    }
    // The alpha after each of `frames` machine updates.
    static std::vector<int> Alphas(const std::shared_ptr<Entity>& entity, int frames) {
        std::vector<int> alphas;
        for (int i = 0; i < frames; ++i) {
            FadeOf(entity)->Update(LogicUpdateEvent{kStep, i});
            alphas.push_back(ColourOf(entity).a);
        }
        return alphas;
    }

    std::vector<std::shared_ptr<Entity>> kept;
};

const char* const kBlackFade =
    "\"color_from\": {\"r\": 0, \"g\": 0, \"b\": 0, \"a\": 0}, \"color_to\": {\"r\": 0, "
    "\"g\": 0, \"b\": 0, \"a\": 255}, \"interp_time\": 0.5";

TEST_F(FadingTest, AFadeInRunsFromColourToColourAndAFadeOutRunsBack) {
    const std::shared_ptr<Entity> entity = MakeFade(kBlackFade);
    const auto fade = FadeOf(entity);
    EXPECT_TRUE(fade->IsNextState("Idle"));
    fade->FadeIn();
    EXPECT_TRUE(entity->GetComponent<RenderableComponent>()->visible.value) << "a fade shows its renderable";
    EXPECT_TRUE(fade->colorCurve.active);
    // Four steps of 1/8 s fill the 0.5 s. Alpha is cut to a whole number: 63.75 gives 63, 127.5
    // gives 127 and 191.25 gives 191. The first update already moves the colour, so none is lost
    // on entering the state.
    EXPECT_EQ(Alphas(entity, 4), (std::vector<int>{63, 127, 191, 255}));
    EXPECT_TRUE(fade->colorCurve.isFinished());
    EXPECT_FALSE(fade->colorCurve.active);
    EXPECT_TRUE(fade->IsCurrentState("FadeIn"));
    EXPECT_TRUE(fade->IsNextState("Idle"));
    // The fourth update finished the curve and asked for Idle; this fifth one enters Idle, and the
    // colour stays at its end value.
    Alphas(entity, 1);
    EXPECT_TRUE(fade->IsCurrentState("Idle"));
    EXPECT_EQ(ColourOf(entity), Color(0, 0, 0, 255));

    fade->FadeOut();
    EXPECT_EQ(Alphas(entity, 4), (std::vector<int>{191, 127, 63, 0}));
    Alphas(entity, 1);
    EXPECT_TRUE(fade->IsCurrentState("Idle"));
}

// FadeIn begins at color_from again and not at the alpha reached so far. After the fade out has
// come down to 127, the first update of a new fade in gives 63.
TEST_F(FadingTest, AFadeInDuringAFadeStartsItAgain) {
    const std::shared_ptr<Entity> entity = MakeFade(kBlackFade);
    FadeOf(entity)->FadeIn();
    EXPECT_EQ(Alphas(entity, 2), (std::vector<int>{63, 127}));
    FadeOf(entity)->FadeIn();
    EXPECT_EQ(Alphas(entity, 4), (std::vector<int>{63, 127, 191, 255}));
    // From the middle of a fade out, too.
    FadeOf(entity)->FadeOut();
    EXPECT_EQ(Alphas(entity, 2), (std::vector<int>{191, 127}));
    FadeOf(entity)->FadeIn();
    EXPECT_EQ(Alphas(entity, 1), (std::vector<int>{63}));
}

// With an interp_time of 0, a single update writes color_to, finishes the curve and asks for Idle.
TEST_F(FadingTest, NoFadeTimeEndsAtTheFirstUpdate) {
    const std::shared_ptr<Entity> entity =
        MakeFade("\"color_to\": {\"r\": 10, \"g\": 20, \"b\": 30, \"a\": 40}, \"interp_time\": 0");
    FadeOf(entity)->FadeIn();
    Alphas(entity, 1);
    EXPECT_EQ(ColourOf(entity), Color(10, 20, 30, 40));
    EXPECT_TRUE(FadeOf(entity)->colorCurve.isFinished());
    EXPECT_TRUE(FadeOf(entity)->IsNextState("Idle"));
}

TEST_F(FadingTest, ACopyOfAStartedFadeEndsOnItsColourAndLeavesTheSourceAlone) {
    const std::shared_ptr<Entity> entity = MakeFade(kBlackFade);
    const std::shared_ptr<Entity> copy = CopyOf(*entity);
    // Bringing the copy live must not add to the one curve frame it was cloned with. A second
    // frame would keep the colour moving after the fade's four updates, which is why six are run
    // below.
    EXPECT_EQ(FadeOf(copy)->colorCurve.frames.size(), 1u);
    const Color before = ColourOf(entity);
    FadeOf(copy)->FadeIn();
    Alphas(copy, 6);
    EXPECT_EQ(ColourOf(copy), Color(0, 0, 0, 255)) << "no second, white frame after the fade";
    EXPECT_EQ(ColourOf(entity), before);
    EXPECT_TRUE(FadeOf(copy)->Save().isNull());
}

// The state machine does not depend on the curve having a target: FadeIn is still entered, and the
// update has no colour to write.
TEST_F(FadingTest, WithoutARenderableAFadeOnlyChangesTheState) {
    kept.push_back(MakeEntity("bare", "{\"FadingComponent\": {}}"));
    const auto fade = FadeOf(kept.back());
    fade->FadeIn();
    fade->Update(LogicUpdateEvent{kStep, 0});
    EXPECT_TRUE(fade->IsCurrentState("FadeIn"));
    EXPECT_EQ(fade->colorCurve.getTarget(), nullptr);
}

class LightInterpolationsTest : public EffectTest {
protected:
    void Advance(LightInterpolations& light, int frames) {
        for (int i = 0; i < frames; ++i) {
            light.scaleCurve.Update(kStep);
            light.alphaCurve.Update(kStep);
        }
    }
};

// 0.25 s is two steps, so the scale is at half, (20, 10), after one and full after the next. 0.5 s
// is four steps, so the alpha falls from 200 to 100 after two and to 0 after four. The 200 is the
// renderable's own alpha, taken over from the target.
TEST_F(LightInterpolationsTest, ALightGrowsInAtItsAlphaThenFadesOut) {
    const std::shared_ptr<Entity> target = MakeEntity(
        "light", "{\"TransformComponent\": " + TransformJson({0, 0}, {40, 20}) +
                     ", \"RenderableComponent\": {\"mesh\": \"Circular_Light\", \"color\": {\"a\": 200}}}");
    const Vector2& scale = target->GetComponent<TransformComponent>()->transform.value.scale;
    const unsigned char& alpha = target->GetComponent<RenderableComponent>()->color.value.a;
    LightInterpolations light;
    light.Load(ParseJsonText("{\"explosion_light_on_time\": 0.25, \"light_fade_out_time\": 0.5}"));
    light.SetTarget(target);
    EXPECT_TRUE(light.isBound());

    light.StartLightOn();
    Advance(light, 1);
    EXPECT_FLOAT_EQ(scale.x, 20.0f);
    EXPECT_FLOAT_EQ(scale.y, 10.0f);
    EXPECT_EQ(alpha, 200);
    Advance(light, 1);
    EXPECT_FLOAT_EQ(scale.x, 40.0f);
    EXPECT_FLOAT_EQ(scale.y, 20.0f);
    EXPECT_EQ(alpha, 200);

    light.StartFadeOut();
    Advance(light, 2);
    EXPECT_EQ(alpha, 100);
    Advance(light, 2);
    EXPECT_EQ(alpha, 0);
    EXPECT_FLOAT_EQ(scale.x, 40.0f) << "the fade leaves the scale";
    EXPECT_TRUE(light.Save().isNull());
}

TEST_F(LightInterpolationsTest, ATargetWithoutTheComponentsIsNotWrittenAndUnboundDoesNothing) {
    LightInterpolations light;
    light.Load(ParseJsonText("{}"));
    EXPECT_FLOAT_EQ(light.scaleCurve.frames[0].time, 0.0f);
    light.StartLightOn();
    EXPECT_EQ(light.alphaCurve.frames[0].start, 100) << "unbound: the loaded frame stays";

    const std::shared_ptr<Entity> bare = MakeEntity("bare", "{}");
    light.SetTarget(bare);
    // Bound means that an entity is set. Its missing transform and renderable leave the curves
    // without targets, so they have nothing to write to when started and stepped.
    EXPECT_TRUE(light.isBound());
    EXPECT_EQ(light.scaleCurve.getTarget(), nullptr);
    EXPECT_EQ(light.alphaCurve.getTarget(), nullptr);
    light.StartLightOn();
    Advance(light, 3);

    light.SetTarget(nullptr);
    EXPECT_FALSE(light.isBound());
}

} // namespace

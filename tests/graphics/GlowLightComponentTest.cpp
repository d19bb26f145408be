/*
 * Checks how a light sprite takes its alpha from the glow it tracks. The generator is seeded so
 * that a glow's random curve reaches a known alpha, 201, and one update of the light then turns
 * that value into the light's own colour alpha. The cases cover a tracked entity, a light that
 * tracks itself, a glow that is destroyed, a tracked object without a glow, and a cloned tracker.
 * Seeding has to come right before the glow is made, because its curve uses up the generator's
 * next values.
 */
#include "EffectTestSupport.h"

#include "graphics/GlowLightComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "platform/Random.h"

#include <vector>

namespace {

class GlowLightTest : public EffectTest {
protected:
    // A seed whose curve starts towards 201: its first bright value, drawn second, is 200 + 1.
    static void SeedForA201() {
        // Tries seeds upwards and skips the first draw, which gives the curve's start value. The
        // second draw's low byte divided by 83 is 1 for bytes 83 to 165, so 200 + 1 = 201. The
        // search has used up the draws, so the seed is set again before returning.
        for (std::uint32_t seed = 1;; ++seed) {
            platform::SeedRandom(seed);
            platform::Random();
            if ((platform::Random() & 0xFF) / 83 == 1) {
                platform::SeedRandom(seed);
                return;
            }
        }
    }

    // A glow whose alpha stands at 201 once its first key frame is over.
    std::shared_ptr<Entity> MakeGlowAt201(const std::string& extra = "") {
        SeedForA201();
        std::shared_ptr<Entity> glow = MakeEntity(
            "glow", "{\"TransformComponent\": " + TransformJson({0, 0}, {64, 64}) +
                        ", \"GlowRenderableComponent\": {\"RenderableComponent\": {\"mesh\": \"Quad\", "
                        "\"program\": \"Simple\", \"sprite_layer\": \"T_Layer\"}" +
                        extra + "}}");
        // The default key frame lasts 0.6 to 1.0 s, so one update of a full second ends the first
        // one whatever time was drawn.
        glow->GetComponent<GlowRenderableComponent>()->Update(LogicUpdateEvent{1.0f, 1});
        EXPECT_EQ(glow->GetComponent<GlowRenderableComponent>()->getGlowAlpha(), 201);
        return glow;
    }

    // A light sprite with its tracker, pointed at the tracked object before it initialises.
    std::shared_ptr<Entity> MakeLight(const std::shared_ptr<Entity>& tracked, const std::string& lightKeys,
                                      int alpha = 255) {
        return MakeEntity("light",
                          "{\"TransformComponent\": " + TransformJson({0, 0}, {256, 256}) +
                              ", \"RenderableComponent\": {\"mesh\": \"Circular_Light\", \"program\": "
                              "\"Simple\", \"sprite_layer\": \"T_Layer\", \"blend_mode\": 1, \"color\": "
                              "{\"a\": " +
                              std::to_string(alpha) + "}}, \"GlowLightComponent\": {" + lightKeys + "}}",
                          [&](Entity& light) {
                              // With no tracked entity the tracker keeps whatever its JSON keys
                              // say.
                              if (tracked)
                                  light.GetComponent<GlowLightComponent>()->setObjectToTrack(tracked);
                          });
    }

    // Zero time is enough, since the light copies the glow's present alpha. The glow is not
    // updated here and so stays at 201.
    static int LightAlphaAfterAFrame(const std::shared_ptr<Entity>& light) {
        light->GetComponent<GlowLightComponent>()->Update(LogicUpdateEvent{0.0f, 1});
        return light->GetComponent<RenderableComponent>()->color.value.a;
    }
};

TEST_F(GlowLightTest, TheLightsAlphaIsTheGlowAlphaTimesTheOriginalAlphaWithinAByte) {
    const std::shared_ptr<Entity> glow = MakeGlowAt201();
    // The product is cut to a whole number and capped at 255: 201 * 0.5 = 100.5 gives 100, 201 * 2
    // = 402 gives 255, and 201 * 128 / 255 = 100.9 gives 100.
    const struct {
        const char* keys;
        int alpha;
    } cases[] = {
        {"\"original_alpha\": 0.5", 100},
        {"\"original_alpha\": 2", 255},
        {"\"original_alpha\": 0", 0},
        {"", 100}, // from the light's own colour, 128 / 255
    };
    for (const auto& c : cases) {
        const std::shared_ptr<Entity> light = MakeLight(glow, c.keys, 128);
        EXPECT_EQ(LightAlphaAfterAFrame(light), c.alpha) << c.keys;
        EXPECT_TRUE(light->GetComponent<GlowLightComponent>()->IsCurrentState("Glow"));
        EXPECT_EQ(glow->GetComponent<GlowRenderableComponent>()->getGlowLight(), light)
            << "the glow knows it";
    }
}

TEST_F(GlowLightTest, ALightKeepsItsLastAlphaWhenItsGlowIsGone) {
    std::shared_ptr<Entity> glow = MakeGlowAt201();
    const std::shared_ptr<Entity> light = MakeLight(glow, "\"original_alpha\": 0.5");
    ASSERT_EQ(LightAlphaAfterAFrame(light), 100);
    // Drops the test's reference. The tracker must not keep the glow alive, so its entity reads as
    // null afterwards.
    glow.reset();
    EXPECT_EQ(LightAlphaAfterAFrame(light), 100);
    EXPECT_EQ(light->GetComponent<GlowLightComponent>()->object_to_track.value.getEntity(), nullptr);
}

// No object is set here; "track_myself" makes the light use the glow component of its own entity.
TEST_F(GlowLightTest, ALightTrackingItselfFollowsItsOwnGlow) {
    SeedForA201();
    const std::shared_ptr<Entity> light = MakeEntity(
        "light",
        "{\"TransformComponent\": " + TransformJson({0, 0}, {64, 64}) +
            ", \"GlowRenderableComponent\": {\"RenderableComponent\": {\"mesh\": \"Quad\", \"program\": "
            "\"Simple\", \"sprite_layer\": \"T_Layer\"}}, \"GlowLightComponent\": {\"track_myself\": "
            "true, \"original_alpha\": 0.5}}");
    const auto glow = light->GetComponent<GlowRenderableComponent>();
    glow->Update(LogicUpdateEvent{1.0f, 1});
    ASSERT_EQ(glow->getGlowAlpha(), 201);
    EXPECT_EQ(LightAlphaAfterAFrame(light), 100);
}

// Neither the tracked sprite nor the light itself has a glow, so the light keeps its own 77 and
// "original_alpha" is not applied.
TEST_F(GlowLightTest, ATrackedObjectWithoutAGlowAndACopyChangeNothing) {
    const std::shared_ptr<Entity> plain = MakeSprite("plain", "T_Layer", {0, 0}, {10, 10});
    const std::shared_ptr<Entity> light =
        MakeLight(plain, "\"original_alpha\": 0.5, \"track_myself\": true", 77);
    EXPECT_EQ(LightAlphaAfterAFrame(light), 77);

    const auto tracker = light->GetComponent<GlowLightComponent>();
    // The clone carries the settings but neither the tracked entity nor the "Glow" state.
    const auto copy = std::static_pointer_cast<GlowLightComponent>(tracker->Clone());
    EXPECT_TRUE(copy->track_myself);
    EXPECT_FLOAT_EQ(copy->original_alpha, 0.5f);
    EXPECT_EQ(copy->object_to_track.value.getEntity(), nullptr);
    EXPECT_EQ(copy->FindState("Glow"), nullptr);
    EXPECT_TRUE(tracker->Save().isNull());
}

} // namespace

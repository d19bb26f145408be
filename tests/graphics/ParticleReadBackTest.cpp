/*
 * Checks on the window's pixels that particle systems come out in the right colour, place and
 * size. MakeStill writes a system's record and makes an entity of it, one graphics update draws
 * the frame, and At reads pixels back at virtual positions for Near or an exact comparison. SetUp
 * has to come first, since the records refer to P_Layer and T_blue by name.
 */
#include "ParticleTestSupport.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/Renderer.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Particles drawn by the real render pass into a 1280 x 720 window, one window pixel to a
// virtual unit, and read back.
class ParticleReadBackTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        // A fixed seed gives each test the same random sequence.
        platform::SeedRandom(1);
        Renderer::setViewport(0, 0, 1280, 720, true, true);
        AddLayer("P_Layer", 0)->visible = true;
        AddTexture("T_blue", {0, 0, 255, 255});
    }
    void TearDown() override {
        // The factory goes first, while what the base fixture set up is still there.
        Factory::Shutdown();
        SpriteTest::TearDown();
    }

    // Five still particles 40 units wide at the owner's place, in one colour.
    static std::shared_ptr<Entity> MakeStill(const Vector2& at, const std::string& color, bool inWorld,
                                             const std::string& texture = "", int z = 0) {
        // 1000 a second for 0.016 s is room for 16 particles, so the five are out after a single
        // update. With a lifetime of 100 s and equal start, mid and end colours, their age then
        // makes no visible difference.
        const std::string emitter = EmitterJson(
            ", \"emit_in_world\": " + std::string(inWorld ? "true" : "false") + ", \"g_texture\": \"" +
            texture + "\"" + Range("particles_to_emit", 5, 5) + Range("emit_rate_per_second", 1000, 1000) +
            Range("lifetime", 100, 100) + ColorRange("color_start", color) + ColorRange("color_mid", color) +
            ColorRange("color_end", color) +
            ", \"scale_start_min\": [40, 40], \"scale_start_max\": [40, 40], "
            "\"scale_end_min\": [40, 40], \"scale_end_max\": [40, 40]");
        return MakeEntity("P_Still", "{\"TransformComponent\": " + TransformJson(at, {1, 1}) +
                                         ", \"ParticleSystemComponent\": {\"RenderableComponent\": "
                                         "{\"sprite_layer\": \"P_Layer\", \"z_order\": " +
                                         std::to_string(z) +
                                         "}, \"emitters\": {\"ParticleEmitter\": " + emitter + "}}}");
    }

    // The virtual origin is the window's centre: (-300, 100) reads pixel (340, 460).
    static Rgba At(float x, float y) { return Pixel(static_cast<int>(x + 640), static_cast<int>(y + 360)); }
};

const Rgba kBlack{0, 0, 0, 255};

// A colour blended between two equal keys loses a step or two: each product is truncated.
testing::AssertionResult Near(const Rgba& actual, const Rgba& expected) {
    // Channels are promoted to int before the subtraction, so the difference may be negative: 252
    // passes for 255, 251 does not.
    for (int channel = 0; channel < 4; ++channel)
        if (std::abs(actual[channel] - expected[channel]) > 3)
            return testing::AssertionFailure() << "channel " << channel << " reads " << int(actual[channel])
                                               << ", not " << int(expected[channel]);
    return testing::AssertionSuccess();
}

TEST_F(ParticleReadBackTest, StillParticlesShowInTheirColourAtTheirPlace) {
    const auto local = MakeStill({-300, 100}, ColorJson(255, 0, 0), false);
    const auto world = MakeStill({-100, 100}, ColorJson(0, 255, 0), true);
    graphics->Update(LogicUpdateEvent(0.016f, 0));
    EXPECT_TRUE(Near(At(-300, 100), Rgba{255, 0, 0, 255}));
    // The square spans x -320 to -280 and y 80 to 120: this point lies 2 units inside a corner,
    // the next one 3 units beyond the right edge.
    EXPECT_TRUE(Near(At(-318, 82), Rgba{255, 0, 0, 255}));
    EXPECT_EQ(At(-277, 100), kBlack) << "40 units wide";
    EXPECT_TRUE(Near(At(-100, 100), Rgba{0, 255, 0, 255})) << "in world";
    EXPECT_EQ(At(-100, 123), kBlack);
    EXPECT_EQ(At(0, 0), kBlack);
}

TEST_F(ParticleReadBackTest, AParticleAfterASpriteOfItsTextureUnderAnotherProgramIsTextured) {
    // Untextured particles first, so that the particle program last drew without a texture.
    const auto plain = MakeStill({-300, 100}, ColorJson(255, 255, 255), false);
    const auto sprite = MakeSprite("P_Sprite", "P_Layer", {100, -100}, {60, 60}, "T_blue");
    const auto textured = MakeStill({300, -100}, ColorJson(255, 255, 255), false, "T_blue", 1);
    graphics->Update(LogicUpdateEvent(0.016f, 0));
    EXPECT_TRUE(Near(At(-300, 100), Rgba{255, 255, 255, 255}));
    EXPECT_TRUE(Near(At(100, -100), Rgba{0, 0, 255, 255}));
    // White times blue leaves blue, so particles drawn without their texture would read white
    // here.
    EXPECT_TRUE(Near(At(300, -100), Rgba{0, 0, 255, 255})) << "white particles tinted by the blue texture";
}

} // namespace

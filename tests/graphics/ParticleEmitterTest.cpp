/*
 * Checks how emitters time their emission, size their particle pool, load their settings and
 * choose spawn points. Emitters are built from JSON fragments, mostly with ranges whose two ends
 * are equal so that the result is known. Emission turns elapsed time into whole intervals and
 * takes particles from a fixed number of pool slots, while a separate counter holds how many are
 * still owed. This fixture opens no window, so the tests work on the emitter's own state.
 */
#include "graphics/CircularParticleEmitter.h"
#include "graphics/RectangularParticleEmitter.h"

#include "ParticleTestSupport.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Seeded so that a range of equal ends draws that very value: the float blend of the ends can
// fall just below it, and an unsigned draw truncates.
class ParticleEmitterTest : public testing::Test {
protected:
    void SetUp() override { platform::SeedRandom(1); }
};

TEST_F(ParticleEmitterTest, ALongFrameEmitsOneParticlePerWholeIntervalAndACountedEmitterStopsAtItsCount) {
    auto emitter = LoadEmitter(Range("particles_to_emit", 10, 10) + Range("emit_rate_per_second", 100, 100) +
                               Range("lifetime", 5, 5));
    emitter->Initialize();
    // The interval is the inverse of the rate: 1 / 100 per second = 0.01 s.
    EXPECT_FLOAT_EQ(emitter->getEmissionInterval(), 0.01f);
    EXPECT_EQ(emitter->getRemaining(), 10u);

    // 0.035 s holds three whole intervals of 0.01 s, so three particles appear and seven are still
    // owed.
    emitter->UpdateEmission(0.035f);
    EXPECT_EQ(emitter->getPool().getLiveCount(), 3u);
    // A second would have room for 100 particles, but the count stops it after the remaining
    // seven.
    emitter->UpdateEmission(1.0f);
    EXPECT_EQ(emitter->getPool().getLiveCount(), 10u);
    EXPECT_EQ(emitter->getRemaining(), 0u);
    emitter->UpdateEmission(1.0f);
    EXPECT_EQ(emitter->getPool().getLiveCount(), 10u);
}

TEST_F(ParticleEmitterTest, AFullPoolDropsTheParticleButTheEmissionCountsIt) {
    // The short lifetime keeps the pool at its first 100 slots.
    auto emitter = LoadEmitter(Range("particles_to_emit", 120, 120) +
                               Range("emit_rate_per_second", 1000, 1000) + Range("lifetime", 0.05, 0.05));
    // 1000 per second living 0.05 s means about 50 alive at once, which fits the first 100 slots.
    emitter->Initialize();
    ASSERT_EQ(emitter->getPool().getSlotCount(), 100u);
    // All 120 fall due within this second: 100 find a slot, 20 are dropped, and the owed count
    // still drops to 0. A full pool therefore does not keep an emitter running.
    emitter->UpdateEmission(1.0f);
    EXPECT_EQ(emitter->getPool().getLiveCount(), 100u);
    EXPECT_EQ(emitter->getRemaining(), 0u);
    EXPECT_EQ(emitter->EmitParticle(), nullptr);
}

TEST_F(ParticleEmitterTest, ARateOfZeroNeverEmitsAndFinishesOnceEmptied) {
    // No rate is given, and a missing rate reads as 0. There is then no interval to wait for, so
    // five seconds of frames emit nothing.
    auto emitter = LoadEmitter(Range("particles_to_emit", 5, 5) + Range("lifetime", 1, 1));
    emitter->Initialize();
    for (int frame = 0; frame < 10; ++frame)
        emitter->Update(LogicUpdateEvent(0.5f, frame));
    EXPECT_EQ(emitter->getPool().getLiveCount(), 0u);
    EXPECT_EQ(emitter->getRemaining(), 5u);
    // Whether the emitter has finished is seen after a Draw, so it is called again once the owed
    // count is changed. An empty pool alone is not enough; nothing may be owed either.
    emitter->Draw(Matrix3{}, Transform{});
    EXPECT_FALSE(emitter->isFinished()) << "five particles are still owed";
    emitter->setRemaining(0);
    emitter->Draw(Matrix3{}, Transform{});
    EXPECT_TRUE(emitter->isFinished());
}

TEST_F(ParticleEmitterTest, TheResetGrowsThePoolForTheRateAndLifetimeAndNeverShrinksIt) {
    struct Case {
        double lifetimeMin, lifetimeMax;
        unsigned rate;
        unsigned slots;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // At rate 50 a lifetime between 1 and 3 s asks for 50 to 150 slots, and the seeded result is
    // 130. At rate 30 the most is 90, below the 100 the pool already has. A negative lifetime or a
    // zero rate also leaves it at 100.
    for (const Case& c :
         {Case{1, 3, 50, 130}, Case{1, 3, 30, 100}, Case{-5, -1, 50, 100}, Case{1, 3, 0, 100}}) {
        auto emitter = LoadEmitter(Range("emit_rate_per_second", c.rate, c.rate) +
                                   Range("lifetime", c.lifetimeMin, c.lifetimeMax));
        // Seeded again right before the reset, so the slot count does not depend on draws made
        // while loading or in an earlier case.
        platform::SeedRandom(1);
        emitter->Reset();
        EXPECT_EQ(emitter->getPool().getSlotCount(), c.slots) << c.lifetimeMax << " s at " << c.rate;
    }
    // A lifetime that is not a number asks for nothing.
    auto emitter = LoadEmitter(Range("emit_rate_per_second", 50, 50));
    // Set on the field directly, since JSON has no way to write a NaN.
    emitter->lifetime = Min_Max<float>(nan, nan);
    platform::SeedRandom(1);
    emitter->Reset();
    EXPECT_EQ(emitter->getPool().getSlotCount(), 100u);
    // Once grown, a smaller need keeps the slots.
    emitter->lifetime = Min_Max<float>(1, 3);
    platform::SeedRandom(1);
    emitter->Reset();
    // Rate 10 with at most 3 s needs 30 slots, yet the pool stays at 130.
    emitter->emit_rate_per_second = Min_Max<unsigned>(10, 10);
    emitter->Reset();
    EXPECT_EQ(emitter->getPool().getSlotCount(), 130u);
}

TEST_F(ParticleEmitterTest, LoadingFillsTheMidColourAndTheDefaultsOfMissingKeys) {
    auto emitter = LoadEmitter(ColorRange("color_start", ColorJson(255, 255, 255)) +
                               ColorRange("color_end", ColorJson(0, 0, 0, 0)));
    // Without a middle colour, loading takes the mean of start and end: (255 + 0) / 2 = 127.5, cut
    // to 127. Alpha is averaged the same way.
    EXPECT_EQ(emitter->color_mid.min, Color(127, 127, 127, 127));
    EXPECT_EQ(emitter->color_mid.max, Color(127, 127, 127, 127));
    EXPECT_FLOAT_EQ(emitter->direction_angle_start.max, 360.0f);
    EXPECT_TRUE(emitter->emit_in_world == false) << "a missing flag reads false";

    auto given = LoadEmitter(ColorRange("color_mid", ColorJson(0, 255, 0)));
    EXPECT_EQ(given->color_mid.min, Color(0, 255, 0, 255));

    // Without "active" the emitter never runs.
    auto idle = std::make_shared<ParticleEmitter>();
    idle->Load(ParseJsonText("{\"emit\": true, \"persistent\": true" +
                             Range("emit_rate_per_second", 100, 100) + Range("lifetime", 1, 1) + "}"));
    idle->Initialize();
    EXPECT_FALSE(idle->active);
    idle->Update(LogicUpdateEvent(1.0f, 0));
    EXPECT_EQ(idle->getPool().getLiveCount(), 0u);
}

TEST_F(ParticleEmitterTest, ACircleWithGoToCentreSpawnsOnItsRingAimingAtTheCentreLocallyAndInWorld) {
    for (const bool inWorld : {false, true}) {
        // Equal radius ends put the spawn points at exactly 100 from the centre, while the angle
        // range covers the full circle.
        auto emitter = LoadEmitter<CircularParticleEmitter>(
            std::string(", \"go_to_center\": true, \"emit_in_world\": ") + (inWorld ? "true" : "false") +
            Range("circle_radius", 100, 100) + Range("circle_emit_angle", 0, 360) + Range("lifetime", 1, 1));
        emitter->Initialize();
        // In world mode a particle's translation includes the emitter's position; in local mode it
        // is measured from the origin, even though the emitter has been moved.
        const Vector2 centre = inWorld ? Vector2(500, 300) : Vector2();
        emitter->setPosition(Vector2(500, 300));
        for (int i = 0; i < 20; ++i) {
            const ParticleEmitter::Particle* particle = emitter->EmitParticle();
            ASSERT_NE(particle, nullptr);
            const Vector2 offset = particle->transform.translation - centre;
            EXPECT_NEAR(offset.Length(), 100.0f, 0.01f) << (inWorld ? "in world" : "local");
            const float radians = particle->direction * 3.1415927f / 180.0f;
            const Vector2 heading(std::cos(radians), std::sin(radians));
            // The dot product of two unit vectors is -1 when they point opposite ways, so the
            // heading runs straight back along the offset.
            EXPECT_NEAR(heading.Dot(offset.GetNormalized()), -1.0f, 1e-4f) << "towards the centre";
            // Both ends of the direction range hold the same angle, so the heading does not turn
            // away from the centre during the particle's life.
            EXPECT_FLOAT_EQ(particle->directionRange.min, particle->directionRange.max);
        }
    }
}

TEST_F(ParticleEmitterTest, ABandStaysWithinItsOuterRectangleAndTurns) {
    auto emitter = LoadEmitter<RectangularParticleEmitter>(
        ", \"emit_in_world\": false" + Range("square_width", 100, 200) + Range("square_height", 50, 80) +
        Range("lifetime", 1, 1));
    // Both loops emit 200 particles and none is released in between. With the first 100 slots
    // EmitParticle would return null, and the loops dereference its result unchecked.
    emitter->getPool().Resize(400);
    for (int i = 0; i < 200; ++i) {
        const Vector2 p = emitter->EmitParticle()->transform.translation;
        // The bounds are half of the largest size: 200 / 2 = 100 across and 80 / 2 = 40 up and
        // down.
        EXPECT_LE(std::abs(p.x), 100.0f);
        EXPECT_LE(std::abs(p.y), 40.0f);
    }
    // A quarter turn swaps the two bounds. The extra 0.001 allows for rounding in the rotation.
    emitter->SetOrientation(90);
    for (int i = 0; i < 200; ++i) {
        const Vector2 p = emitter->EmitParticle()->transform.translation;
        EXPECT_LE(std::abs(p.x), 40.001f) << "the band stands upright";
        EXPECT_LE(std::abs(p.y), 100.001f);
    }
}

TEST_F(ParticleEmitterTest, CloningCopiesTheKindItsRangesAndItsLiveParticles) {
    auto emitter =
        LoadEmitter<CircularParticleEmitter>(Range("circle_radius", 7, 9) + Range("lifetime", 2, 2));
    emitter->EmitParticle();
    const std::shared_ptr<ParticleEmitter> copy = ParticleEmitter::CloneEmitter(emitter);
    // The clone is made through a base class pointer, so the cast shows that the concrete kind
    // survived and was not cut down to a plain emitter.
    const auto circular = std::dynamic_pointer_cast<CircularParticleEmitter>(copy);
    ASSERT_NE(circular, nullptr);
    EXPECT_FLOAT_EQ(circular->circle_radius.max, 9.0f);
    EXPECT_EQ(circular->getPool().getLiveCount(), 1u);
    EXPECT_FLOAT_EQ(circular->getPool()[0].lifetime, 2.0f);
}

} // namespace

/*
 * Checks how one particle changes as it is stepped through its life: heading, position, colour,
 * rotation, scale and speed. The cases share one loop that sets a particle up, applies a list of
 * time steps and runs the case's own check. A last test goes through an emitter to show that a
 * particle with no lifetime is released before it moves.
 */
#include "ParticleTestSupport.h"
#include "foundation/events/LogicUpdateEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Particle = ParticleEmitter::Particle;

// With a lifetime of 1 s the age is also the fraction of life used, and a constant speed of 100
// makes a step of 0.5 s move 50 units. The heading starts at the range's first end, as it would
// after a spawn.
Particle MakeParticle(Particle::DirectionUpdate mode, float start, float end) {
    Particle particle;
    particle.directionUpdate = mode;
    particle.lifetime = 1.0f;
    particle.directionRange = Min_Max<float>(start, end);
    particle.direction = start;
    particle.velocity = Min_Max<float>(100, 100);
    return particle;
}

TEST(ParticleMotionTest, StepsTurnColourAndRotateAParticleOverItsLife) {
    struct Case {
        const char* name;
        std::function<void(Particle&)> setUp;
        std::vector<float> steps;
        std::function<void(const Particle&)> check;
    };
    const Color red(255, 0, 0, 255);
    const Color green(0, 255, 0, 255);
    const Color blue(0, 0, 255, 255);
    // Three pure colours, so the channels show which two keys are being blended.
    const auto threeKeys = [&](Particle& p) {
        p = MakeParticle(Particle::DirectionUpdate::Absolute, 0, 0);
        p.colorStart = red;
        p.colorMid = green;
        p.colorEnd = blue;
    };
    // In the relative case the range gives 45 at age 0.5 and 67.5 at age 0.75, and the two add up
    // to 112.5. In the quarter-life colour case red and green weigh half each: 255 * 0.5 is cut to
    // 127 in both, and the two alpha halves make 127 + 127 = 254, not 255.
    const std::vector<Case> cases = {
        {"absolute: the heading moves from +x toward +y, along the direction before each step",
         [](Particle& p) { p = MakeParticle(Particle::DirectionUpdate::Absolute, 0, 90); },
         {0.5f, 0.5f},
         [](const Particle& p) {
             EXPECT_FLOAT_EQ(p.direction, 90.0f);
             // 50 along +x, then 50 along 45 degrees.
             EXPECT_NEAR(p.transform.translation.x, 50.0f + 35.3553f, 1e-3f);
             EXPECT_NEAR(p.transform.translation.y, 35.3553f, 1e-3f);
             EXPECT_FLOAT_EQ(p.age, 1.0f);
         }},
        {"relative: the range at the particle's age is added every step",
         [](Particle& p) { p = MakeParticle(Particle::DirectionUpdate::Relative, 0, 90); },
         {0.5f, 0.25f},
         [](const Particle& p) { EXPECT_FLOAT_EQ(p.direction, 45.0f + 67.5f); }},
        {"colour: red to green at half its life",
         threeKeys,
         {0.5f},
         [&](const Particle& p) { EXPECT_EQ(p.color, green); }},
        {"colour: half way to green after a quarter, blue at the end and no further",
         threeKeys,
         {0.25f},
         [&](const Particle& p) { EXPECT_EQ(p.color, Color(127, 127, 0, 254)) << "each product truncated"; }},
        {"colour: blue once its life is over, the age held at the lifetime",
         threeKeys,
         {0.75f, 0.75f},
         [&](const Particle& p) {
             EXPECT_EQ(p.color, blue);
             // The steps add up to 1.5 s, but the age stops at 1, so the blend cannot run past the
             // last colour.
             EXPECT_FLOAT_EQ(p.age, 1.0f);
         }},
        {"orient to direction: the rotation is the new direction",
         [](Particle& p) {
             // Half a life along 0 to 90 degrees gives 45, and the sprite turns to that new
             // heading, not to the 0 it just moved along.
             p = MakeParticle(Particle::DirectionUpdate::Absolute, 0, 90);
             p.orientToDirection = true;
         },
         {0.5f},
         [](const Particle& p) { EXPECT_FLOAT_EQ(p.transform.orientation, 45.0f); }},
        {"rotation speed: once per step whatever its length",
         [](Particle& p) {
             p = MakeParticle(Particle::DirectionUpdate::Absolute, 0, 0);
             // At half its life the speed is half way from 10 to 30. The full 20 is added for the
             // step; scaled by the 0.5 s it would be 10.
             p.rotationSpeed = Min_Max<float>(10, 30);
         },
         {0.5f},
         [](const Particle& p) { EXPECT_FLOAT_EQ(p.transform.orientation, 20.0f); }},
        {"scale and speed follow their ranges",
         [](Particle& p) {
             p = MakeParticle(Particle::DirectionUpdate::Absolute, 0, 0);
             p.scale = Min_Max<Vector2>(Vector2(10, 20), Vector2(30, 40));
             // At age 0.5 the ranges give their midpoints: scale (20, 30) and speed 150.
             p.velocity = Min_Max<float>(100, 200);
         },
         {0.5f},
         [](const Particle& p) {
             EXPECT_EQ(p.transform.scale, Vector2(20, 30));
             EXPECT_FLOAT_EQ(p.speed, 150.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Particle particle;
        c.setUp(particle);
        for (const float dt : c.steps)
            particle.Update(dt);
        c.check(particle);
    }
}

TEST(ParticleMotionTest, AParticleOfLifetimeZeroIsReleasedWithoutAStep) {
    // The velocity is there to make a step visible: 0.1 s at 100 would move the particle 10 units.
    auto emitter = LoadEmitter(Range("lifetime", 0, 0) + Range("velocity_start", 100, 100) +
                               Range("velocity_end", 100, 100));
    ParticleEmitter::Particle* particle = emitter->EmitParticle();
    ASSERT_NE(particle, nullptr);
    // No rate is given, so this update emits nothing that could take over the released slot before
    // it is read below.
    emitter->Update(LogicUpdateEvent(0.1f, 0));
    EXPECT_EQ(emitter->getPool().getLiveCount(), 0u);
    // The slot keeps what it held: nothing moved it.
    EXPECT_EQ(emitter->getPool()[0].transform.translation, Vector2());
    // The pool can still be indexed at 0 with no live particle; releasing one lowers the live
    // count and leaves the slot's contents as they were.
    EXPECT_FLOAT_EQ(emitter->getPool()[0].age, 0.0f);
}

} // namespace

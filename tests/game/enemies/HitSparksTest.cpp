/*
 * Spawns hit sparks twenty times for one enemy and checks that each spawn follows one of two
 * patterns. The plain set sits 40 units to the right in world space with its angles unchanged. The
 * other set has both its offset and its emit angles rotated by the enemy's orientation. The
 * archetype name found after a spawn decides which numbers are expected, and the closing counts
 * prove that both sets were drawn.
 */
#include "game/enemies/HitSparks.h"

#include "game/GameTestSupport.h"
#include "graphics/CircularParticleEmitter.h"
#include "graphics/ParticleSystemComponent.h"
#include "platform/Random.h"

#include <cmath>

namespace {

class HitSparksTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        AddLayer("ObjectsLayer", 5);
        // Both archetypes get the same data, so a difference in place or angle comes from the
        // spawn and not from the setup.
        for (const char* name : {"patroler_spark_particles1", "patroler_spark_particles2"})
            AddArchetype(
                name,
                "{\"TransformComponent\": " + TransformText({0, 0}) +
                    ", \"ParticleSystemComponent\": {\"RenderableComponent\": {\"sprite_layer\": "
                    "\"ObjectsLayer\"}, \"emitters\": {\"CircularParticleEmitter\": "
                    "{\"emit\": false, \"circle_emit_angle_min\": -10, \"circle_emit_angle_max\": 10}}}}");
    }
};

TEST_F(HitSparksTest, EitherSetStraightRightOrTheSecondTurnedWithTheEnemy) {
    platform::SeedRandom(5);
    // At orientation 90 the two patterns can't be confused: the offset (40, 0) turned by 90
    // degrees becomes (0, 40), giving (100, 90) instead of (140, 50).
    const std::shared_ptr<Entity> enemy =
        MakeEntity("patroler", "{\"TransformComponent\": {\"translation\": [100, 50], \"scale\": [64, 64], "
                               "\"orientation\": 90}}");
    int seen[2] = {0, 0};
    for (int spawn = 0; spawn < 20; ++spawn) {
        SpawnHitSparks(40, enemy);
        std::shared_ptr<Entity> sparks;
        for (const char* name : {"patroler_spark_particles1", "patroler_spark_particles2"}) {
            if (const auto found = Factory::FindObject(name)) {
                sparks = found;
                // The rename keeps the next round's lookup from finding this set again.
                found->setName("seen");
            }
        }
        ASSERT_TRUE(sparks);
        const bool turned = sparks->getArchetypeName() == "patroler_spark_particles2";
        ++seen[turned ? 1 : 0];
        const Vector2 at = sparks->GetComponent<TransformComponent>()->transform.get().translation;
        const Vector2 expected = turned ? Vector2(100, 90) : Vector2(140, 50);
        EXPECT_NEAR(at.x, expected.x, 1e-3f);
        EXPECT_NEAR(at.y, expected.y, 1e-3f);
        const auto ring = std::dynamic_pointer_cast<CircularParticleEmitter>(
            sparks->GetComponent<ParticleSystemComponent>()->getEmitters().at(0));
        ASSERT_TRUE(ring);
        // The archetype's -10 to 10 becomes 80 to 100 once 90 is added.
        EXPECT_FLOAT_EQ(ring->circle_emit_angle.min, turned ? 80.0f : -10.0f);
        EXPECT_FLOAT_EQ(ring->circle_emit_angle.max, turned ? 100.0f : 10.0f);
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

} // namespace

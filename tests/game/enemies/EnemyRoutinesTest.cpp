// The enemies' routines the hero and its arrows use, in the real game on the player fixture.
#include "game/enemies/EnemyRoutines.h"
#include "app/Application.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"

#include "InLevel.h"

#include <gtest/gtest.h>

namespace {

TEST(EnemyRoutinesTest, TheDynamicCollidersAreTheStoragesLiveOnes) {
    PlayerDriver driver;
    size_t atStart = 0;
    size_t afterLateObject = 0;
    size_t afterDestruction = 0;
    driver.script = [&](int frame) {
        if (frame == 2) {
            atStart = GetDynamicCollideObjects().size();
            // Made after the level started: not collected, though named like a listed object.
            Factory::CreateArchetypeAt("Platform", Vector2(0, 300));
            afterLateObject = GetDynamicCollideObjects().size();
            Factory::FindObject("Wall")->Destroy();
        }
        // Released at the end of frame 2.
        if (frame == 3) {
            afterDestruction = GetDynamicCollideObjects().size();
            Factory::FindObject("LevelDataStorage")->Destroy();
        }
        if (frame == 4) {
            EXPECT_TRUE(GetDynamicCollideObjects().empty()) << "without the storage there are none";
            PlayerDriver::Quit();
        }
    };
    driver.Run("Level1");
    EXPECT_EQ(atStart, 2u);
    EXPECT_EQ(afterLateObject, 2u);
    EXPECT_EQ(afterDestruction, 1u);
}

TEST(EnemyRoutinesTest, TheCityIsLevelsFiveAndSixAndInLevelFourTheCityMap) {
    InLevel("Level1", [] { EXPECT_FALSE(IsPlayerInCity()); });
    InLevel("Level5", [] { EXPECT_TRUE(IsPlayerInCity()); });
    InLevel("Level4", [] {
        EXPECT_FALSE(IsPlayerInCity()) << "no \"CityTilemap\"";
        // A map over the hero.
        Factory::CreateArchetypeAt("TileMap", Vector2(0, 0))->setName("CityTilemap");
        EXPECT_TRUE(IsPlayerInCity());
    });
}

TEST(EnemyRoutinesTest, AStepStopsFlushAtTheFirstSolidCellOnEachAxis) {
    // The step's cell spans x -384 to -320 and y -192 to -128; the floor's top is at -192.
    struct Case {
        Vector2 from;
        Vector2 to;
        Vector2 result;
    };
    const Case cases[] = {
        {{-420, -150}, {-390, -150}, {-416, -150}}, // right into the step: flush with its left side
        {{-420, -150}, {-420, -170}, {-420, -160}}, // down onto the floor
        {{-420, -150}, {-450, -150}, {-420, -150}}, // left: nothing within reach keeps x
        {{-420, -150}, {-420, -150}, {-420, -150}}, // no motion
    };
    InLevel("Level1", [&] {
        for (const Case& c : cases) {
            const std::shared_ptr<Entity> box = Factory::CreateArchetypeAt("landing_particles", c.from);
            box->GetComponent<TransformComponent>()->transform.get().scale = Vector2(64, 64);
            const Vector2 result = MoveWithTileMapCollision(c.to, c.from, box);
            EXPECT_NEAR(result.x, c.result.x, 0.01f) << c.to.x << ", " << c.to.y;
            EXPECT_NEAR(result.y, c.result.y, 0.01f) << c.to.x << ", " << c.to.y;
            EXPECT_EQ(box->GetComponent<TransformComponent>()->transform.get().translation, c.from)
                << "the entity is not moved";
            box->Destroy();
        }
        // Without the map nothing stops the step.
        Factory::FindObject("TileMap")->setName("Elsewhere");
        const std::shared_ptr<Entity> box = Factory::CreateArchetypeAt("landing_particles", {-420, -150});
        EXPECT_EQ(MoveWithTileMapCollision({-390, -150}, {-420, -150}, box), Vector2(-420, -150));
    });
}

} // namespace

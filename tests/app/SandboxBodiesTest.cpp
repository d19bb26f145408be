// The shipped sandbox's bodies, run by the real game on the bundled data: they fall, come to rest
// on the block, the ledge, each other and the tile map's floor, and stop at its walls.
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"

#include "AppDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 240;

std::shared_ptr<Entity> Named(const std::string& name) {
    std::shared_ptr<Entity> entity = Factory::FindObject(name);
    if (!entity)
        ADD_FAILURE() << "no object " << name;
    return entity;
}

Vector2 Position(const std::shared_ptr<Entity>& entity) {
    return entity->GetComponent<TransformComponent>()->transform.get().translation;
}

// Collects the tile contacts one entity receives.
struct TileContacts {
    void OnStarted(const CollisionStartedEvent& event) { kinds.push_back(event.contactKind); }
    std::vector<int> kinds;
};

class SandboxBodiesTest : public ::testing::Test {
protected:
    // Runs the game into the sandbox, calls `check` at its frame `kFrames`, then quits.
    void RunSandbox(const std::function<void()>& atStart, const std::function<void()>& check) {
        EXPECT_TRUE(RunSandboxFrames([&](const LogicUpdateEvent& event) {
            if (event.frame == 0)
                atStart();
            if (event.frame < kFrames)
                return true;
            check();
            return false;
        }));
    }
};

TEST_F(SandboxBodiesTest, BodiesComeToRestOnTheBlockTheLedgeAndEachOther) {
    RunSandbox([] {}, [] {
        struct Case {
            const char* name;
            float restingY;
        };
        // Block top -256, ledge top 16; boxes and the ball are 64 high.
        const Case cases[] = {{"box_on_block", -224.0f},
                              {"ball_on_block", -224.0f},
                              {"stack_lower", 48.0f},
                              {"stack_upper", 112.0f}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const auto entity = Named(c.name);
            ASSERT_TRUE(entity);
            // The real frame's steps vary a little around 1/60 s; a stacked box sinks up to 2 units.
            EXPECT_NEAR(Position(entity).y, c.restingY, 2.0f);
        }
        // A box on a list-0 block is first in its pair, so its fall is never clipped: drag holds it
        // falling while the pass pushes it out every frame. The ball is second (a circle against a
        // box keeps the box first) and is clipped, as are the stacked boxes.
        EXPECT_LT(Named("box_on_block")->GetComponent<PhysicsComponent>()->velocity.y, -100.0f);
        for (const char* name : {"ball_on_block", "stack_lower", "stack_upper"})
            EXPECT_NEAR(Named(name)->GetComponent<PhysicsComponent>()->velocity.y, 0.0f, 20.0f) << name;
        EXPECT_EQ(Position(Named("block")), Vector2(-384, -288));
        EXPECT_EQ(Position(Named("ledge")), Vector2(160, 0));
    });
}

TEST_F(SandboxBodiesTest, BodiesLandOnTheMapsFloorAndStopAtItsWalls) {
    TileContacts spikes;
    RunSandbox(
        [&] {
            Named("box_at_wall")
                ->getEventListener()
                .AddHandler<TileContacts, const CollisionStartedEvent>(&spikes, &TileContacts::OnStarted);
        },
        [&] {
            struct Case {
                const char* name;
                Vector2 resting;
            };
            // The floor's top is at -320; the metal under the rail too. The list-2 body is 48 high.
            const Case cases[] = {
                {"tile_box", {256, -296}}, {"box_above_rail", {-128, -288}}, {"box_at_wall", {544, -288}}};
            for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                const auto entity = Named(c.name);
                ASSERT_TRUE(entity);
                EXPECT_NEAR(Position(entity).x, c.resting.x, 0.5f);
                EXPECT_NEAR(Position(entity).y, c.resting.y, 1.0f);
                const auto collider = entity->GetComponent<CollisionComponent>();
                EXPECT_TRUE(collider->sideFlags & CollisionComponent::kGround);
                EXPECT_TRUE(collider->grounded);
            }
            // The box pushed out of the wall came to rest on the spikes.
            ASSERT_FALSE(spikes.kinds.empty());
            EXPECT_EQ(spikes.kinds.back(), 2);
            EXPECT_EQ(Position(Named("TileMap")), Vector2());
        });
}

} // namespace

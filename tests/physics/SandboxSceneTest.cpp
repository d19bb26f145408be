// The shipped sandbox: its archetypes and scene, run through the physics and collision passes.
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

namespace phystest {
namespace {

class SandboxSceneTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Factory::LoadAllArchetypes("data\\load\\archetypes.json");
        ASSERT_TRUE(Factory::LoadScene("data\\scenes\\sandbox.json"));
    }
    static std::shared_ptr<Entity> Named(const std::string& name) {
        std::shared_ptr<Entity> entity = Factory::FindObject(name);
        if (!entity)
            ADD_FAILURE() << "no object " << name;
        return entity;
    }
};

TEST_F(SandboxSceneTest, BodiesComeToRestOnTheBlockTheLedgeAndEachOther) {
    for (int i = 0; i < 240; ++i)
        Frame(1.0f / 60.0f);
    struct Case {
        const char* name;
        float restingY;
        // A box on a list-0 block is first in its pair, so its fall is never clipped: drag holds it
        // at -165 units/s while the pass pushes it out every frame. The ball is second (a circle
        // against a box keeps the box first) and is clipped.
        float velocityY;
    };
    // Block top -256, ledge top 16; boxes and the ball are 64 high.
    const Case cases[] = {{"box_on_block", -224.0f, -165.0f},
                          {"ball_on_block", -224.0f, 0.0f},
                          {"stack_lower", 48.0f, 0.0f},
                          {"stack_upper", 112.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto entity = Named(c.name);
        ASSERT_TRUE(entity);
        EXPECT_NEAR(Position(entity).y, c.restingY, 1.0f);
        EXPECT_NEAR(BodyOf(entity)->velocity.y, c.velocityY, 20.0f);
    }
    EXPECT_EQ(Position(Named("block")), Vector2(-384, -288));
    EXPECT_EQ(Position(Named("ledge")), Vector2(160, 0));
}

// Collects the tile contacts one entity receives.
struct TileContacts {
    void OnStarted(const CollisionStartedEvent& event) { kinds.push_back(event.contactKind); }
    std::vector<int> kinds;
};

TEST_F(SandboxSceneTest, BodiesLandOnTheMapsFloorAndStopAtItsWalls) {
    TileContacts spikes;
    Named("box_at_wall")
        ->getEventListener()
        .AddHandler<TileContacts, const CollisionStartedEvent>(&spikes, &TileContacts::OnStarted);
    for (int i = 0; i < 240; ++i)
        Frame(1.0f / 60.0f);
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
        EXPECT_TRUE(ColliderOf(entity)->sideFlags & CollisionComponent::kGround);
        EXPECT_TRUE(ColliderOf(entity)->grounded);
    }
    // The box pushed out of the wall came to rest on the spikes.
    ASSERT_FALSE(spikes.kinds.empty());
    EXPECT_EQ(spikes.kinds.back(), 2);
    EXPECT_EQ(Position(Named("TileMap")), Vector2());
    EXPECT_EQ(LogText().find("TileMapComponent"), std::string::npos) << LogText();
}

} // namespace
} // namespace phystest

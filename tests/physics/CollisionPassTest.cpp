/*
 * Checks contact events, overlap resolution and grounding by placing boxes, running frames and
 * reading what came of them. Spawned entities carry a recorder that journals the events they
 * receive, and some tests hang a handler on it to change the world in the middle of a pass. In the
 * first fixture the physics pass is skipped, so positions change only through the tests' own
 * writes and the collision pass. The second fixture runs physics before collision, to see falling
 * and resting under gravity.
 */
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

namespace phystest {
namespace {

// The physics pass is switched off where only the collision pass is looked at.
class CollisionPassTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        physics->setActive(false);
    }
    // The default mass of -1 leaves out the PhysicsComponent altogether, which differs from 0:
    // that makes a body, but an immovable one.
    std::shared_ptr<Entity> Box(const std::string& name, float x, float y, int list, float mass = -1.0f,
                                float size = 2.0f) {
        std::string sections = Placement(x, y, size, size) + ", " + Collider(list);
        if (mass >= 0.0f)
            sections += ", " + Body(mass);
        return Spawn(name, sections);
    }
};

TEST_F(CollisionPassTest, AContactStartsPersistsAndEndsForBothEntities) {
    // Both boxes are 2 high, so their half heights add up to 2; with centres 1.5 apart they
    // overlap by 0.5, the penetration expected below.
    const auto body = Box("body", 0, 1.5f, 1);
    const auto block = Box("block", 0, 0, 0);
    Frame();
    Frame();
    SetPosition(body, Vector2(10, 10));
    Frame();
    Frame();
    const std::vector<std::string> bodySaw = {"started block", "persisted block", "ended block"};
    const std::vector<std::string> blockSaw = {"started body", "persisted body", "ended body"};
    EXPECT_EQ(Events(body).Kinds(), bodySaw);
    EXPECT_EQ(Events(block).Kinds(), blockSaw);
    // One normal for both, from the second collider (the block) to the first (the body).
    for (const auto* recorder : {&Events(body), &Events(block)}) {
        EXPECT_EQ(recorder->received[0].normal, Vector2(0, 1));
        EXPECT_FLOAT_EQ(recorder->received[0].penetration, 0.5f);
        EXPECT_EQ(recorder->received[0].contactKind, 1);
        EXPECT_EQ(recorder->received[2].normal, Vector2());
        EXPECT_EQ(recorder->received[2].penetration, 0.0f);
    }
    EXPECT_FALSE(ColliderOf(body)->IsCollidingWith(ColliderOf(block)));
}

TEST_F(CollisionPassTest, OnlyListOneMeetsListsOneAndZero) {
    // All four boxes overlap, yet no pair may report: 0 does not meet 0 or 2, and the one list 1
    // collider is switched off before the pass.
    const auto still = Box("still", 0, 0, 0);
    const auto stillToo = Box("still_too", 0.5f, 0, 0);
    const auto tileOnly = Box("tile_only", 0, 0.5f, 2);
    const auto inactive = Box("inactive", 0.5f, 0.5f, 1);
    ColliderOf(inactive)->SetActive(false);
    Frame();
    EXPECT_TRUE(Events(still).received.empty());
    EXPECT_TRUE(Events(stillToo).received.empty());
    EXPECT_TRUE(Events(tileOnly).received.empty());
    EXPECT_TRUE(Events(inactive).received.empty());
}

TEST_F(CollisionPassTest, AGhostIsToldButNothingMoves) {
    const auto ghost = Spawn("ghost", Placement(0, 0, 2, 2) + ", " + Collider(0, 0, true));
    const auto body = Box("body", 0, 1.5f, 1, 1.0f);
    BodyOf(body)->velocity = Vector2(0, -10);
    Frame();
    Frame();
    EXPECT_EQ(Events(ghost).Kinds(), (std::vector<std::string>{"started body", "persisted body"}));
    EXPECT_EQ(Events(body).Kinds(), (std::vector<std::string>{"started ghost", "persisted ghost"}));
    EXPECT_TRUE(collision->getContactRecords().empty());
    EXPECT_EQ(Position(body), Vector2(0, 1.5f));
    EXPECT_EQ(BodyOf(body)->velocity, Vector2(0, -10));
    EXPECT_FALSE(ColliderOf(body)->grounded);
}

TEST_F(CollisionPassTest, OverlapsAreResolvedByInverseMasses) {
    struct Case {
        float lowerMass;
        float upperMass;
        float lowerY;
        float upperY;
    };
    // A mass of 0 is immovable; equal masses share the penetration of 0.5.
    const Case cases[] = {{0, 1, 0, 2}, {1, 0, -0.5f, 1.5f}, {1, 1, -0.25f, 1.75f}, {1, 3, -0.375f, 1.625f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lowerMass << " under " << c.upperMass);
        const auto lower = Box("lower", 0, 0, 1, c.lowerMass);
        const auto upper = Box("upper", 0, 1.5f, 1, c.upperMass);
        Frame();
        // Each box takes a share of the 0.5 equal to its inverse mass over the sum of both. For
        // masses 1 and 3 that is 1 / (1 + 1/3) = 0.75, so the lower box sinks 0.375 and the upper
        // one rises 0.125, from 1.5 to 1.625.
        EXPECT_FLOAT_EQ(Position(lower).y, c.lowerY);
        EXPECT_FLOAT_EQ(Position(upper).y, c.upperY);
        EXPECT_EQ(Position(lower).x, 0.0f);
        for (const CollisionInfo& record : collision->getContactRecords())
            EXPECT_EQ(record.penetration, 0.0f);
        // Both boxes must be gone before the next case spawns its pair at the same place, or old
        // and new would collide.
        lower->Destroy();
        upper->Destroy();
        Flush();
    }
}

TEST_F(CollisionPassTest, GroundingComesFromListZeroAndPassesUpAStack) {
    // The upper box comes first, so it lies on top in its pair and receives (0, -1).
    const auto upper = Box("upper", 0, 3.9f, 1, 1.0f);
    // Lower overlaps the block by 0.1, while upper's centre is 2 above lower's, so those two just
    // touch. The pair of upper and lower is handled before lower meets the block, so grounding has
    // to reach upper after lower has received it.
    const auto lower = Box("lower", 0, 1.9f, 1, 1.0f);
    const auto block = Box("block", 0, 0, 0);
    Frame();
    EXPECT_TRUE(ColliderOf(lower)->grounded);
    EXPECT_TRUE(ColliderOf(upper)->grounded);
    EXPECT_FALSE(ColliderOf(block)->grounded);
    EXPECT_EQ(Events(upper).received.at(0).normal, Vector2(0, -1));
    // The box on the list-0 block is first in its pair and receives (0, 1).
    EXPECT_EQ(Events(lower).Of("started").at(1).normal, Vector2(0, 1));
    // Next pass: nothing touches any more, nothing is grounded, but the pass before is remembered.
    SetPosition(upper, Vector2(50, 0));
    SetPosition(lower, Vector2(-50, 0));
    Frame();
    EXPECT_FALSE(ColliderOf(lower)->grounded);
    EXPECT_TRUE(ColliderOf(lower)->wasGrounded);
}

TEST_F(CollisionPassTest, ABodyMadeByAHandlerJoinsAtTheNextPass) {
    const auto body = Box("body", 0, 0, 1);
    const auto trigger = Box("trigger", 0, 0, 0);
    std::shared_ptr<Entity> made;
    // The guard matters because trigger gets further events in the second frame, and each would
    // spawn another box.
    Events(trigger).onEvent = [&](const CollisionEvent&) {
        if (!made)
            made = Box("made", 0, 0, 1);
    };
    Frame();
    ASSERT_TRUE(made);
    EXPECT_TRUE(Events(made).received.empty());
    // The new collider stays out of the list until the next pass, so the running pass does not see
    // the list grow.
    EXPECT_EQ(collision->getList(1).size(), 1u);
    Frame();
    EXPECT_EQ(collision->getList(1).size(), 2u);
    EXPECT_EQ(Events(made).Kinds(), (std::vector<std::string>{"started body", "started trigger"}));
}

TEST_F(CollisionPassTest, AColliderRemovedByAHandlerIsTestedToTheEndOfThePass) {
    const auto first = Box("first", 0, 0, 1);
    const auto doomed = Box("doomed", 0, 0, 1);
    const auto floor = Box("floor", 0, 0, 0);
    Events(first).onEvent = [&](const CollisionEvent& event) {
        if (event.IsOtherNamed("doomed"))
            doomed->RemoveComponent<CollisionComponent>();
    };
    Frame();
    // Removed while (first, doomed) was tested, yet still met the floor later in the pass.
    EXPECT_EQ(Events(doomed).Kinds(), (std::vector<std::string>{"started first", "started floor"}));
    EXPECT_EQ(collision->getList(1).size(), 1u);
    Frame();
    // Its collider is gone by then, so the ended event names no partner.
    EXPECT_EQ(Events(floor).Kinds(),
              (std::vector<std::string>{"started first", "started doomed", "persisted first", "ended "}));
    EXPECT_EQ(LogText(), "");
}

TEST_F(CollisionPassTest, DestroyingAnEntityEndsItsContactsOnceEach) {
    const auto left = Box("left", -1, 0, 1);
    const auto right = Box("right", 1, 0, 0);
    const auto middle = Box("middle", 0, 0, 1);
    Frame();
    middle->Destroy();
    // The ended events are sent by Destroy itself, before the flush, while the partner can still
    // be named.
    for (const auto& neighbour : {left, right}) {
        const auto ended = Events(neighbour).Of("ended");
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0].other, "middle");
    }
    Flush();
    Frame();
    // The pass finds no partner to name any more.
    for (const auto& neighbour : {left, right}) {
        const auto ended = Events(neighbour).Of("ended");
        EXPECT_EQ(
            std::count_if(ended.begin(), ended.end(), [](const Received& r) { return r.other == "middle"; }),
            1);
    }
    EXPECT_EQ(LogText(), "");
}

TEST_F(CollisionPassTest, UnregisteringAnUnknownColliderWarns) {
    const auto body = Box("body", 0, 0, 1);
    ColliderOf(body)->Unregister();
    EXPECT_EQ(LogText(), "");
    ColliderOf(body)->Unregister();
    EXPECT_EQ(LogText(), "WARNING CollisionSystem::Unregister: Could not unregister a cmp.\n");
    ColliderOf(body)->Register();
}

TEST_F(CollisionPassTest, EndingTheStateReleasesTheContactRecords) {
    const auto body = Box("body", 0, 1.5f, 1, 1.0f);
    const auto block = Box("block", 0, 0, 0);
    Frame();
    ASSERT_EQ(collision->getContactRecords().size(), 1u);
    // EndState drops the records of the last pass but leaves the colliders registered. The fixture
    // calls it again on teardown, so it must bear a second call.
    collision->EndState();
    EXPECT_TRUE(collision->getContactRecords().empty());
    EXPECT_EQ(collision->getList(0).size(), 1u);
    EXPECT_EQ(collision->getList(1).size(), 1u);
}

// With the physics pass on, at 60 frames per second.
class RealFrameTest : public PhysicsTest {};

TEST_F(RealFrameTest, ABoxFallsAtGravityAndRestsOnAListZeroBlock) {
    const auto box = Spawn("box", Placement(0, 300, 64, 64) + ", " + Body(1) + ", " + Collider(1));
    const auto block = Spawn("block", Placement(0, 0, 256, 64) + ", " + Collider(0));
    const float dt = 1.0f / 60.0f;
    // The box has to fall 236 units, from 300 to 64, and ten frames cover about 17, so this loop
    // sees free fall: each frame adds 1100 / 60, about 18.3, to the downward speed.
    for (int i = 1; i <= 10; ++i) {
        Frame(dt);
        EXPECT_NEAR(BodyOf(box)->velocity.y, -1100.0f * dt * static_cast<float>(i), 0.01f);
    }
    // At that gravity the fall takes about 0.66 seconds, so 120 more frames, two seconds, leave
    // time to settle.
    for (int i = 0; i < 120; ++i)
        Frame(dt);
    EXPECT_NEAR(Position(box).y, 64.0f, 0.5f);
    EXPECT_TRUE(ColliderOf(box)->grounded);
    EXPECT_EQ(Position(block), Vector2(0, 0));
}

TEST_F(RealFrameTest, AStackOrderedUpperFirstStaysAtRestOnALedge) {
    const auto upper = Spawn("upper", Placement(0, 160, 64, 64) + ", " + Body(1) + ", " + Collider(1));
    const auto lower = Spawn("lower", Placement(0, 96, 64, 64) + ", " + Body(1) + ", " + Collider(1));
    // Unlike a list 0 block, the ledge is a list 1 body held in place by its mass of 0. Its top is
    // at 64, so the two boxes start exactly in contact, with centres at 96 and 160.
    const auto ledge = Spawn("ledge", Placement(0, 32, 256, 64) + ", " + Body(0) + ", " + Collider(1));
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 300; ++i)
        Frame(dt);
    EXPECT_NEAR(Position(lower).y, 96.0f, 1.0f);
    EXPECT_NEAR(Position(upper).y, 160.0f, 1.0f);
    EXPECT_EQ(Position(ledge), Vector2(0, 32));
    // One frame of gravity adds 18.3 to the speed, so 20 allows for a single step not yet
    // cancelled by the contact.
    EXPECT_NEAR(BodyOf(upper)->velocity.y, 0.0f, 20.0f);
    EXPECT_EQ(Events(upper).Of("ended").size(), 0u);
}

} // namespace
} // namespace phystest

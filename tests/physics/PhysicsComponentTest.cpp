/*
 * Checks how a body turns mass, forces, gravity and drag into motion, and how persisting contacts
 * limit that motion. Several tests call Update on the component itself with a fixed step, so
 * force, acceleration, velocity and position can be compared with hand-worked values; others run
 * whole frames through the systems. Contact clipping is tested with events built by hand and sent
 * through the entity, which needs no collision pass.
 */
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

namespace phystest {
namespace {

constexpr float kDt = 0.02f;

class PhysicsComponentTest : public PhysicsTest {
protected:
    std::shared_ptr<Entity> Ball(const std::string& physicsSection = Body(1.0f)) {
        return Spawn("ball", Placement(0, 0, 10, 10) + ", " + physicsSection);
    }
};

TEST_F(PhysicsComponentTest, MassGivesGravityForceAndOnlyAPositiveMassFalls) {
    struct Case {
        const char* section;
        float mass;
        float inverseMass;
        float forceY;
        float accelerationY;
    };
    // Gravity's force is the mass times -1100, and the inverse mass turns it back into
    // acceleration: for mass 2, -2200 * 0.5 = -1100, which changes the velocity by -22 in one step
    // of 0.02. A missing, zero or negative mass ends up as 0 with inverse 0, so no force acts.
    const Case cases[] = {
        {"\"PhysicsComponent\": {\"mass\": 2}", 2.0f, 0.5f, -2200.0f, -1100.0f},
        {"\"PhysicsComponent\": {\"mass\": 0.5}", 0.5f, 2.0f, -550.0f, -1100.0f},
        {"\"PhysicsComponent\": {}", 0.0f, 0.0f, 0.0f, 0.0f},
        {"\"PhysicsComponent\": {\"mass\": 0}", 0.0f, 0.0f, 0.0f, 0.0f},
        {"\"PhysicsComponent\": {\"mass\": -3}", 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        const auto ball = Ball(c.section);
        const auto body = BodyOf(ball);
        EXPECT_EQ(body->mass, c.mass);
        EXPECT_EQ(body->inverseMass, c.inverseMass);
        // A velocity set by code moves every body, massless ones included.
        body->velocity = Vector2(100.0f, 0.0f);
        body->Update(LogicUpdateEvent(kDt, 1));
        EXPECT_FLOAT_EQ(body->force.y, c.forceY);
        EXPECT_FLOAT_EQ(body->acceleration.y, c.accelerationY);
        EXPECT_FLOAT_EQ(body->velocity.y, c.accelerationY * kDt);
        EXPECT_FLOAT_EQ(Position(ball).x, 100.0f * kDt);
        ball->Destroy();
        Flush();
    }
}

TEST_F(PhysicsComponentTest, OneShotForcesActInExactlyOneUpdate) {
    const auto body = BodyOf(Ball());
    body->AddForce("push", Vector2(300.0f, 0.0f));
    body->AddForce("kick", Vector2(0.0f, 5000.0f));
    body->Update(LogicUpdateEvent(kDt, 1));
    // The forces add up, so y is 5000 - 1100 = 3900. The update then drops the two pushes and
    // keeps gravity, which must act again in the next one.
    EXPECT_EQ(body->force, Vector2(300.0f, 5000.0f - 1100.0f));
    ASSERT_EQ(body->forces.size(), 1u);
    EXPECT_EQ(body->forces[0].name, "gravity");
    body->Update(LogicUpdateEvent(kDt, 2));
    EXPECT_EQ(body->force, Vector2(0.0f, -1100.0f));
}

TEST_F(PhysicsComponentTest, GravitySwitchedOffKeepsItsEntryForWhenItComesBack) {
    const auto body = BodyOf(Ball());
    // The flag masks the gravity force without removing its entry; that entry gives the -1100
    // again once the flag is set.
    body->gravity = false;
    body->Update(LogicUpdateEvent(kDt, 1));
    EXPECT_EQ(body->force, Vector2());
    EXPECT_EQ(body->forces.size(), 1u);
    body->gravity = true;
    body->Update(LogicUpdateEvent(kDt, 2));
    EXPECT_EQ(body->force, Vector2(0.0f, -1100.0f));
}

TEST_F(PhysicsComponentTest, DragDampsWhenSwitchedOnOrWhileGrounded) {
    struct Case {
        bool applyDrag;
        bool grounded;
        float factor;
    };
    const Case cases[] = {{false, false, 1.0f}, {true, false, 0.9f}, {false, true, 0.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.applyDrag << " grounded " << c.grounded);
        const auto ball = Ball(Body(1.0f) + ", " + Collider(1));
        const auto body = BodyOf(ball);
        body->gravity = false;
        body->applyDrag = c.applyDrag;
        ColliderOf(ball)->grounded = c.grounded;
        body->velocity = Vector2(200.0f, 0.0f);
        // With either switch on, one update scales 200 by 0.9 to 180, for a displacement of 180 *
        // 0.02 = 3.6; previousPosition keeps the origin the ball started from.
        body->Update(LogicUpdateEvent(kDt, 1));
        EXPECT_FLOAT_EQ(body->velocity.x, 200.0f * c.factor);
        // The displacement is the damped velocity times dt.
        EXPECT_FLOAT_EQ(body->getDisplacement().x, body->velocity.x * kDt);
        EXPECT_EQ(body->previousPosition, Vector2());
        ball->Destroy();
        Flush();
    }
}

TEST_F(PhysicsComponentTest, TheSystemIntegratesActiveBodiesOnly) {
    const auto moving = Ball();
    const auto resting = Ball();
    BodyOf(resting)->SetActive(false);
    Frame(kDt);
    EXPECT_LT(Position(moving).y, 0.0f);
    EXPECT_EQ(Position(resting), Vector2());
}

TEST_F(PhysicsComponentTest, ACopyOfAnInitialisedBodyFallsAtOneGravity) {
    const auto body = BodyOf(Ball());
    ASSERT_EQ(body->forces.size(), 1u);
    // One entity has been spawned, so the first object is the ball. Its body is cloned with
    // gravity already in its force list; if initialising added a second entry, the copy would fall
    // at 2200.
    const auto copy = std::dynamic_pointer_cast<Entity>(Factory::getObjects().begin()->second->Clone());
    // The owner must be set first, as ContactRecorder::Initialize reaches the event listener
    // through it.
    copy->SetComponentsOwner();
    copy->InitializeComponents();
    const auto copied = BodyOf(copy);
    ASSERT_EQ(copied->forces.size(), 1u);
    copied->Update(LogicUpdateEvent(kDt, 1));
    EXPECT_EQ(copied->acceleration, Vector2(0.0f, -1100.0f));
    // Initialising twice changes nothing either.
    body->Initialize();
    EXPECT_EQ(body->forces.size(), 1u);
}

TEST_F(PhysicsComponentTest, SavesMassAndDragOnly) {
    const auto body =
        BodyOf(Ball("\"PhysicsComponent\": {\"mass\": 2, \"drag\": 0.5, \"apply_drag\": true}"));
    EXPECT_TRUE(body->applyDrag);
    // apply_drag was loaded as true but must not be written. The member names come back sorted,
    // hence drag before mass.
    const Json::Value saved = body->Save();
    EXPECT_EQ(saved.getMemberNames(), (std::vector<std::string>{"drag", "mass"}));
    EXPECT_EQ(saved["mass"].asFloat(), 2.0f);
    EXPECT_EQ(saved["drag"].asFloat(), 0.5f);
}

TEST_F(PhysicsComponentTest, UnregisteringTwiceWarnsTheSecondTime) {
    const auto ball = Ball();
    const auto body = BodyOf(ball);
    body->Unregister();
    EXPECT_EQ(LogText(), "");
    body->Unregister();
    EXPECT_EQ(LogText(), "WARNING PhysicsSystem::Unregister: Owner name is \"ball\"\n");
    body->Register();
}

TEST_F(PhysicsComponentTest, APersistingContactClipsOnlyTheMotionItsNormalForbids) {
    struct Case {
        Vector2 normal;
        Vector2 velocity;
        Vector2 expected;
    };
    // A zero component of the normal leaves its axis alone: (30, -50) against (0, -1) loses the
    // -50 and keeps the 30.
    const Case cases[] = {
        // y: motion along the normal's y sign is removed (into the obstacle for a body on top).
        {Vector2(0, -1), Vector2(30, -50), Vector2(30, 0)},
        {Vector2(0, -1), Vector2(30, 50), Vector2(30, 50)},
        {Vector2(0, 1), Vector2(0, 50), Vector2(0, 0)},
        {Vector2(0, 1), Vector2(0, -50), Vector2(0, -50)},
        // x: motion against the normal's x sign is removed.
        {Vector2(1, 0), Vector2(-40, -5), Vector2(0, -5)},
        {Vector2(1, 0), Vector2(40, 0), Vector2(40, 0)},
        {Vector2(-1, 0), Vector2(40, 0), Vector2(0, 0)},
        {Vector2(-1, 0), Vector2(-40, 0), Vector2(-40, 0)},
        {Vector2(0, 0), Vector2(40, -40), Vector2(40, -40)},
    };
    const auto ball = Ball(Body(1.0f) + ", " + Collider(1));
    const auto solid = Spawn("solid", Placement(0, 0, 10, 10) + ", " + Collider(0));
    const auto ghost = Spawn("ghost", Placement(0, 0, 10, 10) + ", " + Collider(0, 0, true));
    const auto body = BodyOf(ball);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "normal (" << c.normal.x << ", " << c.normal.y << ") velocity ("
                                        << c.velocity.x << ", " << c.velocity.y << ")");
        CollisionPersistedEvent event;
        event.normal = c.normal;
        // An event without another entity clips like one with a solid partner. The velocity is set
        // anew each time because the send before may have clipped it.
        for (const auto& other : {std::shared_ptr<Entity>(), solid}) {
            event.other = other;
            body->velocity = c.velocity;
            ball->SendEvent(event);
            EXPECT_EQ(body->velocity, c.expected);
        }
        // Against a ghost, or as a ghost, nothing is clipped.
        event.other = ghost;
        body->velocity = c.velocity;
        ball->SendEvent(event);
        EXPECT_EQ(body->velocity, c.velocity);
        event.other = solid;
        // The ghost flag on the ball's own collider counts as well as the partner's; it is cleared
        // again so that the next case starts with a solid ball.
        ColliderOf(ball)->ghost.get() = true;
        ball->SendEvent(event);
        EXPECT_EQ(body->velocity, c.velocity);
        ColliderOf(ball)->ghost.get() = false;
    }
    // A started contact never clips.
    CollisionStartedEvent started;
    // Normal and fall direction are those of the first case, where a persisted event stops the
    // motion.
    started.normal = Vector2(0, -1);
    body->velocity = Vector2(0, -50);
    ball->SendEvent(started);
    EXPECT_EQ(body->velocity, Vector2(0, -50));
}

TEST_F(PhysicsComponentTest, ABodyWithoutTransformIsLeftAlone) {
    // With no transform there is no place to move or test, so this body gains no speed in three
    // frames despite its mass of 1, and the other ball reports no contact.
    const auto ghostly = Spawn("no_transform", Body(1.0f) + ", " + Collider(1));
    const auto other = Ball(Body(1.0f) + ", " + Collider(1));
    for (int i = 0; i < 3; ++i)
        Frame(kDt);
    EXPECT_EQ(BodyOf(ghostly)->velocity, Vector2());
    EXPECT_TRUE(Events(other).received.empty());
}

} // namespace
} // namespace phystest

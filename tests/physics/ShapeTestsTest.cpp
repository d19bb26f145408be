/*
 * Checks the box and circle overlap tests against tables of placements with known answers. A test
 * starts from an info that names collider a first and b second, runs one overlap function on plain
 * centres and sizes, and hands the outcome to a shared checker. The two colliders serve as
 * identities: they show whether the function exchanged the pair.
 */
#include "physics/ShapeTests.h"

#include "physics/CollisionComponent.h"
#include "physics/CollisionInfo.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Which collider the info names first after the test.
enum class First { A, B };

struct Case {
    const char* what;
    bool contact;
    First first;
    // Points from the info's second collider to its first. With A at the origin and B at (0, 1.5)
    // the info holds B first, so the normal is (0, 1).
    Vector2 normal;
    float penetration;
};

// The info is compared after a contact only; for a miss the table's other values are fillers. A
// failed ASSERT leaves just this function, so the caller's loop goes on with the next case.
void Check(const Case& c, bool contact, const CollisionInfo& info,
           const std::shared_ptr<CollisionComponent>& a) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(contact, c.contact);
    if (!contact)
        return;
    EXPECT_EQ(info.colliders[0] == a, c.first == First::A);
    EXPECT_FLOAT_EQ(info.normal.x, c.normal.x);
    EXPECT_FLOAT_EQ(info.normal.y, c.normal.y);
    EXPECT_FLOAT_EQ(info.penetration, c.penetration);
}

class ShapeTestsTest : public ::testing::Test {
protected:
    CollisionInfo Fresh() const {
        CollisionInfo info;
        info.colliders[0] = a;
        info.colliders[1] = b;
        return info;
    }
    std::shared_ptr<CollisionComponent> a = std::make_shared<CollisionComponent>();
    std::shared_ptr<CollisionComponent> b = std::make_shared<CollisionComponent>();
};

TEST_F(ShapeTestsTest, BoxesPickTheShallowerAxisAndExchangeForY) {
    struct BoxCase {
        Case expected;
        Vector2 centerA, sizeA, centerB, sizeB;
    };
    // Sizes are full widths. Side by side, centres 1.5 apart in x and 0.5 in y leave overlaps of
    // 0.5 and 1.5, so x wins. Boxes that just touch still count, with penetration 0.
    const BoxCase cases[] = {
        {{"side by side", true, First::A, Vector2(-1, 0), 0.5f}, {0, 0}, {2, 2}, {1.5f, 0.5f}, {2, 2}},
        {{"mirrored", true, First::A, Vector2(1, 0), 0.5f}, {1.5f, 0.5f}, {2, 2}, {0, 0}, {2, 2}},
        {{"A under B", true, First::B, Vector2(0, 1), 0.5f}, {0, 0}, {2, 2}, {0, 1.5f}, {2, 2}},
        {{"A over B", true, First::B, Vector2(0, -1), 0.5f}, {0, 1.5f}, {2, 2}, {0, 0}, {2, 2}},
        {{"equal overlaps take y", true, First::B, Vector2(0, -1), 0.5f},
         {1.5f, 1.5f},
         {2, 2},
         {0, 0},
         {2, 2}},
        {{"touching edges", true, First::A, Vector2(1, 0), 0.0f}, {2, 0.5f}, {2, 2}, {0, 0}, {2, 2}},
        {{"apart in x", false, First::A, Vector2(), 0}, {2.01f, 0}, {2, 2}, {0, 0}, {2, 2}},
        {{"apart in y", false, First::A, Vector2(), 0}, {0, -3}, {2, 2}, {0, 0}, {2, 2}},
    };
    for (const BoxCase& c : cases) {
        CollisionInfo info = Fresh();
        // Check takes the info by reference, so it sees what the call wrote whichever argument is
        // evaluated first.
        Check(c.expected, AabbVsAabb(c.centerA, c.sizeA, c.centerB, c.sizeB, &info), info, a);
        EXPECT_EQ(AabbVsAabb(c.centerA, c.sizeA, c.centerB, c.sizeB), c.expected.contact);
    }
}

TEST_F(ShapeTestsTest, CircleAgainstBoxPointsFromTheCircleToTheBox) {
    struct CircleCase {
        Case expected;
        Vector2 circle;
        float diameter;
    };
    // Box of size (2, 2) at the origin; the info holds the box first.
    const CircleCase cases[] = {
        {{"touching", false, First::A, Vector2(), 0}, {2, 0}, 2},
        {{"overlapping on the right", true, First::A, Vector2(-1, 0), 0.5f}, {1.5f, 0}, 2},
        {{"overlapping above", true, First::A, Vector2(0, -1), 0.25f}, {0, 1.75f}, 2},
        {{"centre inside, nearer the top", true, First::A, Vector2(0, -1), 1.5f}, {0.2f, 0.5f}, 2},
        {{"centre inside, nearer the left", true, First::A, Vector2(1, 0), 1.5f}, {-0.5f, 0.2f}, 2},
        {{"centre at the box's centre", true, First::A, Vector2(0, -1), 2.0f}, {0, 0}, 2},
    };
    for (const CircleCase& c : cases) {
        CollisionInfo info = Fresh();
        // With the centre inside, the depth is the way to the nearest side plus the radius: from
        // (0.2, 0.5) the top is 0.5 away, so 0.5 + 1 = 1.5.
        Check(c.expected, AabbVsCircle(Vector2(0, 0), c.circle, 2, 2, c.diameter, &info), info, a);
    }
}

TEST_F(ShapeTestsTest, CirclesMeetWithinTheSumOfTheirRadii) {
    struct CirclesCase {
        Case expected;
        Vector2 centerA, centerB;
    };
    // Coincident centres give no direction, so the normal is zero while the penetration is the
    // whole sum of the radii, 1 + 1 = 2.
    const CirclesCase cases[] = {
        {{"one centre", true, First::A, Vector2(0, 0), 2.0f}, {0, 0}, {0, 0}},
        {{"A right of B", true, First::A, Vector2(1, 0), 0.5f}, {1.5f, 0}, {0, 0}},
        {{"touching", false, First::A, Vector2(), 0}, {0, 2}, {0, 0}},
    };
    for (const CirclesCase& c : cases) {
        CollisionInfo info = Fresh();
        Check(c.expected, CircleVsCircle(c.centerA, c.centerB, 2, 2, &info), info, a);
    }
}

} // namespace

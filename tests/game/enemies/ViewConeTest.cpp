/*
 * Checks the geometry ComputeViewCone builds: where the eye sits, which points the cone holds and
 * how a collider shortens it. The fixture turns one fixed transform into a cone, and the tests
 * probe it with points given as offsets from the eye. Colliders are handed over as weak pointers,
 * so the fixture owns the entities for the length of a test.
 */
#include "game/enemies/ViewCone.h"

#include "game/GameTestSupport.h"
#include "physics/CollisionComponent.h"

#include <vector>

namespace {

class ViewConeTest : public GameTest {
protected:
    // A 90-degree cone 200 long, from an eye at (120, 70).
    static ViewCone Cone(float rotation, const std::vector<std::weak_ptr<Entity>>& colliders = {}) {
        Transform transform;
        transform.translation = Vector2(100, 50);
        transform.scale = Vector2(40, 80);
        // The divisors place the eye: 100 + 40 / 2 = 120 and 50 + 80 / 4 = 70. Sees relies on the
        // same two numbers, so change them together.
        return ComputeViewCone(transform, 90, 200, {2, 4}, rotation, colliders);
    }
    // A box collider, active or not, centred ahead of the eye.
    std::weak_ptr<Entity> Collider(float ahead, const Vector2& size, bool active = true) {
        kept.push_back(
            MakeEntity("wall", "{\"TransformComponent\": " + TransformText({120 + ahead, 70}, size) +
                                   ", \"CollisionComponent\": {\"coll_type\": 0, \"coll_shape\": 0}}"));
        kept.back()->GetComponent<CollisionComponent>()->SetActive(active);
        return kept.back();
    }
    static bool Sees(const ViewCone& cone, float dx, float dy) {
        return cone.IsInside(Vector2(120 + dx, 70 + dy));
    }

    // Holds the strong references; without it a collider would expire before ComputeViewCone could
    // lock it.
    std::vector<std::shared_ptr<Entity>> kept;
};

TEST_F(ViewConeTest, AnOpenConeHoldsWhatLiesStrictlyWithinItsEdges) {
    const ViewCone ahead = Cone(0);
    EXPECT_EQ(ahead.Eye(), Vector2(120, 70));
    const float farX = ahead.edges[1].start.x;
    EXPECT_NEAR(farX, 120 + 141.42136f, 1e-3f);
    struct Case {
        float dx;
        float dy;
        bool inside;
    };
    // With 45 degrees to each side, the cone at 100 ahead is 100 high each way, so 99 is in and
    // 101 is out. The far edge stands at 200 * cos 45 = 141.42.
    const Case cases[] = {
        {100, 0, true},
        {100, 99, true},
        {100, -99, true},
        {100, 101, false},
        {100, -101, false},
        {-10, 0, false},
        {0, 0, false},             // the eye lies on two edges
        {farX - 120.0f, 0, false}, // on the far edge
        {farX - 119.0f, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sees(ahead, c.dx, c.dy), c.inside) << c.dx << ", " << c.dy;

    const ViewCone behind = Cone(180);
    EXPECT_TRUE(Sees(behind, -100, 0));
    EXPECT_TRUE(Sees(behind, -100, 90));
    EXPECT_FALSE(Sees(behind, 100, 0));

    Transform centred;
    centred.translation = Vector2(5, 6);
    centred.scale = Vector2(40, 80);
    EXPECT_EQ(ComputeViewCone(centred, 90, 200, {0, 0}, 0, {}).Eye(), Vector2(5, 6))
        << "divisor 0 adds nothing";
}

TEST_F(ViewConeTest, TheFirstColliderSpanningTheConeCutsItShort) {
    // The cone reaches 141 units ahead; 0 for a cone left whole.
    struct Case {
        const char* what;
        std::vector<std::weak_ptr<Entity>> colliders;
        float cutAt;
    };
    // A wall of height 400 crosses both slanting edges, 200 apart at 100 ahead, while the crate
    // touches neither. In the last case the nearer wall at 50 is listed second and changes
    // nothing: list order decides, not distance.
    const Case cases[] = {
        {"a wall across", {Collider(100, {10, 400})}, 100},
        {"a crate inside the cone", {Collider(100, {10, 10})}, 0},
        {"an inactive wall", {Collider(100, {10, 400}, false)}, 0},
        {"a floor-wide slab across", {Collider(100, {400, 10})}, 0},
        {"two walls: the first found stands", {Collider(120, {10, 400}), Collider(50, {10, 400})}, 120},
    };
    for (const Case& c : cases) {
        const ViewCone cone = Cone(0, c.colliders);
        if (c.cutAt > 0) {
            EXPECT_TRUE(Sees(cone, c.cutAt - 10, 0)) << c.what;
            EXPECT_FALSE(Sees(cone, c.cutAt + 10, 0)) << c.what;
        } else {
            // 135 lies just short of the whole cone's 141, so a cut at 100 would fail here.
            EXPECT_TRUE(Sees(cone, 135, 0)) << c.what;
        }
    }
}

} // namespace

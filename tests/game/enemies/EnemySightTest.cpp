// What an enemy sees of the hero and his arrows, in the real game on the player fixture: the step's
// cell spans x -384 to -320 and y -192 to -128 over the floor; the wall stands at x -700 from
// y -192 to 64 and is one of the level's dynamic colliders.
#include "game/enemies/EnemySight.h"

#include "game/enemies/EnemyRoutines.h"
#include "game/enemies/ViewCone.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/Camera.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"

#include "InLevel.h"

#include <gtest/gtest.h>

namespace {

constexpr float kHeroY = PlayerDriver::kFloorY;

// A wide cone from the eye, looking left.
ViewCone LeftCone(const Vector2& eye) {
    // The cone is 90 degrees wide, its sides are 500 long and it is turned by 180 degrees. Its far
    // corners lie 500 * cos 45 = 353.6 to the left of the eye and equally far above and below, so
    // from an eye at x 150 it reaches to about x -204.
    Transform transform;
    transform.translation = eye;
    transform.scale = Vector2(64, 64);
    return ComputeViewCone(transform, 90, 500, {0, 0}, 180, {});
}

void ExpectPoint(const Vector2& actual, const Vector2& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

// The aim and the pair a sight test left.
void ExpectAimAndPair(const Vector2& aim, const std::vector<Vector2>& pair, const Vector2& expectedAim,
                      const std::vector<Vector2>& expectedPair, const std::string& what) {
    ExpectPoint(aim, expectedAim, what);
    // A failed ASSERT leaves only this helper, so the caller's loop goes on with its next case. It
    // also keeps the loop below from indexing past the shorter list.
    ASSERT_EQ(pair.size(), expectedPair.size()) << what;
    for (size_t i = 0; i < pair.size(); ++i)
        ExpectPoint(pair[i], expectedPair[i], what);
}

// A marker for "not written": it holds one point, while a sight test that fills the pair leaves
// two, so even the size tells them apart.
std::vector<Vector2> Untouched() {
    return {Vector2(1, 2)};
}

TEST(EnemySightTest, TheConeSeesTheHeroDownHisCentreLine) {
    struct Case {
        const char* what;
        Vector2 hero;
        Vector2 eye;
        float headOffset;
        bool seen;
        Vector2 aim;
        std::vector<Vector2> pair;
    };
    const Vector2 open(-100, kHeroY);
    const Vector2 behindStep(-420, kHeroY);
    // The upper point is 64 above the hero's position less the head offset: with an offset of 10
    // it is 54 above. The lower point stays 32 below whatever the offset. When only the head is
    // seen, the aim moves to the upper point and the pair is not written.
    const Case cases[] = {
        {"in the open: his centre, the pair spanning top to bottom",
         open,
         {150, -100},
         10,
         true,
         open,
         {{-100, kHeroY + 54}, {-100, kHeroY - 32}}},
        {"the step hides all but his head: the head, lowered",
         behindStep,
         {-200, -170},
         10,
         true,
         {-420, kHeroY + 54},
         Untouched()},
        {"behind the wall's line: aim and pair set all the same",
         {-800, kHeroY},
         {-500, -150},
         0,
         false,
         {-800, kHeroY},
         {{-800, kHeroY + 64}, {-800, kHeroY - 32}}},
        {"behind the eye", {-100, kHeroY}, {-200, -100}, 0, false, {0, 0}, Untouched()},
    };
    InLevel("Level1", [&] {
        for (const Case& c : cases) {
            PlayerDriver::Place(c.hero);
            Vector2 aim;
            std::vector<Vector2> pair = Untouched();
            // The returned flag alone says whether he is seen. In the wall case the result is
            // false, yet aim and pair already hold his position, so a caller can't take a filled
            // aim as a sighting. With the hero outside the cone neither is written.
            EXPECT_EQ(CanSeePlayer(LeftCone(c.eye), aim, c.headOffset, GetDynamicCollideObjects(), &pair),
                      c.seen)
                << c.what;
            ExpectAimAndPair(aim, pair, c.aim, c.pair, c.what);
        }

        PlayerDriver::Place(open);
        const ViewCone cone = LeftCone({150, -100});
        // Eye and hero are those of the first case, where he is seen, so the two refusals come
        // from the control's flags. The odd starting aim shows that a refusal on these grounds
        // leaves it alone.
        Vector2 aim(7, 7);
        const auto control = PlayerDriver::Control();
        control->travelling = true;
        EXPECT_FALSE(CanSeePlayer(cone, aim, 0, {})) << "travelling";
        control->travelling = false;
        control->alive = false;
        EXPECT_FALSE(CanSeePlayer(cone, aim, 0, {})) << "dead";
        EXPECT_EQ(aim, Vector2(7, 7));
        // The hero is alive and in view again, so the next refusal can only come from the second
        // archer standing far outside the cone.
        control->alive = true;

        // The second archer alone is watched, wherever the hero is.
        const std::shared_ptr<Entity> extra = Factory::CreateArchetypeAt("landing_particles", {2000, 0});
        // The name is what makes the sight test pick this entity; its archetype is just a
        // convenient one with a transform.
        extra->setName("ExtraPlayer");
        EXPECT_FALSE(CanSeePlayer(cone, aim, 0, {}));
        extra->GetComponent<TransformComponent>()->transform.get().translation = Vector2(0, -100);
        // The two swap roles: the hero is out of reach, and the archer is 150 to the left of the
        // eye at the eye's height, so the aim becomes the archer's position.
        PlayerDriver::Place({3000, kHeroY});
        EXPECT_TRUE(CanSeePlayer(cone, aim, 0, {}));
        EXPECT_EQ(aim, Vector2(0, -100));
    });
}

TEST(EnemySightTest, AShotNeedsNoConeButAClearLineToTheLoweredPoints) {
    struct Case {
        const char* what;
        Vector2 hero;
        Vector2 from;
        float headOffset;
        bool hit;
        Vector2 aim;
        std::vector<Vector2> pair;
    };
    const Vector2 open(-100, kHeroY);
    const Vector2 behindStep(-420, kHeroY);
    // The offset lowers both points of the pair here: with 10 they are 54 above and 10 below the
    // hero's position, while the aim stays on the position itself. The pair also differs from the
    // sight test in two cases: it is filled when only the head shows, with 64 and 64 + 20 = 84
    // above, and it is kept when the wall blocks everything.
    const Case cases[] = {
        {"in the open: all three lowered",
         open,
         {150, -100},
         10,
         true,
         open,
         {{-100, kHeroY + 54}, {-100, kHeroY - 10}}},
        {"only the head shows: the head and a point 20 above it",
         behindStep,
         {-200, -170},
         0,
         true,
         {-420, kHeroY + 64},
         {{-420, kHeroY + 64}, {-420, kHeroY + 84}}},
        {"from behind him: no cone asked",
         open,
         {-250, -100},
         0,
         true,
         open,
         {{-100, kHeroY + 64}, {-100, kHeroY}}},
        {"behind the wall's line: the pair kept",
         {-800, kHeroY},
         {-500, -150},
         0,
         false,
         {-800, kHeroY},
         Untouched()},
    };
    InLevel("Level1", [&] {
        // Its translation is never set in the loop: the lines of fire start from the point passed
        // as the last argument, not from the enemy.
        Transform enemy;
        enemy.scale = Vector2(64, 64);
        for (const Case& c : cases) {
            PlayerDriver::Place(c.hero);
            Vector2 aim;
            std::vector<Vector2> pair = Untouched();
            EXPECT_EQ(CanShootPlayer(enemy, aim, GetDynamicCollideObjects(), nullptr, c.headOffset, false,
                                     &pair, c.from),
                      c.hit)
                << c.what;
            ExpectAimAndPair(aim, pair, c.aim, c.pair, c.what);
        }

        // Hero and starting point repeat the first case, which hits, so travelling alone decides
        // the next two results. The pair is optional and may be null.
        PlayerDriver::Place(open);
        Vector2 aim;
        const auto control = PlayerDriver::Control();
        control->travelling = true;
        EXPECT_FALSE(CanShootPlayer(enemy, aim, {}, nullptr, 0, false, nullptr, {150, -100}));
        EXPECT_TRUE(CanShootPlayer(enemy, aim, {}, nullptr, 0, true, nullptr, {150, -100}))
            << "travel ignored";
        control->travelling = false;

        // A sniper shoots only while on screen.
        const auto camera = Factory::FindObject("MainCamera")->GetComponent<Camera>();
        // Only the enemy's own position is compared with the screen. The shot still starts from
        // the same point with a clear line, so moving the enemy 5000 to the right is all that
        // turns the result to false.
        enemy.translation =
            camera->getOwner()->GetComponent<TransformComponent>()->transform.get().translation;
        EXPECT_TRUE(CanShootPlayer(enemy, aim, {}, camera.get(), 0, false, nullptr, {150, -100}));
        enemy.translation.x += 5000;
        EXPECT_FALSE(CanShootPlayer(enemy, aim, {}, camera.get(), 0, false, nullptr, {150, -100}));
    });
}

TEST(EnemySightTest, AnArrowIsSpottedOnceAndABlockedFirstOneHidesTheRest) {
    InLevel("Level1", [] {
        // The hero is kept far outside the cone, so an arrow has to be spotted by its own
        // position.
        PlayerDriver::Place({3000, kHeroY});
        // Bound by reference, so adding and erasing below changes the list that the spotting
        // reads. The order of this list matters to the result.
        std::vector<std::weak_ptr<Entity>>& shot = PlayerDriver::Control()->GetShotArrows();
        const auto arrowAt = [&](const Vector2& at) {
            const std::shared_ptr<Entity> arrow = Factory::CreateArchetypeAt("landing_particles", at);
            shot.push_back(arrow);
            return arrow;
        };
        const ViewCone cone = LeftCone({-500, -100});
        const auto& colliders = GetDynamicCollideObjects();
        std::vector<std::weak_ptr<Entity>> spotted;

        // The eye is at x -500 looking left. This arrow is to its right and so outside the cone;
        // the next is 300 to the left but beyond the wall at x -700; the last is 100 to the left
        // and 50 up, about 27 degrees off the axis and within the 45 allowed.
        const auto outside = arrowAt({-200, -100});
        const auto behindWall = arrowAt({-800, -100});
        const auto inFront = arrowAt({-600, -50});
        // An arrow outside the cone is passed over, but one inside it with a blocked line ends the
        // search, so the visible third arrow is not reached.
        EXPECT_FALSE(SpotArrowInView(cone, spotted, colliders)) << "the one behind the wall comes first";
        EXPECT_TRUE(spotted.empty());

        // Index 1 is the arrow behind the wall, which leaves the outside one followed by the
        // visible one.
        shot.erase(shot.begin() + 1);
        EXPECT_TRUE(SpotArrowInView(cone, spotted, colliders));
        ASSERT_EQ(spotted.size(), 1u);
        EXPECT_TRUE(SameEntity(spotted[0], inFront));
        EXPECT_FALSE(SpotArrowInView(cone, spotted, colliders)) << "already spotted";

        // Now last in the list, the blocked arrow is reached because the one already spotted is
        // skipped. With no colliders its line is clear and it joins the spotted list as the second
        // entry.
        shot.push_back(behindWall);
        EXPECT_FALSE(SpotArrowInView(cone, spotted, colliders));
        EXPECT_TRUE(SpotArrowInView(cone, spotted, {})) << "without the wall";
        EXPECT_EQ(spotted.size(), 2u);
        outside->Destroy();
    });
}

} // namespace

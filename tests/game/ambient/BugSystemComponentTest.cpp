// The bug swarm's steering on the real Factory, the random source seeded; its records only
// (drawing needs the graphics system).
#include "game/ambient/BugSystemComponent.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "game/ambient/PropTestSupport.h"
#include "platform/Random.h"

#include <cmath>

using namespace proptest;

namespace {

class BugsTest : public PropTest {
protected:
    // The entity is created unregistered and moved before it is initialized, so that the swarm's
    // centre and first targets are taken from (500, 200).
    std::shared_ptr<BugSystemComponent> MakeSwarm(const std::string& keys) {
        platform::SeedRandom(11);
        Load({{"swarm",
               R"("BugSystemComponent": {"RenderableComponent": {}, "speed_min": 80, "speed_max": 140, )" +
                   keys + "}"}});
        const std::shared_ptr<Entity> swarm = Factory::CreateArchetype("swarm", false);
        TranslationOf(swarm) = Vector2(500.0f, 200.0f);
        swarm->RegisterAndInitialize();
        return swarm->GetComponent<BugSystemComponent>();
    }
    static void Step(BugSystemComponent& bugs, int frames) {
        for (int i = 0; i < frames; ++i)
            bugs.Update(LogicUpdateEvent(1.0f / 60.0f, i));
    }
};

TEST_F(BugsTest, TargetsFallInTheRingAndTheSwarmStaysRoundItsCentre) {
    const auto bugs = MakeSwarm(
        R"("bug_scale": [6, 6], "circle_max_radius": 120, "bug_number": 12, "distance_to_change": 20)");
    ASSERT_EQ(bugs->bugs.size(), 12u);
    for (int i = 0; i < 200; ++i) {
        const float distance = (bugs->NewTarget() - Vector2(500.0f, 200.0f)).Length();
        // The ring runs from 0.35 * 120 = 42 to 120 units round the centre; the small margin is
        // for rounding.
        EXPECT_GE(distance, 0.35f * 120.0f - 1e-2f);
        EXPECT_LE(distance, 120.0f + 1e-2f);
    }
    // In ten seconds a bug flies 800 to 1400 units, so staying within 400 shows that the steering
    // brings it back.
    Step(*bugs, 600);
    for (const auto& bug : bugs->bugs) {
        EXPECT_LT((bug.transform.translation - bugs->center).Length(), 400.0f);
        EXPECT_EQ(bug.transform.scale.x, 6.0f);
    }
}

TEST_F(BugsTest, ABugOnItsTargetFliesStraightOnAndPicksANewOne) {
    const auto bugs = MakeSwarm(
        R"("bug_scale": [6, 6], "circle_max_radius": 120, "bug_number": 1, "distance_to_change": 20)");
    auto& bug = bugs->bugs.front();
    bug.transform.orientation = 0.0f;
    // The direction to the target now has no length. The bug must keep its heading of 0 and move
    // 60 / 60 = 1 unit along x, to 501.
    bug.target = bug.transform.translation;
    bug.speed = 60.0f;
    Step(*bugs, 1);
    EXPECT_NEAR(bug.transform.translation.x, 501.0f, 1e-3f);
    EXPECT_NEAR(bug.transform.translation.y, 200.0f, 1e-3f);
    // The pull starts again at 1 with the new target.
    EXPECT_EQ(bug.turn, 1.0f);
    EXPECT_GT((bug.target - bug.transform.translation).Length(), 1.0f);
}

TEST_F(BugsTest, WithoutAChangeDistanceABugKeepsItsFirstTargetUnderAGrowingPull) {
    // The keys leave out distance_to_change, so reaching the target never counts as a reason to
    // change it and turn grows over the five seconds below.
    const auto bugs = MakeSwarm(R"("bug_scale": [6, 6], "circle_max_radius": 120, "bug_number": 3)");
    const Vector2 first = bugs->bugs.front().target;
    Step(*bugs, 300);
    EXPECT_EQ(bugs->bugs.front().target.x, first.x);
    EXPECT_EQ(bugs->bugs.front().target.y, first.y);
    EXPECT_GT(bugs->bugs.front().turn, 2.0f);
}

TEST_F(BugsTest, AZeroScaleOrRadiusKeepsTheBugsFinite) {
    // The first swarm has no bug_scale; the second has a radius of 0, which puts every target on
    // the centre. Either could lead to a division by zero, which would show as a value that is not
    // finite.
    const char* swarms[] = {
        R"("circle_max_radius": 120, "bug_number": 4, "distance_to_change": 20)",
        R"("bug_scale": [6, 6], "circle_max_radius": 0, "bug_number": 4, "distance_to_change": 20)"};
    for (const char* keys : swarms) {
        const auto bugs = MakeSwarm(keys);
        Step(*bugs, 120);
        for (const auto& bug : bugs->bugs) {
            EXPECT_TRUE(std::isfinite(bug.transform.translation.x) &&
                        std::isfinite(bug.transform.translation.y))
                << keys;
            EXPECT_TRUE(std::isfinite(bug.turn)) << keys;
        }
        // Clears the first swarm before the same archetype name is loaded again with other keys.
        DestroyAll();
    }
}

} // namespace

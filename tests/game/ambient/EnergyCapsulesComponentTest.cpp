// Energy capsules on the real Factory and prop pass: the beat, reuse, the kept ends and the
// draw order behind the rail.
#include "game/ambient/EnergyCapsulesComponent.h"
#include "game/ambient/PropTestSupport.h"
#include "graphics/RenderableComponent.h"
#include "objects/ObjectHierarchyComponent.h"

using namespace proptest;

namespace {

// Builds the text of one child object at the given x and y 0. The rail looks its two ends up among
// its children by the names "left" and "right".
std::string End(const char* name, float x) {
    return R"({"Entity": {"name": ")" + std::string(name) +
           R"(", "persistent": false}, "components": {"TransformComponent": {"translation": [)" +
           std::to_string(x) + R"(, 0], "scale": [1, 1], "orientation": 0}}})";
}

// Holds one rail per test and reads the component's own list of capsules beside the count of real
// objects, since the two may differ once an object is destroyed.
class CapsulesTest : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        Factory::RegisterCreator<RenderableComponent>("RenderableComponent");
    }
    // A rail from x -100 to x 100 under its owner, the given times.
    std::shared_ptr<Entity> MakeRail(const std::string& times, bool withEnds = true) {
        // Without ends the child list stays empty but the hierarchy component is still there, so
        // the missing ends are the one thing the rail lacks.
        const std::string ends = withEnds ? End("left", -100.0f) + ", " + End("right", 100.0f) : "";
        Load({{"rail", R"("RenderableComponent": {"z_order": 5}, "EnergyCapsulesComponent": )" + times +
                           R"(, "ObjectHierarchyComponent": {"childs": [)" + ends + "]}"},
              {"EnergyCapsule",
               R"("ObjectHierarchyComponent": {"childs": [{"Entity": {"name": "capsule", "persistent": false},
                   "components": {"TransformComponent": {"translation": [0, 0], "scale": [1, 1], "orientation": 0},
                   "RenderableComponent": {"z_order": 0}}}]})"}});
        rail = Factory::CreateArchetype("rail", true);
        return rail;
    }
    std::shared_ptr<EnergyCapsulesComponent> Capsules() const {
        return rail->GetComponent<EnergyCapsulesComponent>();
    }
    // The look sits on the child named "capsule" and not on the EnergyCapsule object itself, so
    // visibility and draw order are read through the hierarchy.
    static std::shared_ptr<RenderableComponent> LookOf(const std::shared_ptr<Entity>& capsule) {
        return capsule->GetComponent<ObjectHierarchyComponent>()->GetChildComponent<RenderableComponent>(
            "capsule");
    }

    std::shared_ptr<Entity> rail;
};

TEST_F(CapsulesTest, OnePerBeatTheListGrowsOnlyWhileAllTravelThenCapsulesAreReused) {
    // A capsule already moves in the frame that makes it. The first is made at frame 2 and arrives
    // at frame 5, the second is made at frame 4 and arrives at frame 7. The beat at frame 6 finds
    // the first one parked and takes it again, so the list stops at two.
    MakeRail(R"({"interp_time": 1.0, "spawn_time": 0.5})");
    // 0.25 s frames: a capsule every two frames, each travelling four.
    const std::size_t made[] = {0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    for (std::size_t expected : made) {
        Frame(0.25f);
        EXPECT_EQ(Capsules()->capsules.size(), expected) << "frame " << frame;
        EXPECT_EQ(CountObjects("EnergyCapsule"), expected);
    }
    const auto& first = Capsules()->capsules.front();
    const std::shared_ptr<Entity> object = first.entity.lock();
    ASSERT_TRUE(object);
    // The archetype gives the capsule a z_order of 0; the 4 is the rail's 5 less one, set when the
    // capsule is made.
    EXPECT_EQ(LookOf(object)->z_order.value, 4) << "one below the rail";
}

TEST_F(CapsulesTest, AReusedCapsuleKeepsItsEndsAfterTheOwnerMoved) {
    MakeRail(R"({"interp_time": 0.5, "spawn_time": 1.0})");
    // 0.25 s frames: made at the fourth (and a quarter along), parked at the fifth.
    for (int i = 0; i < 5; ++i)
        Frame(0.25f);
    ASSERT_EQ(Capsules()->capsules.size(), 1u);
    const std::shared_ptr<Entity> capsule = Capsules()->capsules.front().entity.lock();
    // A parked capsule is hidden and left at its end, still in the list for the next beat.
    EXPECT_FALSE(LookOf(capsule)->visible.value);
    EXPECT_NEAR(TranslationOf(capsule).x, 100.0f, 1e-3f);
    // The next beat comes at frame 8, the last of the three below. The capsule then starts again
    // at -100 and covers half its 0.5 s way in that frame, which gives 0; a track that had moved
    // along with the rail would give 1000.
    TranslationOf(rail).x = 1000.0f;
    for (int i = 0; i < 3; ++i)
        Frame(0.25f);
    ASSERT_EQ(Capsules()->capsules.size(), 1u);
    EXPECT_TRUE(LookOf(capsule)->visible.value);
    EXPECT_NEAR(TranslationOf(capsule).x, 0.0f, 1e-3f) << "half-way along the old track";
}

TEST_F(CapsulesTest, WithoutTravelTimeACapsuleLandsAtItsEndAndParksAtOnce) {
    // A travel time of 0 cannot be divided by to get a fraction of the way, so the capsule has to
    // be put at its end directly.
    MakeRail(R"({"interp_time": 0, "spawn_time": 0.5})");
    // Turned round, the track runs from 100 to -100, so landing at -100 shows that the end was
    // reached and not the start.
    Capsules()->to_the_right.value = false;
    Frame(0.5f);
    ASSERT_EQ(Capsules()->capsules.size(), 1u);
    const std::shared_ptr<Entity> capsule = Capsules()->capsules.front().entity.lock();
    EXPECT_EQ(TranslationOf(capsule).x, -100.0f);
    EXPECT_FALSE(LookOf(capsule)->visible.value);
    EXPECT_FALSE(Capsules()->capsules.front().path.active);
}

TEST_F(CapsulesTest, ACapsuleWhoseObjectIsGoneIsNeitherMovedNorReused) {
    MakeRail(R"({"interp_time": 1.0, "spawn_time": 0.5})");
    // One frame as long as the beat makes the first capsule straight away.
    Frame(0.5f);
    Capsules()->capsules.front().entity.lock()->Destroy();
    Frame(0.25f);
    Frame(0.25f);
    // The entry of the lost object stays in the list and is passed over, so the beat adds a second
    // entry while one real object exists.
    EXPECT_EQ(Capsules()->capsules.size(), 2u);
    EXPECT_EQ(CountObjects("EnergyCapsule"), 1u);
}

TEST_F(CapsulesTest, WithoutItsEndsTheRailMakesNothingAndWarnsOnce) {
    // With a beat as long as a frame, making a capsule is tried more than once, which gives a
    // repeated warning the chance to show.
    MakeRail(R"({"interp_time": 1.0, "spawn_time": 0.1})", false);
    for (int i = 0; i < 5; ++i)
        Frame(0.1f);
    EXPECT_EQ(CountObjects("EnergyCapsule"), 0u);
    const std::string log = LogText();
    const std::size_t at = log.find("WARNING EnergyCapsulesComponent::SpawnCapsule: rail needs");
    ASSERT_NE(at, std::string::npos);
    // The second search starts just after the first hit, so finding nothing means the warning was
    // written once.
    EXPECT_EQ(log.find("WARNING EnergyCapsulesComponent::SpawnCapsule", at + 1), std::string::npos);
}

} // namespace

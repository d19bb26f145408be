// The grass tuft's puff: once per approach of the object named "red_davide", the player being
// near below 60 units.
#include "game/ambient/MiniPropReactionComponent.h"
#include "game/ambient/PropTestSupport.h"

using namespace proptest;

namespace {

// The particles are an empty archetype, so nothing in it ends a puff and the count of objects is
// the number of puffs so far.
class MiniPropTest : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        Load({{"tuft", R"("MiniPropReactionComponent": {})"},
              {"idle_tuft", R"("MiniPropReactionComponent": {"active": false})"},
              {"mini_prop_reaction_particles", ""},
              {"red_davide", ""}});
    }
    std::shared_ptr<Entity> MakePlayer() { return Factory::CreateArchetype("red_davide", true); }
    static std::size_t Puffs() { return CountObjects("mini_prop_reaction_particles"); }
};

// The tuft at x 100 reacts on the change from away to near. At x 40 the distance is exactly 60 and
// still away, at 40.01 it is 59.99 and puffs. At 159 the player is 59 off and still near; 160 is
// away again, which readies the second puff at 100.
TEST_F(MiniPropTest, EachApproachPuffsOnceAndSixtyUnitsIsAway) {
    const std::shared_ptr<Entity> player = MakePlayer();
    const std::shared_ptr<Entity> tuft = Factory::CreateArchetypeAt("tuft", Vector2(100.0f, 0.0f));
    // A reference to the live position, so each row moves the player before its frame.
    Vector2& at = TranslationOf(player);
    // Distance per frame, the puffs expected after it.
    const struct {
        float x;
        std::size_t puffs;
    } walk[] = {{0.0f, 0},   {40.0f, 0},  {40.01f, 1}, {60.0f, 1}, {100.0f, 1},
                {159.0f, 1}, {160.0f, 1}, {100.0f, 2}, {130.0f, 2}};
    for (const auto& step : walk) {
        at.x = step.x;
        Frame();
        EXPECT_EQ(Puffs(), step.puffs) << "player at x " << step.x;
    }
    // The puff appears at the tuft's place and not at the player's, which was at 40.01 when it was
    // made.
    EXPECT_EQ(TranslationOf(Factory::FindObject("mini_prop_reaction_particles")).x, 100.0f);
}

TEST_F(MiniPropTest, WithoutAPlayerNothingHappensUntilOneAppears) {
    Factory::CreateArchetypeAt("tuft", Vector2(0.0f, 0.0f));
    Frame();
    Frame();
    EXPECT_EQ(Puffs(), 0u);
    MakePlayer();
    // Finding the player takes up a whole frame, so the puff comes in the next one.
    Frame(); // finds the player
    Frame();
    EXPECT_EQ(Puffs(), 1u);
}

TEST_F(MiniPropTest, InactiveAtStartItNeverReacts) {
    MakePlayer();
    const std::shared_ptr<Entity> tuft = Factory::CreateArchetypeAt("idle_tuft", Vector2(0.0f, 0.0f));
    // Switching it on later does not help: an inactive tuft never joined the prop pass at its
    // start. No system object was made either, as the last check shows.
    tuft->GetComponent<MiniPropReactionComponent>()->SetActive(true);
    Frame();
    Frame();
    EXPECT_EQ(Puffs(), 0u);
    EXPECT_EQ(CountObjects("PropReactionSystem"), 0u);
}

} // namespace

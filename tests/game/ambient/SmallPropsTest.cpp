// The small props on the real Factory and prop pass: gears, bobbing ships, floating rocks and
// flickering lamps, the random source seeded.
#include "foundation/events/LogicUpdateEvent.h"
#include "game/ambient/CityManaDropperPropUpdater.h"
#include "game/ambient/FlickerComponent.h"
#include "game/ambient/FloatingComponent.h"
#include "game/ambient/FloatingShipComponent.h"
#include "game/ambient/ForegroundRotatingGear.h"
#include "game/ambient/PropTestSupport.h"
#include "objects/ObjectHierarchyComponent.h"
#include "graphics/Animation.h"
#include "graphics/AnimationComponent.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>

using namespace proptest;

namespace {

class SmallPropsTest : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        // The base fixture has to run first, as it shuts the Factory down and registers the usual
        // creators. The fixed seed makes the random paths and times the same in every run.
        Factory::RegisterCreator<AnimationComponent>("AnimationComponent");
        platform::SeedRandom(7);
    }
    void TearDown() override {
        PropTest::TearDown();
        // Freed after the base has destroyed the entities, so no lamp is left holding on to its
        // animation when it goes.
        ResourceManager::getInstance().Free<Animation>();
    }
};

// A speed of 60 over 30 frames of 1/60 s is half a second and so a turn of 30. Clockwise lowers
// the orientation, hence -30.
TEST_F(SmallPropsTest, GearsTurnBothWays) {
    Load({{"gear", R"("ForegroundRotatingGear": {"gear_speed": 60})"}});
    const struct {
        bool clockWise;
        float after;
    } cases[] = {{true, -30.0f}, {false, 30.0f}};
    for (const auto& c : cases) {
        const std::shared_ptr<Entity> gear = Factory::CreateArchetype("gear", true);
        gear->GetComponent<ForegroundRotatingGear>()->clock_wise.value = c.clockWise;
        for (int i = 0; i < 30; ++i)
            Frame(1.0f / 60.0f);
        EXPECT_NEAR(gear->GetComponent<TransformComponent>()->transform.value.orientation, c.after, 1e-3f)
            << "clock_wise " << c.clockWise;
        gear->Destroy();
        Factory::ReleaseDestroyed();
    }
}

TEST_F(SmallPropsTest, AShipWithoutSidewaysDistanceBobsOnlyUpAndDownWithinItsRange) {
    Load(
        {{"ship",
          R"("FloatingShipComponent": {"x_move_dist": 0, "y_move_dist": 20, "min_max_time": [0.5, 1], "key_frame_num": 4})"}});
    const std::shared_ptr<Entity> ship = Factory::CreateArchetype("ship", false);
    // The ship is created without being initialised so that it can be placed first. Initialising
    // builds the path around the height it finds, here 10; placed afterwards, the ship would bob
    // around the archetype's 0.
    TranslationOf(ship) = Vector2(50.0f, 10.0f);
    ship->RegisterAndInitialize();
    const auto path = ship->GetComponent<FloatingShipComponent>()->path_y.frames;
    // Four key frames and one more leg that leads back to the starting height.
    ASSERT_EQ(path.size(), 5u);
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        // The last leg is left out of the loop because it ends at 10 itself, with an offset of 0.
        // Each of the others has to end between 7 and 20 away, above or below, and the next leg
        // must start exactly there or the ship would jump.
        const float offset = std::fabs(path[i].end - 10.0f);
        EXPECT_GE(offset, 0.35f * 20.0f - 1e-3f);
        EXPECT_LE(offset, 20.0f + 1e-3f);
        EXPECT_EQ(path[i + 1].start, path[i].end);
    }
    EXPECT_EQ(path.back().end, 10.0f);
    // Keeping x in place would also hold for a ship that never moves, so the five seconds of
    // frames must show it more than 1 away from its height at least once.
    bool moved = false;
    for (int i = 0; i < 300; ++i) {
        Frame();
        EXPECT_NEAR(TranslationOf(ship).x, 50.0f, 1e-4f);
        moved = moved || std::fabs(TranslationOf(ship).y - 10.0f) > 1.0f;
    }
    EXPECT_TRUE(moved);
}

TEST_F(SmallPropsTest, AFloatingRockLoopsThroughPointsApartAndClosesOnTheFirst) {
    Load(
        {{"rock",
          R"("FloatingComponent": {"position_number": 4, "time_min": 0.2, "time_max": 0.4, "radius_min": 4, "radius_max": 12})"},
         {"still",
          R"("FloatingComponent": {"position_number": 0, "time_min": 0.2, "time_max": 0.2, "radius_min": 5, "radius_max": 5})"},
         {"pinned", R"("FloatingComponent": {"position_number": 3, "time_min": 0.2, "time_max": 0.2})"}});
    const std::shared_ptr<Entity> rock = Factory::CreateArchetype("rock", true);
    const auto& path = rock->GetComponent<FloatingComponent>()->path.frames;
    ASSERT_EQ(path.size(), 5u);
    // The closing leg is left out because it returns to the first point, however near that is.
    // Lengths are compared squared, so each of the four others needs at least 23.04, and no point
    // may lie beyond the largest radius of 12.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        EXPECT_GE((path[i].end - path[i].start).LengthSquared(), 4.8f * 4.8f - 1e-3f) << "leg " << i;
        EXPECT_LE(path[i].end.Length(), 12.0f + 1e-3f);
        EXPECT_EQ(path[i + 1].start.x, path[i].end.x);
    }
    EXPECT_EQ(path.back().end.x, path.front().start.x);
    EXPECT_EQ(path.back().end.y, path.front().start.y);

    const std::shared_ptr<Entity> still = Factory::CreateArchetypeAt("still", Vector2());
    const std::shared_ptr<Entity> pinned = Factory::CreateArchetype("pinned", true);
    const auto& lone = still->GetComponent<FloatingComponent>()->path.frames;
    // With no positions asked for, the path is still one leg that starts and ends at the same
    // point. Both radii are 5, so the distance from the origin is known although the direction is
    // random.
    ASSERT_EQ(lone.size(), 1u);
    EXPECT_EQ(lone[0].start.x, lone[0].end.x);
    EXPECT_NEAR(lone[0].start.Length(), 5.0f, 1e-3f);
    // The components are updated directly, sixty times 1/60 s, without going through the
    // dispatcher. Only the floating itself takes part, for all three entities alike.
    const LogicUpdateEvent event(1.0f / 60.0f, 0);
    for (int i = 0; i < 60; ++i)
        for (const auto& entity : {rock, still, pinned})
            entity->GetComponent<FloatingComponent>()->Update(event);
    EXPECT_NEAR((TranslationOf(still) - lone[0].start).Length(), 0.0f, 1e-3f);
    // This archetype gives no radii, so its three positions all fall on the origin and it stays
    // there.
    EXPECT_EQ(TranslationOf(pinned).x, 0.0f);
    EXPECT_EQ(TranslationOf(pinned).y, 0.0f);
    EXPECT_GT(TranslationOf(rock).Length(), 0.0f);
}

class FlickerTest : public SmallPropsTest {
protected:
    void SetUp() override {
        SmallPropsTest::SetUp();
        // The sheet is made in memory, one row of two columns, so 0 and 1 are its only frames. It
        // is added after the base SetUp, which shuts the resource manager down and would take the
        // animation with it.
        Json::Value record(Json::objectValue);
        record["name"] = "lamp";
        record["rows"] = 1;
        record["cols"] = 2;
        record["frames"] = 2;
        auto animation = std::make_shared<Animation>();
        animation->Load(record);
        ResourceManager::getInstance().Add<Animation>(animation);
    }
    std::shared_ptr<Entity> MakeLamp(const std::string& frames) {
        // The animation doesn't play by itself, so a change of frame can only come from the
        // flicker component. The given text goes into the JSON as it is and must be a whole array.
        Load(
            {{"lamp",
              R"("AnimationComponent": {"first_anim": "Lamp", "animations": [["Lamp", "lamp"]], "play": false},
            "FlickerComponent": {"flicking_frames": )" +
                  frames + "}"}});
        return Factory::CreateArchetype("lamp", true);
    }
    static int FrameOf(const std::shared_ptr<Entity>& lamp) {
        return lamp->GetComponent<AnimationComponent>()->getCurrFrame();
    }
};

TEST_F(FlickerTest, FramesShowForTheirTimesAndOneBeyondTheSheetKeepsThePrevious) {
    const std::shared_ptr<Entity> lamp = MakeLamp(
        R"([{"time": 0.5, "anim_frame": 1}, {"time": 0.25, "anim_frame": 0}, {"time": 0.25, "anim_frame": 9}])");
    const std::shared_ptr<FlickerComponent> flicker = lamp->GetComponent<FlickerComponent>();
    // Start from the first entry whatever the draw.
    flicker->frame_index = 2;
    // A duration of zero runs out in the very next step, which moves on from entry 2, the last,
    // and wraps to entry 0.
    flicker->frame_timer.duration = 0.0f;
    Frame(0.01f);
    ASSERT_EQ(flicker->frame_index, 0u);
    EXPECT_EQ(FrameOf(lamp), 1);
    // Per frame of 0.125 s: the frame shown after it.
    const int shown[] = {1, 1, 1, 0, 0, 0, 0, 1};
    // Entry 0 lasts 0.5 s, so it shows for three more frames and the fourth switches to entry 1
    // with frame 0. Two frames later entry 2 asks for frame 9, which the sheet lacks, so 0 stays
    // for its 0.25 s. The eighth frame wraps to entry 0 and shows 1 again.
    for (int expected : shown) {
        Frame(0.125f);
        EXPECT_EQ(FrameOf(lamp), expected) << "entry " << flicker->frame_index;
    }
}

TEST_F(FlickerTest, AnEmptyListDoesNothingWithOneWarning) {
    const std::shared_ptr<Entity> lamp = MakeLamp("[]");
    // Steps past the start as well, since an empty list has no entry that an update could index or
    // wrap to.
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(FrameOf(lamp), 0);
    EXPECT_NE(LogText().find("WARNING FlickerComponent::Initialize: 0 flicking frames"), std::string::npos);
}

} // namespace

// The city dropper's pipe bobs between 0.28 and -0.2 of the dropper, legs of 0.65 to 0.95 s; a
// dropper without a pipe is left alone.
TEST_F(SmallPropsTest, TheCityDroppersPipeBobsWithinItsRange) {
    // The pipe's own height of 0.6 lies outside the bob's range. Reaching no higher than about
    // 0.28 therefore shows that the bob sets the height instead of adding to it.
    Load({{"dropper", R"("CityManaDropperPropUpdater": {}, "ObjectHierarchyComponent": {"childs": [
             {"Entity": {"name": "pipe"}, "components": {"TransformComponent": {"translation": [0.3, 0.6],
              "scale": [0.25, 0.5], "orientation": 0}}}]})"},
          {"bare", R"("CityManaDropperPropUpdater": {})"}});
    const std::shared_ptr<Entity> dropper = Factory::CreateArchetype("dropper", true);
    const std::shared_ptr<Entity> bare = Factory::CreateArchetype("bare", true);
    const auto pipe = dropper->GetComponent<ObjectHierarchyComponent>()->FindChild("pipe");
    const auto& leg = dropper->GetComponent<CityManaDropperPropUpdater>()->bob.frames.at(0);
    EXPECT_GE(leg.time, 0.65f);
    EXPECT_LE(leg.time, 0.95f);
    // Both start outside the range on the opposite side, so the first height read replaces them.
    float low = 1.0f;
    float high = -1.0f;
    // 120 frames are two seconds. Two legs take 1.9 s at the longest, so both ends of the bob are
    // reached whatever times were drawn.
    for (int i = 0; i < 120; ++i) {
        Frame(1.0f / 60.0f);
        const float y = TranslationOf(pipe).y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_NEAR(low, -0.2f, 0.02f);
    EXPECT_NEAR(high, 0.28f, 0.02f);
    EXPECT_EQ(TranslationOf(pipe).x, 0.3f) << "only the height bobs";
    EXPECT_EQ(TranslationOf(bare), Vector2());
}

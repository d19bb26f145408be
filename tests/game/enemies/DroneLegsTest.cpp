// The drone's flights along its path and its body's drift, in the real game on the player
// fixture's legs level: one drone per path shape, each at its own height, the hero far away.
#include "foundation/Interpolator.h"

#include "../player/PlayerDriver.h"
#include "DroneLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

struct Leg {
    float from;
    float to;
    float seconds;
};

struct Sample {
    Vector2 position;
    Interpolator<Vector2>::KeyFrame leg;
    bool right = false;
    int imageFlip = 0;
    int barrelFlip = 0;
    float barrelX = 0.0f;
    Vector2 imageOffset;
    Interpolator<Vector2>::KeyFrame hover;
};

// The legs in the order they were planned: each change of the flight's key frame.
std::vector<Leg> LegsOf(const std::vector<Sample>& samples) {
    std::vector<Leg> legs;
    for (size_t i = 1; i < samples.size(); ++i) {
        const auto& now = samples[i].leg;
        const auto& before = samples[i - 1].leg;
        if (now.start.x != before.start.x || now.end.x != before.end.x || now.time != before.time)
            legs.push_back({now.start.x, now.end.x, now.time});
    }
    return legs;
}

} // namespace

TEST(DroneLegsTest, LegsLoopTheInnerNodesTimedBySpeedOrLoopTimeAndTurnTheDrone) {
    const std::vector<std::string> names = {"drone_five", "drone_five_timed", "drone_four", "drone_three",
                                            "drone_two",  "drone_one",        "drone_none", "drone_fixed"};
    std::map<std::string, std::vector<Sample>> samples;
    PlayerDriver driver;
    driver.script = [&](int frame) {
        if (frame == 2)
            PlayerDriver::Place(Vector2(-1100.0f, PlayerDriver::kFloorY));
        for (const std::string& name : names) {
            const auto drone = Drone(name);
            const auto image = DronePart("image", name);
            Sample sample;
            sample.position = DronePosition(name);
            sample.leg = drone->getFlight().frames.at(0);
            sample.right = drone->goingRight.value;
            sample.imageFlip = DronePartComponent<RenderableComponent>("image", name)->flip_axis.value;
            sample.barrelFlip = DronePartComponent<RenderableComponent>("barrel", name)->flip_axis.value;
            sample.barrelX =
                DronePartComponent<TransformComponent>("barrel", name)->transform.get().translation.x;
            sample.imageOffset =
                DronePartComponent<TransformComponent>("image", name)->transform.get().translation;
            sample.hover = drone->getHover().frames.at(0);
            samples[name].push_back(sample);
        }
        if (frame == 130)
            PlayerDriver::Quit();
    };
    driver.Run(kDroneLegsLevel);

    struct Case {
        const char* name;
        std::vector<Leg> legs;
    };
    // Nodes at x -200, -100, 0, 100, 200 (as many as the path has); the first leg jumps to node 1.
    const std::vector<Case> cases = {
        {"drone_five", {{-100, 0, 0.5f}, {0, 100, 0.5f}, {100, -100, 1.0f}, {-100, 0, 0.5f}}},
        {"drone_five_timed", {{-100, 0, 1.0f}, {0, 100, 1.0f}, {100, -100, 2.0f}}},
        {"drone_four", {{-100, 0, 0.5f}, {0, -100, 0.5f}, {-100, 0, 0.5f}}},
        {"drone_fixed", {{-100, 0, 0.5f}, {0, 100, 0.5f}, {100, -100, 1.0f}, {-100, 0, 0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Leg> legs = LegsOf(samples[c.name]);
        ASSERT_GE(legs.size(), c.legs.size());
        for (size_t i = 0; i < c.legs.size(); ++i) {
            EXPECT_FLOAT_EQ(legs[i].from, c.legs[i].from) << i;
            EXPECT_FLOAT_EQ(legs[i].to, c.legs[i].to) << i;
            EXPECT_NEAR(legs[i].seconds, c.legs[i].seconds, 1e-4f) << i;
        }
    }

    // Smoothstep along drone_five's first leg (100 units in 30 frames): it starts and ends slowly
    // (linear would step 3.3 units a frame) and is fastest in the middle, 1.5 times the mean.
    const std::vector<Sample>& five = samples["drone_five"];
    std::vector<float> steps;
    for (size_t i = 1; i < five.size() && steps.size() < 40; ++i)
        if (five[i].leg.end.x == 0.0f && five[i].leg.start.x == -100.0f)
            steps.push_back(five[i].position.x - five[i - 1].position.x);
    ASSERT_GE(steps.size(), 29u);
    float fastest = 0.0f;
    for (float step : steps)
        fastest = std::max(fastest, step);
    EXPECT_LT(steps[1], 1.0f);
    EXPECT_NEAR(fastest, 5.0f, 0.15f);
    for (const Sample& sample : five)
        EXPECT_FLOAT_EQ(sample.position.y, -100.0f);

    // Facing by leg: right on the way out, left on the way back; the barrel on the facing side,
    // upright either way, and the image mirrored when facing right. Without the flag it never turns.
    for (size_t i = 1; i < five.size(); ++i) {
        if (five[i].leg.end.x == five[i].leg.start.x)
            continue;
        const bool right = five[i].leg.end.x > five[i].leg.start.x;
        EXPECT_EQ(five[i].right, right) << i;
        EXPECT_EQ(five[i].imageFlip & 1, right ? 1 : 0) << i;
        EXPECT_EQ(five[i].barrelFlip & 2, right ? 0 : 2) << i;
        EXPECT_EQ(five[i].barrelX > 0.0f, right) << i;
    }
    for (const Sample& sample : samples["drone_fixed"]) {
        EXPECT_FALSE(sample.right);
        EXPECT_EQ(sample.imageFlip & 1, 0);
        EXPECT_LT(sample.barrelX, 0.0f);
    }

    // Three or two nodes hold at node 1, the three-node loop's 0 / 0 time included; one node or
    // none plan no leg and leave the drone where it was put.
    for (const char* name : {"drone_three", "drone_two", "drone_one", "drone_none"}) {
        SCOPED_TRACE(name);
        for (const Sample& sample : samples[name]) {
            EXPECT_TRUE(std::isfinite(sample.position.x) && std::isfinite(sample.position.y));
            EXPECT_FLOAT_EQ(sample.position.x, -100.0f);
        }
    }
    EXPECT_NE(driver.log.find("WARNING DroneBehaviorComponent: drone_one its path has fewer than two nodes"),
              std::string::npos);

    // The body drifts: a new goal each second, 20 world units from the centre, and never farther.
    for (const char* name : {"drone_five", "drone_none"}) {
        SCOPED_TRACE(name);
        int goals = 0;
        const std::vector<Sample>& all = samples[name];
        for (size_t i = 1; i < all.size(); ++i) {
            EXPECT_LE(all[i].imageOffset.Length() * 96.0f, 20.01f);
            if (all[i].hover.end.x == all[i - 1].hover.end.x && all[i].hover.end.y == all[i - 1].hover.end.y)
                continue;
            ++goals;
            EXPECT_NEAR(all[i].hover.end.Length() * 96.0f, 20.0f, 1e-3f);
            EXPECT_FLOAT_EQ(all[i].hover.time, 1.0f);
        }
        // 130 frames: the first goal after the first second, the next a second later.
        EXPECT_EQ(goals, 2);
    }
}

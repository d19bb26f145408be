// The third level's prison scene in the real game, on the prison fixture: the doors open, the
// camera flies to the prison while the level's track fades, three waves strike it, the camera
// descends past the pipes as they fill and empty in turn, the machine charges, the doors close and
// slam one by one, and the camera flies back as "BG3" comes in for good.
#include "game/ambient/FluidPipeComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"

#include "../CheckpointFile.h"
#include "PrisonRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

namespace {

constexpr int kFramesPerSecond = 60;
// A step comes in the first frame at or after its time; float time adds up to a frame more.
constexpr int kSlack = 2;
constexpr float kFlight = 2.0f;
constexpr float kLeg = 1.2f;
constexpr float kPipeWait = 0.3f;
constexpr float kFlow = 0.8f;
// The third pipe is caught emptying when its turn comes: its fill waits for the animation.
constexpr unsigned kCaughtPipe = 2;
constexpr float kEmptyingTime = 0.6f;

int Frames(float seconds) {
    return static_cast<int>(std::lround(seconds * kFramesPerSecond));
}

// `steps`: the timers restarted on the way, each of which may come a frame late.
void ExpectNear(int actual, int expected, const std::string& what, int steps = 1) {
    EXPECT_GE(actual, expected - kSlack) << what;
    EXPECT_LE(actual, expected + kSlack + steps - 1) << what;
}

TEST(Level3CinematicTest, ThePrisonIsDrainedDownThePipesIntoTheMachineAndTheDoorsClose) {
    Utils::RemoveFile(CheckpointPath());
    PrisonDriver driver(1750);
    int caughtAt = -1;
    driver.step = [&](int frame, int) {
        const auto scene = PrisonDriver::Scene();
        if (caughtAt < 0 && scene && scene->IsCurrentState("Descend") && scene->getPipeIndex() == kCaughtPipe) {
            caughtAt = frame;
            Factory::FindObject("fluid_pipe_3")->GetComponent<FluidPipeComponent>()->StartFluidUp();
        }
        if (scene && scene->IsCurrentState("Finished") && driver.records.back().scene == "Finished")
            PlayerDriver::Quit();
    };
    driver.Run("Level3");

    const int start = driver.FirstIn("Boundings in");
    ASSERT_GT(start, PrisonDriver::kTriggerFrame);
    EXPECT_LE(start, PrisonDriver::kTriggerFrame + kSlack);
    EXPECT_TRUE(driver.Rec(start).cursorLocked);
    EXPECT_FALSE(driver.Rec(start).insectsSpawning);
    const int flight = driver.FirstIn("Camera move 1");
    ASSERT_GT(flight, start);
    for (const DoorLook& door : driver.Rec(flight).doors) {
        EXPECT_EQ(door.state, "Opening");
        EXPECT_GT(door.openness, 0.0f);
    }
    const float startVolume = driver.Rec(flight - 1).music;
    EXPECT_GT(startVolume, 0.1f);
    EXPECT_EQ(driver.Rec(flight - 1).track, "BG2");
    EXPECT_FLOAT_EQ(driver.Rec(flight).machineBar, 0.2f);

    // The prison: arcs and a shock 0.3 s before each of three bar changes, 2 s apart.
    const int suction = driver.FirstIn("Energy suction");
    ExpectNear(suction, flight + Frames(kFlight), "at the prison");
    for (const DoorLook& door : driver.Rec(suction).doors)
        EXPECT_FALSE(door.closed);
    EXPECT_NEAR(driver.Rec(suction).camera.x, -400.0f, 1.0f);
    EXPECT_NEAR(driver.Rec(suction).camera.y, 0.0f, 1.0f);
    EXPECT_NEAR(driver.Rec(suction - 1).music, 0.0f, 0.01f);
    EXPECT_FALSE(driver.Rec(suction + 1).secondPlaying) << "the faded track is paused";
    int shock = suction;
    for (const float at : {1.7f, 3.7f, 5.7f}) {
        shock = driver.FirstWhere([](const PrisonFrame& record) { return record.shock; }, shock + 1);
        ExpectNear(shock, suction + Frames(at), "shock at " + std::to_string(at), static_cast<int>(at / 2.0f) + 1);
    }
    EXPECT_EQ(driver.FirstWhere([](const PrisonFrame& record) { return record.shock; }, shock + 1), -1);
    // The bar shows what is left: 1 - 0.6, 1 - 0.8, 1 - 1.
    int change = suction;
    for (const auto& [left, at] : {std::pair{0.4f, 2.0f}, std::pair{0.2f, 4.0f}, std::pair{0.0f, 6.0f}}) {
        change = driver.FirstWhere(
            [left = left](const PrisonFrame& record) { return std::fabs(record.prisonBar - left) < 0.01f; },
            change);
        ExpectNear(change, suction + Frames(at), "bar " + std::to_string(left), static_cast<int>(at / 2.0f));
    }

    // Six linear legs down the nodes, the prison's bar refilled 2 s into the descent.
    const int descend = driver.FirstIn("Descend");
    ExpectNear(descend, suction + Frames(6.0f), "descends", 3);
    const Vector2 nodes[] = {{400.0f, 280.0f}, {400.0f, 180.0f}, {400.0f, 80.0f},
                             {400.0f, -20.0f}, {400.0f, -120.0f}, {400.0f, -280.0f}};
    int legStart = descend;
    Vector2 from = driver.Rec(descend).camera;
    for (const Vector2& node : nodes) {
        SCOPED_TRACE("leg to " + std::to_string(node.y));
        const int end = driver.FirstWhere(
            [&](const PrisonFrame& record) {
                return std::fabs(record.camera.x - node.x) < 0.5f && std::fabs(record.camera.y - node.y) < 0.5f;
            },
            legStart);
        ExpectNear(end, legStart + Frames(kLeg), "arrives");
        // Linear: a quarter of the way at a quarter of the time.
        const Vector2 quarter = driver.Rec(legStart + (end - legStart) / 4).camera;
        const float length = std::fabs(node.y - from.y) + std::fabs(node.x - from.x);
        EXPECT_NEAR(quarter.y, from.y + 0.25f * (node.y - from.y), 0.05f * length);
        EXPECT_NEAR(quarter.x, from.x + 0.25f * (node.x - from.x), 0.05f * length);
        legStart = end;
        from = node;
    }
    ExpectNear(driver.FirstWhere([](const PrisonFrame& record) { return record.prisonBar > 0.9f; }, descend),
               descend + Frames(2.0f), "bar refilled");

    // Pipes 1 to 6 in turn: wait, fill with the flow sound, flow, empty.
    int previous = descend;
    for (unsigned i = 0; i < 6; ++i) {
        SCOPED_TRACE("pipe " + std::to_string(i + 1));
        const int fill = driver.FirstWhere(
            [i](const PrisonFrame& record) { return record.pipes[i].animation == "Fluid_Down"; }, previous);
        const float wait = i == kCaughtPipe ? kEmptyingTime : kPipeWait;
        ExpectNear(fill, previous + Frames(wait), "fills");
        EXPECT_TRUE(driver.Rec(fill).pipes[i].flowSound);
        EXPECT_EQ(driver.Rec(fill + Frames(0.7f)).pipes[i].animation, "Fluid_Flow");
        const int empty = driver.FirstWhere(
            [i](const PrisonFrame& record) { return record.pipes[i].animation == "Fluid_Up"; }, fill);
        ExpectNear(empty, fill + Frames(kFlow), "empties");
        if (i == kCaughtPipe)
            ExpectNear(caughtAt, previous, "caught as its turn came");
        previous = empty;
    }

    // The seventh pipe and the charge, then a second wait.
    const int charge = driver.FirstIn("Charge");
    ExpectNear(charge, descend + Frames(6.0f * kLeg), "charges", 6);
    EXPECT_NEAR(driver.Rec(charge).camera.y, -280.0f, 1.0f);
    const int seventh =
        driver.FirstWhere([](const PrisonFrame& record) { return record.pipes[6].animation == "Fluid_Down"; },
                          charge);
    ExpectNear(seventh, charge + Frames(kPipeWait), "seventh fills");
    ExpectNear(driver.FirstWhere([](const PrisonFrame& record) { return record.pipes[6].animation == "Fluid_Up"; },
                                 seventh),
               seventh + Frames(kFlow), "seventh empties");
    ExpectNear(driver.FirstWhere([](const PrisonFrame& record) { return record.machineBar < 0.15f; }, charge),
               charge + Frames(2.0f), "charged");

    // The doors: opened silently at the start, closed 0.3 s apart from the camera's arrival.
    const int doors = driver.FirstIn("Doors open");
    ExpectNear(doors, charge + Frames(4.0f), "to the doors");
    const int arrival = doors + Frames(kFlight);
    for (unsigned i = 0; i < 4; ++i) {
        SCOPED_TRACE("door " + std::to_string(i + 1));
        const int closing = driver.FirstWhere(
            [i](const PrisonFrame& record) {
                return record.doors[i].state == "TryClosing" || record.doors[i].state == "Closing";
            },
            start);
        ExpectNear(closing, arrival + Frames(0.3f * static_cast<float>(i)), "closes");
        const int slam =
            driver.FirstWhere([i](const PrisonFrame& record) { return record.doors[i].slamSound; }, start);
        ExpectNear(slam, arrival + Frames(1.0f + 0.3f * static_cast<float>(i)), "slams");
        for (const PrisonFrame& record : driver.records) {
            if (record.frame < arrival) {
                EXPECT_FALSE(record.doors[i].openSound) << record.frame;
            }
        }
    }
    EXPECT_NEAR(driver.Rec(arrival).camera.x, 1050.0f, 1.0f);
    EXPECT_NEAR(driver.Rec(arrival).camera.y, 0.0f, 1.0f);

    // Back to the hero with "BG3" the looping track, faded in from 0.05 to the old volume.
    const int back = driver.FirstIn("Camera move 2");
    ExpectNear(back, arrival + Frames(2.2f), "flies back");
    EXPECT_EQ(driver.Rec(back).track, "BG3");
    EXPECT_NEAR(driver.Rec(back).music, 0.05f, 0.02f);
    EXPECT_FALSE(driver.Rec(back).secondPlaying);
    const int finished = driver.FirstIn("Finished");
    ASSERT_GT(finished, back);
    const PrisonFrame& last = driver.records.back();
    EXPECT_EQ(last.track, "BG3");
    EXPECT_TRUE(last.thirdPlaying);
    EXPECT_TRUE(last.thirdLooping);
    EXPECT_GT(last.music, 0.05f);
    EXPECT_LE(last.music, startVolume + 0.01f);
    EXPECT_EQ(last.player, "Idle");
    EXPECT_TRUE(last.following);
    EXPECT_FALSE(last.cursorLocked);
    EXPECT_TRUE(last.insectsSpawning);
    for (unsigned i = 0; i < 7; ++i)
        EXPECT_TRUE(last.pipes[i].active) << "pipe " << i + 1 << " takes up its own cycle";
    EXPECT_EQ(driver.Warnings(), 0) << driver.log;
    EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
}

} // namespace

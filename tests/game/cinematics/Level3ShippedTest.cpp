// The shipped Level3: from the second checkpoint the hero walks into the rock on the prison
// walkway, and the prison scene plays out with the level's numbers; at each stop the view holds
// what the scene shows there.
#include "foundation/Utils.h"
#include "game/level/CheckpointComponent.h"
#include "game/level/PathComponent.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"

#include "PrisonRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kKeyD = 'D';
// Checkpoint 2 on the walkway (column 102, floor top row 47), at the hero's height over a floor.
const Vector2 kCheckpoint2(102.5f * 64.0f - 5760.0f, 47.0f * 64.0f - 1920.0f + 57.6f);
const Vector2 kHalfView(640.0f, 360.0f);

struct Stop {
    std::string what;
    Vector2 camera;
    // The things the view must hold there.
    std::vector<Vector2> subjects;
};

Vector2 PlaceOf(const Property<Factory::CogPath>& reference) {
    const auto object = reference.get().getEntity();
    return object ? object->GetComponent<TransformComponent>()->transform.value.translation
                  : Vector2(1e6f, 1e6f);
}

TEST(ShippedLevelsTest, Level3CinematicPlaysOut) {
    Utils::RemoveFile(Utils::GetSaveFolder() + CheckpointComponent::kFileName);
    PrisonDriver driver(3000);
    driver.settings = "tests\\game\\routes\\levels.json";
    std::vector<Stop> stops;
    std::string last;
    unsigned legs = 0;
    driver.script = [&](int frame) {
        if (frame == 2)
            PlayerDriver::Place(kCheckpoint2);
        if (frame == 10)
            PlayerDriver::Press(kKeyD);
        const auto scene = PrisonDriver::Scene();
        if (!scene || driver.records.empty())
            return;
        const PrisonFrame& seen = driver.records.back();
        if (seen.scene == "Boundings in")
            PlayerDriver::Release(kKeyD);
        // The camera where the previous frame left it: at a stop's first frame it has arrived.
        if (seen.scene == "Energy suction" && last != seen.scene)
            stops.push_back({"prison", seen.camera, {PlaceOf(scene->prison)}});
        if (seen.scene == "Descend" && scene->getDescentIndex() > legs + 1) {
            // A leg has ended: the pipe just above the node it reached.
            stops.push_back({"leg " + std::to_string(legs + 1), seen.camera, {PlaceOf(scene->pipes[legs])}});
            legs = scene->getDescentIndex() - 1;
        }
        if (seen.scene == "Charge" && last != seen.scene)
            stops.push_back({"last leg", seen.camera, {PlaceOf(scene->pipes[5]), PlaceOf(scene->pipes[6])}});
        if (seen.scene == "Doors open" &&
            (seen.doors[0].state == "TryClosing" || seen.doors[0].state == "Closing") &&
            (stops.empty() || stops.back().what != "doors")) {
            std::vector<Vector2> doors;
            for (const auto& door : scene->doors)
                doors.push_back(PlaceOf(door));
            stops.push_back({"doors", seen.camera, doors});
        }
        if (seen.scene == "Finished" && last != seen.scene) {
            stops.push_back(
                {"back",
                 seen.camera,
                 {PlayerDriver::Player()->GetComponent<TransformComponent>()->transform.value.translation}});
            PlayerDriver::Quit();
        }
        last = seen.scene;
    };
    driver.Run("Level3");

    const int start = driver.FirstIn("Boundings in");
    ASSERT_GT(start, 10) << driver.log.substr(0, 4000);
    for (const char* state : {"Camera move 1", "Energy suction", "Descend", "Charge", "Doors open",
                              "Camera move 2", "Boundings out", "Finished"})
        EXPECT_GT(driver.FirstIn(state, start), start) << state;
    ASSERT_EQ(stops.size(), 9u);
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.what);
        for (const Vector2& subject : stop.subjects) {
            EXPECT_LT(std::fabs(subject.x - stop.camera.x), kHalfView.x - 64.0f);
            EXPECT_LT(std::fabs(subject.y - stop.camera.y), kHalfView.y - 64.0f);
        }
        // Every view lies inside the map (180 x 60 cells around the origin).
        EXPECT_LE(std::fabs(stop.camera.x) + kHalfView.x, 5760.0f);
        EXPECT_LE(std::fabs(stop.camera.y) + kHalfView.y, 1920.0f);
    }
    // The prison stop centres the prison.
    EXPECT_NEAR(stops[0].camera.x, stops[0].subjects[0].x, 1.0f);
    EXPECT_NEAR(stops[0].camera.y, stops[0].subjects[0].y, 1.0f);
    // Each pipe in turn fills and empties while the camera goes down.
    const int descend = driver.FirstIn("Descend");
    const int charge = driver.FirstIn("Charge");
    for (unsigned i = 0; i < 6; ++i) {
        SCOPED_TRACE("pipe " + std::to_string(i + 1));
        const int fill = driver.FirstWhere(
            [i](const PrisonFrame& record) { return record.pipes[i].animation == "Fluid_Down"; }, descend);
        const int empty = driver.FirstWhere(
            [i](const PrisonFrame& record) { return record.pipes[i].animation == "Fluid_Up"; }, fill);
        EXPECT_GT(fill, descend);
        EXPECT_GT(empty, fill);
        EXPECT_LT(empty, charge);
    }
    const PrisonFrame& end = driver.records.back();
    EXPECT_EQ(end.player, "Idle");
    EXPECT_EQ(end.track, "BG3");
    EXPECT_TRUE(end.thirdLooping);
    // Started in Level3, the game has no progress file yet: the next-level loader says so.
    std::istringstream lines(driver.log);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("ERROR ", 0) == 0 && line.find("game_data.json") == std::string::npos)
            ADD_FAILURE() << line;
}

} // namespace

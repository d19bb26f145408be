// The shipped Level3: from the second checkpoint the hero walks into the rock on the prison
// walkway, and the prison scene plays out with the level's numbers; at each stop the view shows
// what the scene shows there whole, between the bars.
#include "foundation/Utils.h"
#include "game/level/CheckpointComponent.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"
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

// A thing's box in the world: its centre and half its size.
struct Box {
    std::string what;
    Vector2 centre;
    Vector2 half;
};

struct Stop {
    std::string what;
    Vector2 camera;
    // Half the view the bars leave.
    Vector2 seen;
    // The things the view must show whole there.
    std::vector<Box> subjects;
};

Box BoxOf(const std::string& what, const std::shared_ptr<Entity>& object) {
    if (!object)
        return {what + " (missing)", Vector2(1e6f, 1e6f), Vector2()};
    const Transform world = object->GetComponent<TransformComponent>()->getWorldTransform();
    return {what, world.translation, Vector2(std::fabs(world.scale.x), std::fabs(world.scale.y)) * 0.5f};
}

Box BoxOf(const std::string& what, const Property<Factory::CogPath>& reference) {
    return BoxOf(what, reference.get().getEntity());
}

// Half the view the bars leave: they close from its top and bottom edges.
Vector2 Between(const PrisonFrame& seen) {
    return Vector2(kHalfView.x, kHalfView.y * seen.bars);
}

// The final machine and the bar the scene charges, a child of it.
std::vector<Box> MachineBoxes(const Level3Cinematic& scene) {
    const auto machine = scene.finalMachine.get().getEntity();
    const auto hierarchy = machine ? machine->GetComponent<ObjectHierarchyComponent>() : nullptr;
    return {BoxOf("machine", machine),
            BoxOf("machine's bar", hierarchy ? hierarchy->FindChild("final_machine_energy") : nullptr)};
}

TEST(ShippedLevelsTest, Level3CinematicPlaysOut) {
    Utils::RemoveFile(Utils::GetSaveFolder() + CheckpointComponent::kFileName);
    PrisonDriver driver(3000);
    driver.settings = "tests\\game\\routes\\levels.json";
    driver.window = PlayerDriver::kSmallWindow;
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
            stops.push_back({"prison", seen.camera, Between(seen), {BoxOf("prison", scene->prison)}});
        if (seen.scene == "Descend" && scene->getDescentIndex() > legs + 1) {
            // A leg has ended: the pipe just above the node it reached.
            stops.push_back({"leg " + std::to_string(legs + 1),
                             seen.camera,
                             Between(seen),
                             {BoxOf("pipe " + std::to_string(legs + 1), scene->pipes[legs])}});
            legs = scene->getDescentIndex() - 1;
        }
        if (seen.scene == "Charge" && last != seen.scene)
            // The machine charges there.
            stops.push_back({"last leg", seen.camera, Between(seen), MachineBoxes(*scene)});
        if (seen.scene == "Doors open" &&
            (seen.doors[0].state == "TryClosing" || seen.doors[0].state == "Closing") &&
            (stops.empty() || stops.back().what != "doors")) {
            std::vector<Box> doors;
            for (const auto& door : scene->doors)
                doors.push_back(BoxOf(door.label, door));
            stops.push_back({"doors", seen.camera, Between(seen), doors});
        }
        if (seen.scene == "Finished" && last != seen.scene) {
            stops.push_back({"back", seen.camera, Between(seen), {BoxOf("hero", PlayerDriver::Player())}});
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
        for (const Box& subject : stop.subjects) {
            SCOPED_TRACE(subject.what);
            EXPECT_LE(std::fabs(subject.centre.x - stop.camera.x) + subject.half.x, stop.seen.x);
            EXPECT_LE(std::fabs(subject.centre.y - stop.camera.y) + subject.half.y, stop.seen.y);
        }
        // Every view lies inside the map (180 x 60 cells around the origin).
        EXPECT_LE(std::fabs(stop.camera.x) + kHalfView.x, 5760.0f);
        EXPECT_LE(std::fabs(stop.camera.y) + kHalfView.y, 1920.0f);
    }
    // The prison stop centres the prison; the scene's stops are seen between the bars.
    EXPECT_NEAR(stops[0].camera.x, stops[0].subjects[0].centre.x, 1.0f);
    EXPECT_NEAR(stops[0].camera.y, stops[0].subjects[0].centre.y, 1.0f);
    EXPECT_LT(stops[0].seen.y, kHalfView.y);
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

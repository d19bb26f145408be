// Level6 played on the bundled game with keys and the mouse: in through the gate, an explosive
// arrow into each drone of the halls, over the shield-bearer's pit, the first checkpoint, the final
// switch and its door, the second checkpoint, and an explosive arrow into the machine, which ends
// the level into "Level18". Under the sanitizers it runs to the first checkpoint.
#include "app/Input.h"
#include "foundation/Parser.h"
#include "foundation/Utils.h"
#include "game/enemies/DroneBehaviorComponent.h"
#include "game/level/CheckpointComponent.h"
#include "game/level/NextLevelLoader.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "graphics/TailRenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "platform/Window.h"
#include "platform/WindowMessage.h"

#include "../player/PlayerDriver.h"
#include "Route.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

namespace {

constexpr std::uint64_t kKeyD = 'D';
constexpr std::uint64_t kSpace = 32;

// Level6's map is 160 x 40 cells of 64: column c starts at x = 64 c - 5120; the centre of row r
// (rows from the bottom) is at y = 64 r + 32 - 1280.
float ColumnLeft(int column) {
    return 64.0f * static_cast<float>(column) - 5120.0f;
}
Vector2 CellCentre(int column, int row) {
    return Vector2(ColumnLeft(column) + 32.0f, 64.0f * static_cast<float>(row) + 32.0f - 1280.0f);
}

Vector2 PositionOf(const std::shared_ptr<Entity>& object) {
    return object->GetComponent<TransformComponent>()->transform.get().translation;
}

// The drone whose path starts nearest to `near`: the two are told apart by where they patrol.
std::shared_ptr<DroneBehaviorComponent> DroneNear(const Vector2& near) {
    std::shared_ptr<DroneBehaviorComponent> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& object : Factory::FindObjects("enemy_drone")) {
        const float distance = (PositionOf(object) - near).LengthSquared();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = object->GetComponent<DroneBehaviorComponent>();
        }
    }
    return best;
}

// How near the aim preview's curve passes to `target`.
float PreviewMiss(const Vector2& target) {
    const auto preview = PlayerDriver::Control()->aimFeedback.previewObject.lock();
    float miss = std::numeric_limits<float>::max();
    for (const auto& point : preview->GetComponent<TailRenderableComponent>()->tail.points)
        miss = std::min(miss, (point.position - target).Length());
    return miss;
}

// Jumps when standing just before the left edge of each of `columns`, walking right.
void JumpBefore(RouteRun& run, const std::vector<int>& columns) {
    JumpBeforeColumns(run, ColumnLeft, columns);
}

// An explosive arrow aimed as a player would: the bow drawn, the aim raised from the straight line
// to the target a little each frame until the preview's curve passes through it, then loosed.
class Shot {
public:
    explicit Shot(std::function<Vector2()> target) : target(std::move(target)) {}

    // One frame of aiming; true once the arrow is loosed.
    bool Aim(RouteRun& run) {
        const auto control = PlayerDriver::Control();
        if (from < 0) {
            if (!run.HeroIn("Idle"))
                return false;
            control->SetSelectedArrow("explosive_arrow");
            HandleInputMessage(platform::MessageKind::RightButtonDown, 0);
            from = run.frame;
        }
        const Vector2 to = target() - run.HeroAt();
        const float radians = std::atan2(to.y, to.x) + raise * 3.1415927f / 180.0f;
        const auto camera = PlayerDriver::Player()->GetComponent<RenderableComponent>()->getCamera();
        PlayerDriver::PointAt(
            camera->WorldToView(run.HeroAt() + Vector2(std::cos(radians), std::sin(radians)) * 300.0f));
        if (run.frame <= from + 30 || !run.HeroIn("Aim"))
            return false;
        if (PreviewMiss(target()) > 24.0f) {
            raise = std::min(raise + 0.25f, 60.0f);
            return false;
        }
        HandleInputMessage(platform::MessageKind::LeftButtonDown, 0);
        return true;
    }

    // The frames after the shot: the buttons let go (the step lasts past them).
    static void Release(RouteRun& run) {
        if (run.inStep == 1)
            HandleInputMessage(platform::MessageKind::LeftButtonUp, 0);
        if (run.inStep == 3)
            HandleInputMessage(platform::MessageKind::RightButtonUp, 0);
    }

private:
    std::function<Vector2()> target;
    int from = -1;
    float raise = 0.0f;
};

Vector2 DronePlace(const Vector2& near) {
    const auto drone = DroneNear(near);
    return drone ? PositionOf(drone->getOwner()) : near;
}

bool DroneDown(const Vector2& near) {
    const auto drone = DroneNear(near);
    return !drone || drone->IsDyingOrDead();
}

// Where each drone's path begins.
const Vector2 kFirstDrone = CellCentre(22, 18);
const Vector2 kSecondDrone = CellCentre(72, 18);

struct Shots {
    Shot first{[] { return DronePlace(kFirstDrone); }};
    Shot second{[] { return DronePlace(kSecondDrone); }};
    // The middle of the machine's left face: the preview ends where the arrow would strike it.
    Shot machine{[] { return CellCentre(140, 20) - Vector2(250.0f, 0.0f); }};
};

Route Level6Route(Shots& shots) {
    auto walkTo = [](int column, std::vector<int> gaps) {
        return [column, gaps](RouteRun& run) {
            if (run.HeroAt().x >= ColumnLeft(column)) {
                run.Let(kKeyD);
                return;
            }
            run.Hold(kKeyD);
            JumpBefore(run, gaps);
        };
    };
    auto standingAt = [](int column) {
        return [column](RouteRun& run) { return run.HeroAt().x >= ColumnLeft(column) && run.HeroIn("Idle"); };
    };
    return Route("Level6",
                 {
                     {"walk in through the gate", 400, nullptr,
                      [](RouteRun& run) { return run.Grounded() && run.HeroIn("Idle"); }},
                     {"under the first drone's reach", 300, walkTo(11, {}), standingAt(11)},
                     {"an explosive arrow into the first drone", 600, nullptr,
                      [&shots](RouteRun& run) { return shots.first.Aim(run); }},
                     {"the first drone falls", 300, Shot::Release,
                      [](RouteRun& run) { return run.inStep > 3 && DroneDown(kFirstDrone); }},
                     {"over the pit to the first checkpoint", 900, walkTo(62, {40, 53}),
                      [](RouteRun& run) { return run.HeroAt().x >= ColumnLeft(61) && CheckpointWritten(); }},
                     {"under the second drone's reach", 300, walkTo(62, {}), standingAt(62)},
                     {"an explosive arrow into the second drone", 600, nullptr,
                      [&shots](RouteRun& run) { return shots.second.Aim(run); }},
                     {"the second drone falls", 300, Shot::Release,
                      [](RouteRun& run) { return run.inStep > 3 && DroneDown(kSecondDrone); }},
                     {"the final switch opens the door", 1200, walkTo(126, {103, 106}), standingAt(126)},
                     {"an explosive arrow into the machine", 600, nullptr,
                      [&shots](RouteRun& run) { return shots.machine.Aim(run); }},
                     {"the machine ends the game's last level", 900, Shot::Release,
                      [](RouteRun& run) { return run.gameState == "Level18"; }},
                 });
}

struct Level6Run {
    explicit Level6Run(const std::string& last) {
        Utils::RemoveFile(Utils::GetSaveFolder() + CheckpointComponent::kFileName);
        // The progress the levels before this one leave, so the level reads it as when played on.
        Parser::SaveToFile(Utils::GetSaveFolder() + NextLevelLoader::kProgressFile,
                           Json::Value(Json::objectValue), true);
        Focused focus;
        driver.settings = "tests\\game\\routes\\levels.json";
        reached = route.Run(driver, "Level6", last);
    }
    PlayerDriver driver;
    Shots shots;
    Route route = Level6Route(shots);
    bool reached = false;
};

TEST(Level6RouteTest, FromTheGateToTheFirstCheckpoint) {
    Level6Run run("over the pit to the first checkpoint");
    ASSERT_TRUE(run.reached);
    EXPECT_EQ(run.driver.restarts, 0) << "no death on the way";
    EXPECT_EQ(run.driver.log.find("ERROR"), std::string::npos) << run.driver.log;
}

TEST(FullRoute, Level6ToTheMachine) {
    Level6Run run("");
    ASSERT_TRUE(run.reached);
    EXPECT_EQ(run.driver.restarts, 1) << "no death on the way, one change of state at the end";
    EXPECT_EQ(run.driver.log.find("ERROR"), std::string::npos) << run.driver.log;
}

} // namespace

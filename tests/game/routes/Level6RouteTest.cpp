// Level6 played on the bundled game with keys and the mouse: in through the gate, an explosive
// arrow into each drone of the halls, over the shield-bearer's pit, the first checkpoint, the final
// switch and its door, the second checkpoint, and an explosive arrow into the machine, which ends
// the level into "Level18". Under the sanitizers it runs to the first checkpoint.
#include "app/Input.h"
#include "game/enemies/DroneBehaviorComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "platform/WindowMessage.h"

#include "../player/PlayerDriver.h"
#include "LevelRoutes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr std::uint64_t kKeyD = 'D';
constexpr std::uint64_t kSpace = 32;

constexpr LevelGrid kGrid{160, 40};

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
const Vector2 kFirstDrone = kGrid.CellCentre(22, 18);
const Vector2 kSecondDrone = kGrid.CellCentre(72, 18);

struct Shots {
    Shot first{[] { return DronePlace(kFirstDrone); }};
    Shot second{[] { return DronePlace(kSecondDrone); }};
    // The middle of the machine's left face: the preview ends where the arrow would strike it.
    Shot machine{[] { return kGrid.CellCentre(140, 20) - Vector2(250.0f, 0.0f); }};
};

} // namespace

std::vector<RouteStep> Level6Steps() {
    const auto shots = std::make_shared<Shots>();
    auto walkTo = [](int column, std::vector<int> gaps) {
        return [column, gaps](RouteRun& run) {
            if (run.HeroAt().x >= kGrid.ColumnLeft(column)) {
                run.Let(kKeyD);
                return;
            }
            run.Hold(kKeyD);
            JumpBefore(run, kGrid, gaps);
        };
    };
    auto standingAt = [](int column) {
        return [column](RouteRun& run) {
            return run.HeroAt().x >= kGrid.ColumnLeft(column) && run.HeroIn("Idle");
        };
    };
    return {
        {"walk in through the gate", 400, nullptr,
         [](RouteRun& run) { return run.Grounded() && run.HeroIn("Idle"); }},
        {"under the first drone's reach", 300, walkTo(11, {}), standingAt(11)},
        {"an explosive arrow into the first drone", 600, nullptr,
         [shots](RouteRun& run) { return shots->first.Aim(run); }},
        {"the first drone falls", 300, Shot::Release,
         [](RouteRun& run) { return run.inStep > 3 && DroneDown(kFirstDrone); }},
        {"over the pit to the first checkpoint", 900, walkTo(62, {40, 53}),
         [](RouteRun& run) { return run.HeroAt().x >= kGrid.ColumnLeft(61) && CheckpointWritten(); }},
        {"under the second drone's reach", 300, walkTo(62, {}), standingAt(62)},
        {"an explosive arrow into the second drone", 600, nullptr,
         [shots](RouteRun& run) { return shots->second.Aim(run); }},
        {"the second drone falls", 300, Shot::Release,
         [](RouteRun& run) { return run.inStep > 3 && DroneDown(kSecondDrone); }},
        {"the final switch opens the door", 1200, walkTo(126, {103, 106}), standingAt(126)},
        {"an explosive arrow into the machine", 600, nullptr,
         [shots](RouteRun& run) { return shots->machine.Aim(run); }},
        {"the machine ends the game's last level", 900, Shot::Release,
         [](RouteRun& run) { return run.gameState == "Level18"; }},
    };
}

namespace {

// With the progress the levels before this one leave, so the level reads it as when played on.
LevelRun Level6Run() {
    return LevelRun("Level6", Level6Steps(), {"Level6", true});
}

TEST(Level6RouteTest, FromTheGateToTheFirstCheckpoint) {
    LevelRun run = Level6Run();
    ASSERT_TRUE(run.Run("over the pit to the first checkpoint"));
    EXPECT_EQ(run.driver.restarts, 0) << "no death on the way";
    EXPECT_EQ(run.Errors(), "");
}

TEST(FullRoute, Level6ToTheMachine) {
    LevelRun run = Level6Run();
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(run.driver.restarts, 1) << "no death on the way, one change of state at the end";
    EXPECT_EQ(run.Errors(), "");
}

} // namespace

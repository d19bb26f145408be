// Level3 played on the bundled game with keys and the mouse: the upper hall to the first
// checkpoint, an explosive arrow for its patroler, the door's switch and the trapdoor's, the colour
// room's switches in the order of its hints, the walkway and the prison's scene (waited out where
// the level has it), the drop down the shaft, the dash arrow on the steps up its wall, the corridor
// under the barriers and the trench under the sniper's roof to the exit into "Level4". Under the
// sanitizers it runs to the first checkpoint; the Release build of scripts/test-routes runs it
// through.
#include "app/Input.h"
#include "game/cinematics/Level3Cinematic.h"
#include "game/level/CheckpointComponent.h"
#include "game/level/ColorSwitchComponent.h"
#include "game/level/DoorComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/StateMachineComponent.h"
#include "objects/TransformComponent.h"
#include "platform/WindowMessage.h"

#include "../player/PlayerDriver.h"
#include "LevelRoutes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr std::uint64_t kKeyA = 'A';
constexpr std::uint64_t kKeyD = 'D';
constexpr std::uint64_t kSpace = 32;

constexpr LevelGrid kGrid{180, 60};

// The scene's object of that name and id (several share a name).
std::shared_ptr<Entity> ById(const char* name, std::int32_t id) {
    for (const auto& object : Factory::FindObjects(name))
        if (Factory::GetSceneId(object) == id)
            return object;
    return nullptr;
}

bool Taken(const char* checkpoint) {
    const auto object = Factory::FindObject(checkpoint);
    return object && object->GetComponent<CheckpointComponent>()->taken;
}

bool Pressed(std::int32_t id) {
    const auto object = ById("color_switch", id);
    const auto pressable = object ? object->GetComponent<ColorSwitchComponent>() : nullptr;
    return pressable && pressable->pressed;
}

bool InState(const std::shared_ptr<Entity>& object, const char* state) {
    const auto machine = object ? object->GetDerivedComponent<StateMachineComponent>() : nullptr;
    return machine && machine->IsCurrentState(state);
}

// The prison's scene, where the level has it.
std::shared_ptr<Level3Cinematic> PrisonScene() {
    const auto object = Factory::FindObject("Level3Cinematic");
    return object ? object->GetComponent<Level3Cinematic>() : nullptr;
}

bool DoorOpen(const char* name, std::int32_t id) {
    const auto object = ById(name, id);
    const auto door = object ? object->GetComponent<DoorComponent>() : nullptr;
    return door && !door->isClosed() && !door->isClosing();
}

// Walks right until the hero's x passes `x`, then stops.
bool WalkedPast(RouteRun& run, float x) {
    if (run.HeroAt().x < x)
        return false;
    run.Let(kKeyD);
    return true;
}

// Walks towards `x` and stops within 8 units of it.
void WalkTo(RouteRun& run, float x) {
    const float at = run.HeroAt().x;
    if (at < x - 8.0f) {
        run.Let(kKeyA);
        run.Hold(kKeyD);
    } else if (at > x + 8.0f) {
        run.Let(kKeyD);
        run.Hold(kKeyA);
    } else {
        run.Let(kKeyA);
        run.Let(kKeyD);
    }
}

// The middle of the column.
float Middle(int column) {
    return kGrid.ColumnLeft(column) + 32.0f;
}

// What the run saw, checked at its end.
struct Seen {
    float aimDegrees = -6.0f;
    int aimFrom = -1;
    bool shot = false;
    int sceneFrom = -1;
};

} // namespace

std::vector<RouteStep> Level3Steps() {
    const auto seen = std::make_shared<Seen>();
    return {
        {"walk in", 300, nullptr, [](RouteRun& run) { return run.Grounded() && run.HeroIn("Idle"); }},
        {"through the upper hall to the first checkpoint", 600, [](RouteRun& run) { run.Hold(kKeyD); },
         [](RouteRun& run) {
             return Taken("checkpoint_1") && CheckpointWritten() && WalkedPast(run, kGrid.ColumnLeft(33));
         }},
        {"an explosive arrow at the patroler's feet", 600,
         [seen](RouteRun& run) {
             const auto control = PlayerDriver::Control();
             if (seen->aimFrom < 0) {
                 if (!run.HeroIn("Idle"))
                     return;
                 // Chosen by a call, where a player would pick it on the arrow ring.
                 control->SetSelectedArrow("explosive_arrow");
                 HandleInputMessage(platform::MessageKind::RightButtonDown, 0);
                 seen->aimFrom = run.frame;
             }
             if (seen->shot) {
                 if (run.frame == seen->aimFrom + 2)
                     HandleInputMessage(platform::MessageKind::LeftButtonUp, 0);
                 if (run.frame == seen->aimFrom + 4)
                     HandleInputMessage(platform::MessageKind::RightButtonUp, 0);
                 return;
             }
             // The aim rises a quarter of a degree a frame from below the level.
             const auto camera = PlayerDriver::Player()->GetComponent<RenderableComponent>()->getCamera();
             const float radians = seen->aimDegrees * 3.1415927f / 180.0f;
             PlayerDriver::PointAt(
                 camera->WorldToView(run.HeroAt() + Vector2(std::cos(radians), std::sin(radians)) * 300.0f));
             if (run.frame > seen->aimFrom + 30)
                 seen->aimDegrees = std::min(seen->aimDegrees + 0.25f, 30.0f);
             // The blast (150 units) reaches it from the floor just in front of it.
             const auto patroler = ById("enemy_patroler", 31);
             const auto at = patroler ? patroler->GetComponent<TransformComponent>() : nullptr;
             const Vector2 end = PreviewEnd();
             if (at && run.HeroIn("Aim") && run.frame > seen->aimFrom + 30 &&
                 std::fabs(end.x - (at->transform.get().translation.x - 60.0f)) < 30.0f) {
                 HandleInputMessage(platform::MessageKind::LeftButtonDown, 0);
                 seen->shot = true;
                 seen->aimFrom = run.frame;
             }
         },
         [](RouteRun&) {
             return InState(ById("enemy_patroler", 31), "Dying") ||
                    InState(ById("enemy_patroler", 31), "Dead");
         }},
        {"the door's switch and through the door", 900,
         [](RouteRun& run) {
             if (run.inStep > 10)
                 run.Hold(kKeyD);
         },
         [](RouteRun& run) { return run.HeroAt().x > kGrid.ColumnLeft(52); }},
        {"the trapdoor's switch and down its pit", 900, [](RouteRun& run) { run.Hold(kKeyD); },
         [](RouteRun& run) { return run.Grounded() && run.HeroAt().y < kGrid.RowTop(50); }},
        // The switches lie at columns 70 (blue), 74 (orange), 80 (red) and 86 (green).
        {"over the blue switch onto the orange one", 600,
         [](RouteRun& run) {
             if (run.HeroAt().x < kGrid.ColumnLeft(70)) {
                 run.Hold(kKeyD);
                 JumpBefore(run, kGrid, {70});
             } else if (run.Grounded()) {
                 WalkTo(run, Middle(74));
             }
         },
         [](RouteRun&) { return Pressed(41); }},
        {"on to the red one", 300, [](RouteRun& run) { WalkTo(run, Middle(80)); },
         [](RouteRun&) { return Pressed(42); }},
        {"back to the blue one", 300, [](RouteRun& run) { WalkTo(run, Middle(70)); },
         [](RouteRun&) { return Pressed(43); }},
        {"the green one opens the door", 600, [](RouteRun& run) { WalkTo(run, Middle(88)); },
         [](RouteRun&) { return Pressed(44) && DoorOpen("door", 49); }},
        {"over the hole to the second checkpoint", 600,
         [](RouteRun& run) {
             run.Let(kKeyA);
             run.Hold(kKeyD);
             JumpBefore(run, kGrid, {91});
         },
         [](RouteRun&) { return Taken("checkpoint_2"); }},
        {"onto the rock, the prison's scene if the level has it", 2400,
         [seen](RouteRun& run) {
             const auto scene = PrisonScene();
             if (scene && seen->sceneFrom < 0 && !scene->IsCurrentState("Waiting") &&
                 !scene->IsCurrentState("Finished"))
                 seen->sceneFrom = run.frame;
             if (seen->sceneFrom >= 0)
                 run.Let(kKeyD);
             else
                 run.Hold(kKeyD);
         },
         [seen](RouteRun& run) {
             if (const auto scene = PrisonScene())
                 return seen->sceneFrom >= 0 && scene->IsCurrentState("Finished");
             return run.HeroAt().x > kGrid.ColumnLeft(109);
         }},
        // Off the walkway's end, then steered in the air to land left of the steps.
        {"down the shaft", 600,
         [](RouteRun& run) {
             if (run.HeroAt().x < kGrid.ColumnLeft(112))
                 run.Hold(kKeyD);
             else
                 WalkTo(run, Middle(116));
         },
         [](RouteRun& run) { return run.Grounded() && run.HeroAt().y < kGrid.RowTop(5); }},
        {"up the steps past the dash arrow into the corridor", 600,
         [](RouteRun& run) {
             run.Let(kKeyA);
             run.Hold(kKeyD);
             JumpBefore(run, kGrid, {125, 127, 129});
         },
         [](RouteRun& run) {
             return run.Grounded() && run.HeroAt().x > kGrid.ColumnLeft(131) &&
                    run.HeroAt().y > kGrid.RowTop(8);
         }},
        {"under the barriers and the roof to the third checkpoint", 900,
         [](RouteRun& run) { run.Hold(kKeyD); }, [](RouteRun&) { return Taken("checkpoint_3"); }},
        {"out at the right edge", 900,
         [](RouteRun& run) {
             if (run.gameState == "Level3")
                 run.Hold(kKeyD);
         },
         [](RouteRun& run) { return run.gameState == "Level4"; }},
    };
}

namespace {

LevelRun Level3Run() {
    return LevelRun("Level3", Level3Steps(), {"Level3", false, {kLevel3Seed}, true});
}

// The one ERROR line a fresh save folder gives at a level's start, when the loader reads the
// progress file that no level has written yet.
const std::vector<std::string> kNoProgressYet{"game_data.json"};

TEST(Level3RouteTest, FromTheStartToTheFirstCheckpoint) {
    LevelRun run = Level3Run();
    ASSERT_TRUE(run.Run("through the upper hall to the first checkpoint"));
    EXPECT_EQ(run.driver.restarts, 0) << "no death on the way";
    EXPECT_EQ(run.Errors(kNoProgressYet), "");
}

TEST(FullRoute, Level3) {
    LevelRun run = Level3Run();
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(run.driver.restarts, 1) << "one restart: the next level's start";
    EXPECT_EQ(run.Errors(kNoProgressYet), "");
}

} // namespace

// Level2 played on the bundled game with keys and the mouse: in through the gate, the first
// patroler shot down from afar, the first checkpoint; the thorn river on its two platforms by way
// of the island; the ledge patroler shot down by a lob from the far bank, the murder in the
// valley; the valley's shield-bearer shot in the back from the ledge, the explosive arrow from
// the tree, the glass barrier broken; the tunnel's shield-bearer shot in the back from the upper
// floor, and out at the right edge into "Level3". Under the sanitizers it runs to the first
// checkpoint; the Release build of scripts/test-routes runs it whole.
#include "app/Input.h"
#include "foundation/Utils.h"
#include "game/cinematics/Level2Cinematic.h"
#include "game/enemies/PatrolerBehaviorComponent.h"
#include "game/enemies/ShieldBehaviorComponent.h"
#include "game/level/CheckpointComponent.h"
#include "game/level/ExplosionDestructibleComponent.h"
#include "game/level/MovingPlatformComponent.h"
#include "game/level/PathComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "platform/WindowMessage.h"

#include "../player/PlayerDriver.h"
#include "LevelRoutes.h"
#include "RouteBow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr std::uint64_t kKeyA = 'A';
constexpr std::uint64_t kKeyD = 'D';
constexpr std::uint64_t kSpace = 32;

constexpr LevelGrid kGrid{220, 34};

bool Taken(std::int32_t id) {
    const auto checkpoint = ComponentById<CheckpointComponent>(id);
    return checkpoint && checkpoint->taken;
}

bool PatrolerDead(std::int32_t id) {
    const auto patroler = ComponentById<PatrolerBehaviorComponent>(id);
    return !patroler || patroler->IsCurrentState("Dead") || patroler->IsCurrentState("Dying");
}

bool ShieldDead(std::int32_t id) {
    const auto shield = ComponentById<ShieldBehaviorComponent>(id);
    return !shield || shield->IsCurrentState("Dead") || shield->IsCurrentState("Dying");
}

bool SceneIn(const char* state) {
    const auto object = Factory::FindObject("Level2Cinematic");
    const auto scene = object ? object->GetComponent<Level2Cinematic>() : nullptr;
    return scene && scene->IsCurrentState(state);
}

// Scene ids of the level's objects the route waits on.
constexpr std::int32_t kFirstPatroler = 18;
constexpr std::int32_t kFirstPlatform = 32;
constexpr std::int32_t kSecondPlatform = 34;
constexpr std::int32_t kLedgePatroler = 20;
constexpr std::int32_t kValleyShield = 4602;
constexpr std::int32_t kGlassBarrier = 43;
constexpr std::int32_t kTunnelRock = 44;
constexpr std::int32_t kCheckpoint1 = 16;
constexpr std::int32_t kCheckpoint2 = 21;
constexpr std::int32_t kTunnelShield = 46;

// Lets go of the walk key once the hero is past `x`.
bool StopAt(RouteRun& run, float x) {
    if (run.HeroAt().x < x)
        return false;
    run.Let(kKeyD);
    return true;
}

// The platform within `reach` of its path's node.
bool NearNode(std::int32_t platform, unsigned node, float reach) {
    const auto moving = ComponentById<MovingPlatformComponent>(platform);
    const auto object = moving ? moving->pathObject.get().getEntity() : nullptr;
    const auto path = object ? object->GetComponent<PathComponent>() : nullptr;
    return path && (PlaceOf(platform) - path->GetNodePosition(node)).Length() < reach;
}

bool Riding(std::int32_t platform) {
    const auto moving = ComponentById<MovingPlatformComponent>(platform);
    if (!moving)
        return false;
    for (const auto& rider : moving->getRiders())
        if (rider == PlayerDriver::Player())
            return true;
    return false;
}

// Walks right, from the platform (`off`) or onto it, from a place near the edge it docks at once it
// is within reach of that node, so that the hero crosses while it is there: a jump would carry him
// too far.
void WalkWhenDocked(RouteRun& run, std::int32_t platform, unsigned node, bool off) {
    if (run.Grounded() && Riding(platform) == off && NearNode(platform, node, 40.0f))
        run.Hold(kKeyD);
}

// Where a walking shield-bearer will be when an arrow from the hero gets there: it walks about
// 130 units/s, the arrow covers some 1500 units/s across.
Vector2 AheadOfShield(RouteRun& run, std::int32_t id) {
    const auto shield = ComponentById<ShieldBehaviorComponent>(id);
    const Vector2 at = PlaceOf(id);
    if (!shield || !shield->IsCurrentState("Patrol"))
        return at;
    const float flight = std::fabs(at.x - run.HeroAt().x) / 1500.0f;
    return at + Vector2((shield->isFacingRight() ? 130.0f : -130.0f) * flight, 0.0f);
}

bool ExplosiveUnlocked() {
    const auto& locked = PlayerDriver::Control()->lockedItems;
    const auto entry = locked.find("explosive_arrow");
    return entry != locked.end() && !entry->second;
}

// What the run saw, checked at its end.
struct Seen {
    Bow bow;
};

// A shield-bearer blocks arrows from the front: it is shot while it walks away, from where its
// charge cannot reach.
RouteStep ShotInTheBack(const char* name, const std::shared_ptr<Seen>& seen, std::int32_t id) {
    return {name, 3600,
            [seen, id](RouteRun& run) {
                const auto shield = ComponentById<ShieldBehaviorComponent>(id);
                if (seen->bow.Aiming() || (shield && shield->isFacingRight()))
                    seen->bow.ShootAt(run, AheadOfShield(run, id), 40.0f);
            },
            [seen, id](RouteRun& run) { return seen->bow.Over(ShieldDead(id) && run.HeroIn("Idle")); }};
}

} // namespace

std::vector<RouteStep> Level2Steps() {
    const auto seen = std::make_shared<Seen>();
    return {
        {"walk in", 300, nullptr, [](RouteRun& run) { return run.Grounded() && run.HeroIn("Idle"); }},
        // Far enough that the patroler, alerted by a hit, does not come within sight.
        {"within bowshot of the first patroler", 300, [](RouteRun& run) { run.Hold(kKeyD); },
         [](RouteRun& run) {
             if (run.HeroAt().x < kGrid.ColumnLeft(9))
                 return false;
             run.Let(kKeyD);
             return true;
         }},
        {"the first patroler shot down", 1500,
         [seen](RouteRun& run) { seen->bow.ShootAt(run, PlaceOf(kFirstPatroler), 40.0f); },
         [seen](RouteRun& run) {
             return seen->bow.Over(PatrolerDead(kFirstPatroler) && run.HeroIn("Idle") && !BulletFlying());
         }},
        {"on to the first checkpoint", 900, [](RouteRun& run) { run.Hold(kKeyD); },
         [](RouteRun& run) {
             return Taken(kCheckpoint1) && CheckpointWritten() && run.HeroAt().x > kGrid.ColumnLeft(54);
         }},
        {"at the river's bank", 300, [](RouteRun& run) { run.Hold(kKeyD); },
         [](RouteRun& run) { return StopAt(run, kGrid.ColumnLeft(58) - 24.0f); }},
        {"onto the first platform", 900,
         [](RouteRun& run) {
             if (run.Grounded() && NearNode(kFirstPlatform, 0, 30.0f))
                 run.Hold(kKeyD);
         },
         [](RouteRun& run) {
             return Riding(kFirstPlatform) && StopAt(run, PlaceOf(kFirstPlatform).x + 60.0f);
         }},
        {"onto the island", 600, [](RouteRun& run) { WalkWhenDocked(run, kFirstPlatform, 1, true); },
         [](RouteRun& run) { return run.Grounded() && StopAt(run, kGrid.ColumnLeft(75) + 40.0f); }},
        {"onto the second platform", 600,
         [](RouteRun& run) { WalkWhenDocked(run, kSecondPlatform, 1, false); },
         [](RouteRun& run) {
             return Riding(kSecondPlatform) && run.Grounded() &&
                    StopAt(run, PlaceOf(kSecondPlatform).x + 40.0f);
         }},
        {"onto the far bank", 600, [](RouteRun& run) { WalkWhenDocked(run, kSecondPlatform, 0, true); },
         [](RouteRun& run) { return run.Grounded() && StopAt(run, kGrid.ColumnLeft(92)); }},
        {"the ledge patroler shot down", 1500,
         // A lob at 1200 from the bank clears the step's and the ledge's edges and comes down
         // on the patroler from out of its sight.
         [seen](RouteRun& run) { seen->bow.ShootAt(run, PlaceOf(kLedgePatroler), 40.0f, "arrow", 5); },
         [seen](RouteRun& run) {
             return seen->bow.Over(PatrolerDead(kLedgePatroler) && run.HeroIn("Idle"));
         }},
        {"the murder in the valley", 1200, nullptr, [](RouteRun&) { return SceneIn("Finished"); }},
        {"up onto the ledge", 600,
         [](RouteRun& run) {
             run.Hold(kKeyD);
             JumpBefore(run, kGrid, {96, 100});
         },
         [](RouteRun& run) { return run.Grounded() && StopAt(run, kGrid.ColumnLeft(111)); }},
        ShotInTheBack("the valley's shield-bearer shot in the back", seen, kValleyShield),
        {"down the valley to the tree's gift", 900,
         [](RouteRun& run) {
             run.Hold(kKeyD);
             JumpBefore(run, kGrid, {143});
         },
         [](RouteRun& run) { return ExplosiveUnlocked() && StopAt(run, kGrid.ColumnLeft(154)); }},
        {"the glass barrier broken", 900,
         [seen](RouteRun& run) { seen->bow.ShootAt(run, PlaceOf(kGlassBarrier), 60.0f, "explosive_arrow"); },
         [seen](RouteRun&) {
             const auto glass = ComponentById<ExplosionDestructibleComponent>(kGlassBarrier);
             return seen->bow.Over(glass && glass->destroyed && !ById(kTunnelRock));
         }},
        {"into the tunnel to the second checkpoint", 600, [](RouteRun& run) { run.Hold(kKeyD); },
         [](RouteRun& run) { return Taken(kCheckpoint2) && StopAt(run, kGrid.ColumnLeft(166)); }},
        {"to the sunken half's edge", 300, [](RouteRun& run) { run.Hold(kKeyD); },
         [](RouteRun& run) { return run.Grounded() && StopAt(run, kGrid.ColumnLeft(172)); }},
        ShotInTheBack("the tunnel's shield-bearer shot in the back", seen, kTunnelShield),
        {"past the third checkpoint to the exit", 1500,
         [](RouteRun& run) {
             if (run.gameState != "Level2")
                 return;
             run.Hold(kKeyD);
             // Up out of the sunken half at column 197.
             JumpBefore(run, kGrid, {197});
         },
         [](RouteRun& run) { return run.gameState == "Level3"; }},
    };
}

namespace {

LevelRun Level2Run() {
    return LevelRun("Level2", Level2Steps(), {"Level2", false, {kLevel2Seed}});
}

// The ERROR lines but those of save files a fresh save folder lacks (the music of "Level2" asks
// the checkpoint file, the loader the progress file).
std::string UnexpectedErrors(const LevelRun& run) {
    return run.Errors({"Unable to open the file \"" + Utils::GetSaveFolder()});
}

TEST(FullRoute, Level2FromTheEntranceToLevel3) {
    LevelRun run = Level2Run();
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(run.driver.restarts, 1) << "only the change into Level3";
    EXPECT_EQ(UnexpectedErrors(run), "");
}

TEST(Level2RouteTest, FromTheEntranceToTheFirstCheckpoint) {
    LevelRun run = Level2Run();
    ASSERT_TRUE(run.Run("on to the first checkpoint"));
    EXPECT_EQ(run.driver.restarts, 0) << "no death on the way";
    EXPECT_EQ(UnexpectedErrors(run), "");
}

} // namespace

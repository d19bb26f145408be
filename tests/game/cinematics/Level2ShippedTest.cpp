// The shipped Level2: from its first checkpoint the hero goes up to the ledge, the ledge patroler
// dies and the murder plays out in the valley with the level's numbers; each stop's view is read
// back: the flight ends over the valley's middle with the archer and the shield-bearer in view,
// and the return ends on the hero.
#include "foundation/Utils.h"
#include "game/enemies/PatrolerBehaviorComponent.h"
#include "game/level/CheckpointComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"

#include "MurderRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

// Level2's map is 220 x 34 cells of 64: the centre of column c is at x = 64 c + 32 - 7040 and the
// top of row r's floor (rows from the bottom) at y = 64 r - 1088; the hero stands 57.6 above it.
float ColumnCentre(int column) {
    return 64.0f * static_cast<float>(column) + 32.0f - 7040.0f;
}
float FloorTop(int row) {
    return 64.0f * static_cast<float>(row) - 1088.0f;
}
constexpr float kStand = 57.6f;
// Half the view at zoom 1: 1280 x 720.
constexpr float kHalfWidth = 640.0f;
constexpr float kHalfHeight = 360.0f;

std::shared_ptr<Entity> ById(std::int32_t id) {
    for (const auto& [key, entity] : Factory::getObjects())
        if (entity && entity->isAlive() && Factory::GetSceneId(entity) == id)
            return entity;
    return nullptr;
}

bool InView(const Vector2& point, const Vector2& centre) {
    return std::fabs(point.x - centre.x) < kHalfWidth && std::fabs(point.y - centre.y) < kHalfHeight;
}

TEST(ShippedLevelsTest, Level2CinematicPlaysOutFromTheFirstCheckpoint) {
    const std::string file = Utils::GetSaveFolder() + CheckpointComponent::kFileName;
    Utils::RemoveFile(file);
    MurderDriver driver(2400);
    driver.settings = "tests\\game\\routes\\levels.json";
    driver.window = PlayerDriver::kSmallWindow;
    int written = -1;
    int killed = -1;
    int finished = -1;
    Vector2 heroAtEnd;
    driver.script = [&](int frame) {
        const auto scene = MurderDriver::Scene();
        // A checkpoint taken in a level's first second is the one the hero came back to: not stored.
        if (frame == 70)
            PlayerDriver::Place({ColumnCentre(52), FloorTop(8) + kStand});
        if (written < 0 && frame > 70 && std::filesystem::exists(file)) {
            // Checkpoint 1 is kept: up on the step below the ledge, out of the patroler's sight.
            written = frame;
            PlayerDriver::Place({ColumnCentre(97), FloorTop(10) + kStand});
        }
        if (written > 0 && killed < 0 && frame == written + 30) {
            killed = frame;
            if (const auto ledge = ById(20))
                ledge->GetComponent<PatrolerBehaviorComponent>()->ChangeState("Dead");
        }
        if (finished < 0 && scene && scene->IsCurrentState("Finished") && killed > 0) {
            finished = frame;
            heroAtEnd =
                PlayerDriver::Player()->GetComponent<TransformComponent>()->transform.value.translation;
        }
        if (finished > 0 && frame == finished + 10)
            PlayerDriver::Quit();
    };
    driver.Run("Level2");

    ASSERT_GT(written, 70) << "checkpoint 1 written";
    ASSERT_GT(killed, written);
    const int start = driver.FirstIn("Boundings in");
    ASSERT_GT(start, killed);
    EXPECT_LE(start, killed + 3);
    // The archer appears at its node (column 128); it is running by the time the camera arrives.
    ASSERT_TRUE(driver.Rec(start).archer);
    EXPECT_NEAR(driver.Rec(start).archerPosition.x, ColumnCentre(128), 2.0f);
    const int murder = driver.FirstIn("Murder!", start);
    ASSERT_GT(murder, start);
    // The flight's stop: the valley's middle (column 132), with the archer and the right end of
    // the shield-bearer's path (column 140) in view.
    const MurderFrame& stop = driver.Rec(murder);
    EXPECT_NEAR(stop.camera.x, ColumnCentre(132), 2.0f);
    ASSERT_TRUE(stop.archer);
    EXPECT_TRUE(InView(stop.archerPosition, stop.camera));
    EXPECT_TRUE(InView({ColumnCentre(140), FloorTop(6) + 64.0f}, stop.camera));
    // The view's bottom stays inside the map (its bottom edge at y -1088).
    EXPECT_GE(stop.camera.y - kHalfHeight, -1088.0f);

    // The archer is caught before the bars go; the return ends on the hero, the music on "BG2".
    const int out = driver.FirstIn("Boundings out", murder);
    ASSERT_GT(out, murder);
    EXPECT_FALSE(driver.Rec(out).archer);
    ASSERT_GT(finished, out);
    const MurderFrame& back = driver.Rec(finished);
    EXPECT_NEAR(back.camera.x, heroAtEnd.x, 64.0f);
    EXPECT_TRUE(InView(heroAtEnd, back.camera));
    EXPECT_EQ(back.track, "BG2");
    EXPECT_TRUE(back.ringActive);
    EXPECT_EQ(back.player, "Idle");
    EXPECT_EQ(driver.log.find("ERROR Level2Cinematic"), std::string::npos);
    EXPECT_EQ(driver.log.find("WARNING Level2Cinematic"), std::string::npos);
}

} // namespace

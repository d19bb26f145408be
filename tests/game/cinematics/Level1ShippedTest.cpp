// The shipped Level1: from the second checkpoint the hero walks to the rock at the end of the
// canopy, the quake plays out with the level's numbers, and he walks on down the slope.
#include "foundation/Utils.h"
#include "game/level/CheckpointComponent.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"

#include "CinematicRecord.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kKeyD = 'D';
// Where the second checkpoint stands, on top of the cliff, and the hero's height over a floor.
const Vector2 kCheckpoint2(-288.0f, -64.0f + 57.6f);

TEST(Level1ShippedTest, TheHeroWalksIntoTheQuakeAndOnAfterIt) {
    Utils::RemoveFile(Utils::GetSaveFolder() + CheckpointComponent::kFileName);
    CinematicDriver driver;
    // The shipped data's Level1 state, in a window without the frame limiter.
    driver.settings = "tests\\game\\fixtures\\cinematic\\shipped.json";
    driver.mostFrames = 1900;
    int finished = -1;
    float walkedOnTo = 0.0f;
    driver.script = [&](int frame) {
        const auto scene = CinematicDriver::Scene();
        if (frame == 2)
            PlayerDriver::Place(kCheckpoint2);
        if (frame == 10)
            PlayerDriver::Press(kKeyD);
        if (scene && scene->IsCurrentState("Boundings in"))
            PlayerDriver::Release(kKeyD);
        if (scene && scene->IsCurrentState("Finished") && finished < 0) {
            finished = frame;
            PlayerDriver::Press(kKeyD);
        }
        if (finished > 0 && frame == finished + 120) {
            walkedOnTo =
                PlayerDriver::Player()->GetComponent<TransformComponent>()->transform.value.translation.x;
            PlayerDriver::Release(kKeyD);
            PlayerDriver::Quit();
        }
    };
    driver.Run("Level1");

    const int start = driver.FirstIn("Boundings in");
    ASSERT_GT(start, 10) << driver.log.substr(0, 4000);
    // The rock stands at columns 138-142: the hero meets it at its left edge.
    EXPECT_NEAR(driver.Rec(start).playerPosition.x, 138 * 64.0f - 6400.0f, 64.0f);
    for (const char* state : {"Camera move 1", "Shaking", "Spawn ships", "Camera move 2", "Boundings out"})
        EXPECT_GT(driver.FirstIn(state, start), start) << state;
    ASSERT_GT(finished, start);
    // With the level's numbers: 0.6 + 2 + 3 + 5 + 2 + 0.6 seconds.
    EXPECT_NEAR(finished - start, 13.2f * 60.0f, 12.0f);
    // Handed back at rest when the scene ends; then the key walks him on.
    EXPECT_EQ(driver.Rec(finished).player, "Idle");
    EXPECT_GT(walkedOnTo, 143 * 64.0f - 6400.0f + 64.0f);
    EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log.substr(0, 4000);
}

} // namespace

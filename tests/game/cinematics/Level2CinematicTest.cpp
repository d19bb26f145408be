// The second level's murder in the real game: the ledge patroler dies, a second archer appears in
// the valley, the camera flies there while "BG1" fades, the archer shoots at the shield-bearer and
// flees, the shield charges it down at a raised speed, and the camera flies back as "BG2" comes in.
#include "foundation/Utils.h"
#include "game/level/CheckpointComponent.h"

#include "MurderRecord.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kFramesPerSecond = 60;
// A step comes in the frame after its condition; float time adds up to a frame late.
constexpr int kSlack = 2;
// The fixture's flight and the base volumes of the level's tracks.
constexpr float kFlight = 1.0f;
constexpr float kFirstBase = 0.6f;

int Frames(float seconds) {
    return static_cast<int>(std::lround(seconds * kFramesPerSecond));
}

void ExpectFrameNear(int actual, int expected, const std::string& what) {
    EXPECT_GE(actual, expected - kSlack) << what;
    EXPECT_LE(actual, expected + kSlack) << what;
}

TEST(Level2CinematicTest, TheArcherShootsFleesAndIsChargedDownWhileTheMusicTurns) {
    Utils::RemoveFile(Utils::GetSaveFolder() + CheckpointComponent::kFileName);
    MurderDriver driver(510);
    driver.Run("Level2");

    // The takeover, the frame after the patroler's death.
    const int start = driver.FirstIn("Boundings in");
    ASSERT_GT(start, MurderDriver::kKillFrame);
    EXPECT_LE(start, MurderDriver::kKillFrame + kSlack);
    const MurderFrame& taken = driver.Rec(start);
    EXPECT_TRUE(taken.archer);
    EXPECT_FLOAT_EQ(taken.archerPosition.x, 400.0f);
    EXPECT_FALSE(taken.ringActive);
    EXPECT_FALSE(taken.seedsActive);
    EXPECT_FALSE(taken.insectsSpawning);
    EXPECT_TRUE(taken.cursorLocked);
    EXPECT_TRUE(driver.Rec(MurderDriver::kKillFrame - 1).ringActive);

    const int flight = driver.FirstIn("Camera move 1");
    ASSERT_GT(flight, start);
    EXPECT_NEAR(driver.Rec(flight).music, kFirstBase, 0.02f);
    ExpectFrameNear(driver.FirstArcher("ScapeRight", flight), flight + Frames(0.5f), "runs right");
    ExpectFrameNear(driver.FirstShield("Patrol", flight), flight + Frames(0.5f), "shield walks");

    const int murder = driver.FirstIn("Murder!");
    ExpectFrameNear(murder, flight + Frames(kFlight), "arrived");
    EXPECT_EQ(driver.Rec(murder - 2).track, "BG1");
    EXPECT_NEAR(driver.Rec(murder - 2).music, 0.0f, 0.01f);
    EXPECT_FALSE(driver.Rec(murder + 1).firstPlaying) << "BG1 paused at the end of its fade";
    EXPECT_NEAR(driver.Rec(murder).camera.x, 800.0f, 1.0f);

    ExpectFrameNear(driver.FirstArcher("Aim", murder), murder + Frames(0.2f), "aims");
    int shot = -1;
    for (const MurderFrame& record : driver.records)
        if (shot < 0 && record.frame >= murder && record.arrows > 0)
            shot = record.frame;
    ExpectFrameNear(shot, murder + Frames(1.0f), "shoots");
    const int escape = driver.FirstArcher("ScapeLeft", murder);
    ExpectFrameNear(escape, murder + Frames(1.0f), "flees");
    // The escape's "Attack" supersedes the detection's "Patrol" of the same frame.
    ExpectFrameNear(driver.FirstShield("Attack", murder), escape, "charges");
    EXPECT_FLOAT_EQ(driver.Rec(escape + 1).chargeSpeed, 1000.0f);

    const int back = driver.FirstIn("Camera move 2");
    ExpectFrameNear(back, murder + Frames(3.0f), "flies back");
    const int out = driver.FirstIn("Boundings out");
    ASSERT_GT(out, back);
    EXPECT_FALSE(driver.Rec(out - 1).archer) << "the charge caught the archer before the bars went out";
    EXPECT_GE(driver.FirstArcher("Die", murder), escape);

    // "BG2" is the track from the flight back on and comes in from 0.05 over 2.5 flights.
    EXPECT_EQ(driver.Rec(back).track, "BG2");
    EXPECT_NEAR(driver.Rec(back).music, 0.05f, 0.01f);
    EXPECT_LT(driver.Rec(out).music, 0.6f);
    const MurderFrame& end = driver.Rec(back + Frames(2.5f * kFlight) + kSlack);
    EXPECT_NEAR(end.music, kFirstBase, 0.02f);
    EXPECT_EQ(end.track, "BG2");

    const int finished = driver.FirstIn("Finished");
    ASSERT_GT(finished, out);
    const MurderFrame& after = driver.Rec(finished);
    EXPECT_FLOAT_EQ(after.chargeSpeed, 800.0f);
    EXPECT_TRUE(after.ringActive);
    EXPECT_TRUE(after.seedsActive);
    EXPECT_TRUE(after.insectsSpawning);
    EXPECT_FALSE(after.cursorLocked);
    EXPECT_EQ(after.player, "Idle");
    EXPECT_NE(driver.Rec(out - 1).player, "Idle");
    EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
}

} // namespace

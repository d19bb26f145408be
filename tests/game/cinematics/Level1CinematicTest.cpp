// The first level's quake in the real game, with the level's own numbers: the hero walks into
// the rock, loses control under the bars, the camera flies out, shakes, watches three ships
// leave, flies back, and the hero gets control again.
#include "foundation/Parser.h"
#include "foundation/Utils.h"
#include "game/level/CheckpointComponent.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"

#include "CinematicRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace {

constexpr int kFramesPerSecond = 60;
// A step comes in the frame after its condition; float time adds up to a frame late.
constexpr int kSlack = 2;
const Vector2 kFlightTarget(800.0f, 0.0f);

int Frames(float seconds) {
    return static_cast<int>(std::lround(seconds * kFramesPerSecond));
}

void ExpectNear(const Vector2& actual, const Vector2& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

void ExpectFrameNear(int actual, int expected, const std::string& what) {
    EXPECT_GE(actual, expected - kSlack) << what;
    EXPECT_LE(actual, expected + kSlack) << what;
}

// The first frame at or after `from` in which a ship of that name flies.
int FirstShip(const CinematicDriver& driver, const std::string& name, int from, ShipRecord& ship) {
    for (const CinematicFrameRecord& record : driver.records)
        if (record.frame >= from)
            for (const ShipRecord& flying : record.ships)
                if (flying.name == name) {
                    ship = flying;
                    return record.frame;
                }
    return -1;
}

float ArchetypeNumber(const std::string& archetype, const char* key) {
    const Json::Value file =
        Parser::ParseFile(std::string(QUELLON_SOURCE_DIR) + "/data/archetypes/" + archetype + ".json");
    return file["components"]["TransporterComponent"][key].asFloat();
}

TEST(Level1CinematicTest, TakesTheGameOverQuakesLaunchesThreeShipsAndGivesItBack) {
    Utils::RemoveFile(Utils::GetSaveFolder() + CheckpointComponent::kFileName);
    CinematicDriver driver;
    WalkIntoTheRock(driver, 1100);
    // The top and bottom tenth of the view, read back before the scene and with the bars in.
    const std::vector<Vector2> edges = {
        {-200.0f, 345.0f}, {0.0f, 350.0f}, {300.0f, -345.0f}, {0.0f, -350.0f}};
    std::vector<std::array<unsigned char, 4>> open;
    std::vector<std::array<unsigned char, 4>> closed;
    driver.afterRecord = [&](int frame) {
        const std::string& scene = driver.records.back().scene;
        std::vector<std::array<unsigned char, 4>>& into = scene == "Waiting" ? open : closed;
        if ((frame == 60 || scene == "Shaking") && into.empty())
            for (const Vector2& point : edges)
                into.push_back(PlayerDriver::PixelAt(point));
    };
    driver.Run();
    ASSERT_EQ(closed.size(), edges.size());
    ASSERT_EQ(open.size(), edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        EXPECT_EQ(closed[i], (std::array<unsigned char, 4>{0, 0, 0, 255})) << i;
        EXPECT_NE(open[i], (std::array<unsigned char, 4>{0, 0, 0, 255})) << i;
    }

    // The takeover, in the frame the rock is gone.
    const int start = driver.FirstIn("Boundings in");
    ASSERT_GT(start, 62);
    const CinematicFrameRecord& taken = driver.Rec(start);
    const CinematicFrameRecord& before = driver.Rec(start - 1);
    EXPECT_EQ(before.scene, "Waiting");
    EXPECT_TRUE(before.following && before.manaShown && before.seedsActive && before.insectsSpawning);
    EXPECT_EQ(taken.player, "Inactive");
    EXPECT_TRUE(taken.facingRight);
    EXPECT_TRUE(taken.cursorLocked);
    EXPECT_FALSE(taken.seedsActive);
    EXPECT_FALSE(taken.insectsSpawning);
    EXPECT_FALSE(taken.following);
    EXPECT_FALSE(taken.manaShown);
    const float musicBefore = before.music;
    EXPECT_GT(musicBefore, 0.1f);

    // Bars in over 0.6 s, then the flight out.
    const int flight = driver.FirstIn("Camera move 1");
    ExpectFrameNear(flight, start + Frames(0.6f), "the bars take 0.6 s");
    EXPECT_NEAR(driver.Rec(start + Frames(0.3f)).bars, 0.9f, 0.03f);
    EXPECT_FLOAT_EQ(driver.Rec(flight).bars, 0.8f);
    const Vector2 home = driver.Rec(flight).playerPosition;

    // A 2 s flight; the music fades from where it was to nothing and pauses.
    const int shaking = driver.FirstIn("Shaking");
    ExpectFrameNear(shaking, flight + Frames(2.0f), "the flight takes 2 s");
    EXPECT_NEAR(driver.Rec(flight).music, musicBefore, 0.01f);
    EXPECT_NEAR(driver.Rec(flight + Frames(1.0f)).music, 0.5f * musicBefore, 0.02f);
    // The flight's first step is in the frame it starts.
    ExpectNear(driver.Rec(flight + Frames(1.0f) - 1).camera,
               (driver.Rec(flight - 1).camera + kFlightTarget) * 0.5f, 10.0f, "half way out at 1 s");
    EXPECT_FALSE(driver.Rec(shaking).musicPlaying);
    EXPECT_LT(driver.Rec(shaking - 1).music, 0.01f);

    // 3 s of shaking: a jolt of +12 in x, then new offsets within 12 of the target every 0.05 s,
    // dust at the five nodes, the rumble at 0.6 fading to 0.3 over the last second.
    const int ships = driver.FirstIn("Spawn ships");
    ExpectFrameNear(ships, shaking + Frames(3.0f), "the shaking lasts 3 s");
    ExpectNear(driver.Rec(shaking).camera, kFlightTarget + Vector2(12.0f, 0.0f), 0.01f, "the jolt");
    std::set<std::pair<float, float>> offsets;
    for (int frame = shaking + 1; frame < ships; ++frame) {
        const Vector2 camera = driver.Rec(frame).camera;
        EXPECT_LE(std::fabs(camera.x - kFlightTarget.x), 12.01f) << frame;
        EXPECT_LE(std::fabs(camera.y - kFlightTarget.y), 12.01f) << frame;
        offsets.insert({camera.x, camera.y});
    }
    EXPECT_GE(offsets.size(), 45u);
    EXPECT_LE(offsets.size(), 63u);
    EXPECT_EQ(driver.Rec(shaking).dust, 5);
    EXPECT_NEAR(driver.Rec(shaking).earthquake, 0.6f, 0.001f);
    EXPECT_NEAR(driver.Rec(ships - Frames(1.1f)).earthquake, 0.6f, 0.001f);
    EXPECT_NEAR(driver.Rec(ships - Frames(0.5f)).earthquake, 0.45f, 0.04f);
    EXPECT_NEAR(driver.Rec(ships).earthquake, 0.3f, 0.001f);

    // Three ships at 0.5, 1.5 and 2.5 s, the view trembling within 3 units, the tower gone at 5 s.
    struct Launch {
        const char* name;
        float at;
        float speed;
    };
    for (const Launch& launch : {Launch{"Transport", 0.5f, 250.0f}, Launch{"Transport3", 1.5f, 150.0f},
                                 Launch{"Transport2", 2.5f, 100.0f}}) {
        ShipRecord ship;
        const int frame = FirstShip(driver, launch.name, ships, ship);
        ExpectFrameNear(frame, ships + Frames(launch.at), launch.name);
        EXPECT_FLOAT_EQ(ship.speed, launch.speed) << launch.name;
        const float ratio = launch.speed / ArchetypeNumber(launch.name, "speed");
        EXPECT_NEAR(ship.waveSize, ArchetypeNumber(launch.name, "wave_size") * ratio, 0.001f) << launch.name;
        EXPECT_FLOAT_EQ(ship.engineVolume, 0.3f) << launch.name;
        EXPECT_FALSE(ship.tankVisible) << launch.name;
        // The tower starts a ship up to 200 below the top of the middle layer's view: 200 more here.
        const float top = driver.Rec(frame).middleTopLeft.y;
        EXPECT_LE(ship.position.y, top - 200.0f + 5.0f) << launch.name;
        EXPECT_GE(ship.position.y, top - 400.0f - 5.0f) << launch.name;
    }
    const int back = driver.FirstIn("Camera move 2");
    ExpectFrameNear(back, ships + Frames(5.0f), "the launch phase lasts 5 s");
    for (int frame = ships; frame < back; ++frame) {
        ExpectNear(driver.Rec(frame).camera, kFlightTarget, 3.01f, "trembling");
        EXPECT_TRUE(driver.Rec(frame).towerAlive) << frame;
    }
    EXPECT_FALSE(driver.Rec(back).towerAlive);

    // The flight back: a new looped track from 0.01 up to its old volume over 5 s, on past the
    // bars; the rumble to nothing in 1 s.
    const int out = driver.FirstIn("Boundings out");
    ExpectFrameNear(out, back + Frames(2.0f), "the flight back takes 2 s");
    ExpectNear(driver.Rec(out).camera, home, 0.01f, "back where the hero stands");
    EXPECT_TRUE(driver.Rec(back).musicPlaying);
    EXPECT_NEAR(driver.Rec(back).music, 0.01f, 0.005f);
    EXPECT_NEAR(driver.Rec(back + Frames(2.5f)).music, 0.5f * (0.01f + musicBefore), 0.02f);
    EXPECT_NEAR(driver.Rec(back + Frames(5.0f) + kSlack).music, musicBefore, 0.001f);
    EXPECT_NEAR(driver.Rec(back + Frames(1.0f) + kSlack).earthquake, 0.0f, 0.001f);

    // Bars out, then everything as it was.
    const int finished = driver.FirstIn("Finished");
    ExpectFrameNear(finished, out + Frames(0.6f), "the bars leave in 0.6 s");
    EXPECT_TRUE(driver.Rec(out).manaShown);
    EXPECT_FALSE(driver.Rec(out).cursorLocked);
    EXPECT_TRUE(driver.Rec(out).seedsActive);
    EXPECT_TRUE(driver.Rec(out).insectsSpawning);
    EXPECT_EQ(driver.Rec(out).player, "Inactive");
    const CinematicFrameRecord& after = driver.Rec(finished + 1);
    EXPECT_FLOAT_EQ(after.bars, 1.0f);
    EXPECT_EQ(after.player, "Idle");
    EXPECT_TRUE(after.following);
    EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
}

} // namespace

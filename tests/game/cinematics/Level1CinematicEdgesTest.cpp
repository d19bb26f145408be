// The quake's edges in the real game, on quick numbers: a trigger that never resolves, a hero in
// the air, zero times and intensity, a phase too short for a ship, ships of speed 0, and each
// object the scene looks for missing.
#include "foundation/Utils.h"
#include "game/level/CheckpointComponent.h"
#include "objects/CogPath.h"
#include "objects/Entity.h"
#include "objects/Factory.h"

#include "CinematicRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// Each row of a table pairs a change made to the scene or its world with checks on what was
// recorded, and one parameterised test runs them all. The test shortens the scene's times first
// and applies the row's change after that, so a row's own numbers win over the quick ones. The
// driver then plays the level frame by frame and keeps a record of each, and only when the run is
// over does the row's check read those records and the log. The rows share helpers for removing an
// object by name and for checking that the hero is free again at the end.
struct Edge {
    const char* name;
    std::function<void(Level1Cinematic&)> prepare;
    std::function<void(const CinematicDriver&)> check;
};

// GoogleTest prints a parameter through this operator, so a failure shows the row's name instead
// of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Edge& edge) {
    return out << edge.name;
}

// The whole scene in about two seconds.
void Quick(Level1Cinematic& scene) {
    // The three ship times must stay below phaseTime, or a ship would miss its launch: here the
    // last leaves at 0.3 s of 0.6 s.
    scene.cameraMoveTime.value = 0.2f;
    scene.shakingTime.value = 0.3f;
    scene.phaseTime.value = 0.6f;
    scene.ship1Time.value = 0.1f;
    scene.ship2Time.value = 0.2f;
    scene.ship3Time.value = 0.3f;
}

void Unresolved(Level1Cinematic& scene) {
    // An empty path finds no trigger object, and the scene then starts by itself instead of
    // waiting for the hero to reach the rock.
    scene.triggerer.value = Factory::CogPath();
}

void Remove(const char* name) {
    // A name that is not found is passed over silently, so a row does not fail here when the
    // object is absent.
    if (const auto object = Factory::FindObject(name))
        object->Destroy();
}

bool SawShip(const CinematicDriver& driver, const std::string& name) {
    for (const CinematicFrameRecord& record : driver.records)
        for (const ShipRecord& ship : record.ships)
            if (ship.name == name)
                return true;
    return false;
}

int Count(const std::string& text, const std::string& word) {
    int count = 0;
    // The search resumes one character after the last hit, so it always advances and ends;
    // overlapping hits count too, as "aa" is found twice in "aaa".
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

// The scene ran to its end and handed the hero back.
void ExpectHandedBack(const CinematicDriver& driver) {
    // The state is read one frame after "Finished" is first seen, because the hero is idle and
    // followed again only by then. The ASSERT leaves this helper alone; the calling check goes on
    // with its own expectations.
    const int finished = driver.FirstIn("Finished");
    ASSERT_GT(finished, 0);
    EXPECT_EQ(driver.Rec(finished + 1).player, "Idle");
    EXPECT_TRUE(driver.Rec(finished + 1).following);
}

// Gone before the scene starts: the scene still plays, with one warning naming what it missed.
Edge Missing(const char* name, const char* object, const char* warned) {
    // The lambdas copy the bare pointers, not the text, so the arguments must outlive the table.
    // String literals do.
    return {name, [object](Level1Cinematic&) { Remove(object); },
            [warned](const CinematicDriver& driver) {
                ExpectHandedBack(driver);
                EXPECT_EQ(Count(driver.log, "WARNING Level1Cinematic"), 1) << driver.log;
                EXPECT_NE(driver.log.find(warned), std::string::npos) << driver.log;
                EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
            }};
}

const Edge kEdges[] = {
    {"TriggerNeverResolves", Unresolved,
     [](const CinematicDriver& driver) {
         // The hero cannot have walked to the rock in four frames, so this shows that the start
         // did not depend on it.
         EXPECT_LE(driver.FirstIn("Boundings in"), 4);
         ExpectHandedBack(driver);
     }},
    {"HeroInTheAir",
     [](Level1Cinematic& scene) {
         // The start must not wait for the walk here, or the hero would have landed long before
         // the scene began.
         Unresolved(scene);
         PlayerDriver::Place({-1200.0f, CinematicDriver::kStandY + 300.0f}, "Fall");
     },
     [](const CinematicDriver& driver) {
         // `held` becomes the first frame in which the hero is inactive, that is, when control is
         // really taken, which may be well after the state began.
         const int start = driver.FirstIn("Boundings in");
         int held = -1;
         for (const CinematicFrameRecord& record : driver.records)
             if (held < 0 && record.player == "Inactive")
                 held = record.frame;
         // The bars wait for the landing.
         EXPECT_GT(held, start + 10);
         EXPECT_NEAR(driver.Rec(held).playerPosition.y, CinematicDriver::kStandY, 1.0f);
         // Bars of 1.0 are fully open and 0.8 fully closed, so they have not moved at all before
         // the landing.
         EXPECT_FLOAT_EQ(driver.Rec(held - 1).bars, 1.0f);
         ExpectHandedBack(driver);
     }},
    {"NoCameraMovementTime", [](Level1Cinematic& scene) { scene.cameraMoveTime.value = 0.0f; },
     [](const CinematicDriver& driver) {
         // A flight of no length still takes one frame: entered at frame n, it gives way to the
         // next state at n + 1. The music fade shares that time, so the track is already paused in
         // the flight's own frame.
         const int flight = driver.FirstIn("Camera move 1");
         EXPECT_EQ(driver.FirstIn("Shaking"), flight + 1);
         EXPECT_FALSE(driver.Rec(flight).musicPlaying);
         EXPECT_EQ(driver.FirstIn("Boundings out"), driver.FirstIn("Camera move 2") + 1);
         ExpectHandedBack(driver);
     }},
    {"NoIntensity", [](Level1Cinematic& scene) { scene.shakingIntensity.value = 0.0f; },
     [](const CinematicDriver& driver) {
         // The range covers both the shaking and the ship launches, since the view trembles in
         // both; without intensity it must rest exactly on the flight's target.
         for (int frame = driver.FirstIn("Shaking"); frame < driver.FirstIn("Camera move 2"); ++frame) {
             EXPECT_FLOAT_EQ(driver.Rec(frame).camera.x, 800.0f) << frame;
             EXPECT_FLOAT_EQ(driver.Rec(frame).camera.y, 0.0f) << frame;
         }
         ExpectHandedBack(driver);
     }},
    {"NoMoveTime", [](Level1Cinematic& scene) { scene.moveTime.value = 0.0f; },
     [](const CinematicDriver& driver) {
         const int ships = driver.FirstIn("Spawn ships");
         // With no time between jolts each frame gets a new offset. The bound `frame + 1 < ships`
         // keeps both compared frames inside the shaking, as the next phase moves the camera
         // differently.
         for (int frame = driver.FirstIn("Shaking") + 1; frame + 1 < ships; ++frame)
             EXPECT_NE(driver.Rec(frame).camera.x, driver.Rec(frame + 1).camera.x) << frame;
         ExpectHandedBack(driver);
     }},
    {"PhaseShorterThanTheLastShip", [](Level1Cinematic& scene) { scene.phaseTime.value = 0.25f; },
     [](const CinematicDriver& driver) {
         // The ships leave at 0.1, 0.2 and 0.3 s in the order Transport, Transport3, Transport2,
         // so a phase of 0.25 s ends before the third.
         EXPECT_TRUE(SawShip(driver, "Transport"));
         EXPECT_TRUE(SawShip(driver, "Transport3"));
         EXPECT_FALSE(SawShip(driver, "Transport2"));
         ExpectHandedBack(driver);
     }},
    {"ShipsOfSpeedZero", [](Level1Cinematic& scene) { scene.shipsVelocity.value = 0.0f; },
     [](const CinematicDriver& driver) {
         // Without this flag the checks in the loop would pass even if no ship ever flew.
         bool seen = false;
         for (const CinematicFrameRecord& record : driver.records)
             for (const ShipRecord& ship : record.ships) {
                 seen = true;
                 EXPECT_EQ(ship.speed, 0.0f);
                 // A ship's wave is scaled by its speed, so speed 0 must give a flat wave and not
                 // a position that is no number.
                 EXPECT_EQ(ship.waveSize, 0.0f);
                 EXPECT_FALSE(std::isnan(ship.position.x) || std::isnan(ship.position.y));
             }
         EXPECT_TRUE(seen);
         ExpectHandedBack(driver);
     }},
    Missing("NoMusic", "Editor_BGSound", "\"Editor_BGSound\""),
    Missing("NoCursor", "Mouse", "\"Mouse\""),
    Missing("NoCameraPath", "quake_camera_path", "\"Path object camera\""),
    Missing("NoDustPath", "quake_dust_path", "\"Particle nodes\""),
    {"NoSeedsNorInsects",
     [](Level1Cinematic&) {
         Remove("DandelionSystem");
         Remove("ScreenInsectSystem");
     },
     [](const CinematicDriver& driver) {
         ExpectHandedBack(driver);
         // Unlike the objects in the rows above, these two are optional, so their absence goes
         // unreported.
         EXPECT_EQ(Count(driver.log, "WARNING Level1Cinematic"), 0) << driver.log;
     }},
    {"NoHero",
     [](Level1Cinematic& scene) {
         // With nobody to walk into the rock, only an unresolved trigger lets the scene start.
         Unresolved(scene);
         Remove("red_davide");
     },
     [](const CinematicDriver& driver) {
         // Nothing is taken over: the scene ends where it starts.
         const int start = driver.FirstIn("Boundings in");
         EXPECT_EQ(driver.FirstIn("Finished"), start + 1);
         EXPECT_TRUE(driver.Rec(start).following);
         EXPECT_FALSE(driver.Rec(start).cursorLocked);
         EXPECT_EQ(Count(driver.log, "WARNING Level1Cinematic"), 1) << driver.log;
         EXPECT_NE(driver.log.find("\"red_davide\""), std::string::npos) << driver.log;
     }},
};

class Level1CinematicEdgeTest : public testing::TestWithParam<Edge> {};

TEST_P(Level1CinematicEdgeTest, PlaysThroughOrStopsCleanly) {
    // A checkpoint saved by an earlier test would otherwise carry over into this one.
    Utils::RemoveFile(Utils::GetSaveFolder() + CheckpointComponent::kFileName);
    CinematicDriver driver;
    WalkIntoTheRock(driver, 400, [] {
        const auto scene = CinematicDriver::Scene();
        Quick(*scene);
        GetParam().prepare(*scene);
    });
    // Every check reads the scene up to a few frames after its end: half a second past it is
    // enough, the rest of the 400 frames only cost time.
    const auto walk = driver.script;
    int finished = -1;
    driver.script = [&](int frame) {
        walk(frame);
        const auto scene = CinematicDriver::Scene();
        if (finished < 0 && scene && scene->IsCurrentState("Finished"))
            finished = frame;
        if (finished > 0 && frame >= finished + 30)
            PlayerDriver::Quit();
    };
    driver.Run();
    GetParam().check(driver);
}

INSTANTIATE_TEST_SUITE_P(Edges, Level1CinematicEdgeTest, testing::ValuesIn(kEdges),
                         [](const testing::TestParamInfo<Edge>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs each name to be unique, so the rows' names must keep to that.
                             return std::string(info.param.name);
                         });

} // namespace

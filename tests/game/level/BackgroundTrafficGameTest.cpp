// The background traffic inside the running game on the player fixture: the tower's pace taken
// from the level being played, a train that runs on while the game is paused.
#include "game/InGameSupport.h"
#include "game/level/ControlTowerComponent.h"
#include "game/level/TrainComponent.h"
#include "game/player/PlayerDriver.h"

#include "PathFixture.h"

namespace {

using namespace ingame;

// The fixture's own helpers, reached from the running game's frames.
struct Live : GameTest {
    using GameTest::AddArchetype;
    using GameTest::MakeCamera;
    using GameTest::MakeEntity;
};

// The tower's "transporter_archetypes" in the test below spells this name out as a literal, so the
// two must change together: the test finds the ships by this name.
const char* const kShip = "traffic_probe_ship";

// A flat magenta quad, plain to tell from the level's dark backdrop.
std::string QuadText(const std::string& layer) {
    // Gives a bare key with its object and no outer braces, so a caller can append it after other
    // components and must close the entity's brace itself.
    return "\"RenderableComponent\": {\"mesh\": \"Quad\", \"program\": \"Simple\", \"sprite_layer\": \"" +
           layer +
           "\", \"texture\": \"\", \"z_order\": 50, \"color\": {\"r\": 255, \"g\": 0, \"b\": 255, "
           "\"a\": 255}}";
}

void AddShipArchetype() {
    // The layer here is the one the tower lists in "layer_data", and the archetype is registered
    // before the tower that names it is made.
    Live::AddArchetype(kShip, "{\"TransformComponent\": " + TransformText({}, {160, 80}) +
                                  ", \"TransporterComponent\": {\"speed\": 0, \"wave_size\": 0, "
                                  "\"wave_num\": 1, \"arrived_distance\": 20}, " +
                                  QuadText("MidBGLayer") + "}");
}

Vector2 Translation(const std::shared_ptr<Entity>& entity) {
    return entity->GetComponent<TransformComponent>()->transform.value.translation;
}

// The tower's own "spawn_time" of 3600 s applies unless "level_data" has an entry for the running
// level. Equal bounds such as [0.5, 0.5] leave no room for chance, so the first ship can be timed
// to the frame.
TEST(BackgroundTrafficGameTest, TheTowerTakesThePaceOfTheLevelBeingPlayed) {
    struct Case {
        const char* level;
        int firstShipAfter; // frames after the tower is made; 0 for none in the run
    };
    // At 60 frames a second, Level5's 0.5 s is 30 frames and Level4's 2 s is 120. Level6 has no
    // entry and keeps the hour, far beyond the run.
    for (const Case& c : {Case{"Level5", 30}, Case{"Level4", 120}, Case{"Level6", 0}}) {
        PlayerDriver driver;
        constexpr int kMade = 2;
        int firstShip = 0;
        driver.script = [&](int frame) {
            if (frame == kMade) {
                AddShipArchetype();
                Live::MakeCamera("MidBGCamera", {});
                Live::MakeEntity("traffic_probe_tower",
                                 "{\"TransformComponent\": " + TransformText({}) +
                                     ", \"ControlTowerComponent\": {\"spawn_time\": 3600, \"level_data\": ["
                                     "{\"level\": \"Level5\", \"spawn_time\": [0.5, 0.5]}, "
                                     "{\"level\": \"Level4\", \"spawn_time\": [2, 2]}], "
                                     "\"transporter_archetypes\": [\"traffic_probe_ship\"], \"layer_data\": "
                                     "[{\"name\": \"MidBGLayer\", \"dron_size_factor\": 1, "
                                     "\"max_y_offset\": 50}]}}");
            }
            // Keeps the first sighting only. As the frame must be past kMade, the difference is at
            // least 1, which leaves 0 free to mean that no ship came.
            if (frame > kMade && firstShip == 0 && !Factory::FindObjects(kShip).empty())
                firstShip = frame - kMade;
            // Late enough for the slowest case: a ship made 122 frames after frame 2 is seen at
            // frame 124.
            if (frame == 200)
                PlayerDriver::Quit();
        };
        driver.Run(c.level);
        if (c.firstShipAfter == 0) {
            EXPECT_EQ(firstShip, 0) << c.level << ": no entry, an hour's wait";
        } else {
            // Two frames of slack, upwards only: Level5 passes with 30 to 32, and a ship that
            // comes early fails.
            EXPECT_GE(firstShip, c.firstShipAfter) << c.level;
            EXPECT_LE(firstShip, c.firstShipAfter + 2) << c.level;
        }
    }
}

TEST(BackgroundTrafficGameTest, APausedTrainMovesBetweenTwoReadBacks) {
    PlayerDriver driver;
    std::shared_ptr<Entity> train;
    Vector2 firstView;
    Vector2 firstWorld;
    Vector2 secondWorld;
    std::array<unsigned char, 4> aheadFirst{};
    std::array<unsigned char, 4> aheadSecond{};
    // 5 units a frame, from the reading at frame 30 to the one at frame 50.
    const Vector2 ahead{100, 0}; // 300 units/s over 20 frames
    driver.script = [&](int frame) {
        if (frame == 1) {
            Live::MakeCamera("NearBGCamera", {-200, 60});
            Live::AddArchetype("path_node",
                               "{\"TransformComponent\": " + TransformText({}) +
                                   ", \"PathNodeComponent\": {}, \"ObjectHierarchyComponent\": {}}");
            // The path is level and 1200 units long, 240 frames at this speed, so the train is
            // still under way on it when the run ends at frame 57.
            const auto path =
                MakePathEntity("[" + PathNodeText({-500, 120}) + ", " + PathNodeText({700, 120}) + "]");
            train =
                Live::MakeEntity("Train", "{\"TransformComponent\": " + TransformText({-500, 120}, {80, 60}) +
                                              ", \"TrainComponent\": {\"speed\": 300, "
                                              "\"time_to_spawn_min\": 0, \"time_to_spawn_max\": 0}, " +
                                              QuadText("BackgroundNearLayer") + "}");
            train->GetComponent<TrainComponent>()->pathObject.value.setEntity(path);
        }
        // The pause spans frames 20 to 55, so that both readings fall well inside it.
        if (frame == 20)
            SetPaused(true);
        if (frame == 55)
            SetPaused(false);
        if (frame == 57)
            PlayerDriver::Quit();
    };
    driver.drawn = [&](int frame) {
        const auto camera = LayerCamera("BackgroundNearLayer");
        if (frame == 30) {
            // The quad is 80 wide, so its front edge is still 60 units short of the probed point,
            // which must not be magenta yet.
            firstWorld = Translation(train);
            firstView = camera->WorldToView(firstWorld);
            aheadFirst = PlayerDriver::PixelAt(firstView + ahead);
        }
        if (frame == 50) {
            secondWorld = Translation(train);
            // Probes the same screen point as before, not one worked out from the new place: the
            // train's centre should have come to it. Adding a world distance to a view point holds
            // only while one world unit is one view unit.
            aheadSecond = PlayerDriver::PixelAt(firstView + ahead);
        }
    };
    driver.Run("Level1");
    ASSERT_TRUE(train);
    EXPECT_NEAR(secondWorld.x - firstWorld.x, ahead.x, 0.5f) << "one step a frame while paused";
    EXPECT_FLOAT_EQ(secondWorld.y, firstWorld.y);
    // The first colour has to differ, or the magenta of the second would say nothing about the
    // train having moved.
    EXPECT_FALSE(IsMagenta(aheadFirst)) << Rgb(aheadFirst);
    EXPECT_TRUE(IsMagenta(aheadSecond)) << Rgb(aheadSecond);
}

} // namespace

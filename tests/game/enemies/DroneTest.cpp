// The drone's gun and its search in the real game, on the player fixture's drone level: the
// drone starts at (-100, -100) flying right along five nodes at x -200 ... 200, y -100.
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/ListenerHandler.h"
#include "game/enemies/AlarmEvent.h"
#include "game/enemies/EnemyViewRenderableComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "physics/PhysicsComponent.h"

#include "../InGameSupport.h"
#include "../player/PlayerDriver.h"
#include "DroneLevel.h"
#include "InLevel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <set>

namespace {

// The drone is watched as it sights, shoots at, loses and searches for the hero, who is moved
// about to provoke each step. Most tests give PlayerDriver a script that notes states and
// positions once a frame, then check these lists after Run; durations are frame counts at 60 a
// second. One test runs inside InLevel instead and calls the drone's methods directly, and another
// reads pixels from the drawn picture. Shots listens for alarms alongside a script and checks each
// bullet at the moment it leaves.
constexpr float kDegrees = 180.0f / 3.1415927f;

// Degrees from -180 to 180, measured from the positive x axis: straight down, (0, -1), is -90.
float AngleOf(const Vector2& v) {
    return std::atan2(v.y, v.x) * kDegrees;
}

// The barrel is a child of the drone, so its own translation is only an offset; aims and shots are
// compared in world units.
Vector2 BarrelWorld() {
    return DronePartComponent<TransformComponent>("barrel")->getWorldTransform().translation;
}

// Each alarm with the bullet it went with, checked as the shot leaves.
struct Shots : kesh::ListenerHandler {
    // Keeps a reference to the test's frame counter, so each alarm is stamped with the frame
    // current at that time. The counter has to be declared before this object and outlive it.
    explicit Shots(const int& frame) : frame(frame) {
        Subscribe<Shots, const AlarmEvent>(this, &Shots::OnAlarm);
    }
    // Runs while the alarm is being sent, so the bullet must already be in the level with its
    // place, angle and velocity set.
    void OnAlarm(const AlarmEvent& event) {
        frames.push_back(frame);
        const auto drone = Drone();
        EXPECT_EQ(event.origin, BarrelWorld());
        EXPECT_EQ(event.target, drone->getAimPoint());
        // insert() reports true only for a pointer not yet in the set, which separates this shot's
        // bullet from those still flying.
        std::vector<std::shared_ptr<Entity>> fresh;
        for (const auto& bullet : Factory::FindObjects("bullet"))
            if (seen.insert(bullet.get()).second)
                fresh.push_back(bullet);
        // Leaves the handler on failure, because back() on an empty list is not allowed.
        ASSERT_EQ(fresh.size(), 1u) << "one bullet a shot";
        const auto bullet = fresh.back();
        const auto body = bullet->GetComponent<PhysicsComponent>();
        const Transform& placed = bullet->GetComponent<TransformComponent>()->transform.get();
        EXPECT_EQ(placed.translation, event.origin);
        EXPECT_NEAR(body->velocity.Length(), 800.0f, 0.05f);
        EXPECT_FALSE(body->gravity);
        EXPECT_NEAR(placed.orientation, AngleOf(body->velocity), 1e-3f);
        // The spread is at most 6 degrees to either side of the line to the target: aimed at -60,
        // a bullet may leave between -66 and -54. The extra 1e-3 allows for rounding.
        const float off = AngleOf(body->velocity) - AngleOf(event.target - event.origin);
        EXPECT_LE(std::fabs(off), 6.0f + 1e-3f);
        EXPECT_TRUE(Factory::FindObject("shoot_particles"));
    }
    const int& frame;
    std::vector<int> frames;
    std::set<Entity*> seen;
};

} // namespace

// The hero stands close until frame 150 and farther off until 190, and the drone must stay in
// "Shoot" through both; only its flight may change.
TEST(DroneTest, SeesTheHeroShootsEachCooldownHoldsNearAndFliesOnBeyondHalfItsView) {
    PlayerDriver driver;
    int frame = 0;
    Shots shots(frame);
    DroneVoices voices;
    int shootFrom = -1;
    std::vector<int> shotSounds;
    std::vector<float> xNear;
    std::vector<float> xFar;
    std::vector<std::string> states;
    driver.script = [&](int now) {
        // Set before anything else, so that an alarm raised later in this frame carries the right
        // number.
        frame = now;
        if (now == 2) {
            PlayerDriver::Place(Vector2(60.0f, PlayerDriver::kFloorY));
            // The hero is under fire for the whole test and must not be wounded.
            PlayerDriver::Control()->invulnerable = true;
        }
        const std::string state = DroneState();
        states.push_back(state);
        if (state == "Shoot" && shootFrom < 0)
            shootFrom = now;
        // Needs asking on each frame, since Started() reports a sound only on the first look at
        // its new channel.
        if (Has(voices.Started(), "Shoot"))
            shotSounds.push_back(now);
        if (shootFrom >= 0 && now > shootFrom && now < 150)
            xNear.push_back(DronePosition().x);
        if (now == 150)
            PlayerDriver::Place(Vector2(280.0f, PlayerDriver::kFloorY));
        if (now > 150)
            xFar.push_back(DronePosition().x);
        if (now == 190)
            PlayerDriver::Quit();
    };
    driver.Run(kDroneLevel);

    ASSERT_GE(shootFrom, 0);
    EXPECT_LT(shootFrom, 10);
    for (size_t i = static_cast<size_t>(shootFrom) + 1; i < states.size(); ++i)
        EXPECT_EQ(states[i], "Shoot") << i;
    EXPECT_NE(driver.log.find("Im shooting"), std::string::npos);
    // The first and the last match lie at the same place, so the line was logged a single time.
    EXPECT_EQ(driver.log.find("Im shooting"), driver.log.rfind("Im shooting")) << "entered once";
    // Half a cool-down (1.5 s) to the first shot, then one a cool-down.
    ASSERT_EQ(shots.frames.size(), 2u);
    // 1.5 seconds are 90 frames, and half of that is 45. Shooting from frame 9 at the latest gives
    // shots at about 54 and 144; a third would come at 234, after the run has ended, hence exactly
    // two.
    EXPECT_NEAR(shots.frames[0] - shootFrom, 45, 1);
    EXPECT_NEAR(shots.frames[1] - shots.frames[0], 90, 1);
    ASSERT_EQ(shotSounds.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_NEAR(shotSounds[i], shots.frames[i], 1);
    // Within half its view length it holds; beyond, it flies on (the leg to node 2, then the one
    // to the end of its path on the hero's side).
    ASSERT_FALSE(xNear.empty());
    // Compared exactly: the drone has to stand still, not just slow down.
    for (float x : xNear)
        EXPECT_FLOAT_EQ(x, xNear.front());
    ASSERT_FALSE(xFar.empty());
    EXPECT_GT(xFar.back(), xNear.front() + 20.0f);
}

TEST(DroneTest, TheGunKeepsOutOfTheSteepDownBandWhileShotsAndSearchLegsAimTrue) {
    InLevel(kDroneLevel, [] {
        const auto drone = Drone();
        struct Case {
            Vector2 direction;
            float drawn;
        };
        // Dividing by kDegrees turns degrees into radians; the result is a vector 100 units long.
        const auto at = [](float degrees) {
            return Vector2(std::cos(degrees / kDegrees), std::sin(degrees / kDegrees)) * 100.0f;
        };
        // The band runs from -115 to -65. -89 is pushed to -65 and -91 to -115, each to its nearer
        // edge, while -64 is left alone. Exactly straight down stays at -90; it is written as a
        // plain vector because the cosine of a rounded angle would not give an x of exactly 0.
        const Case cases[] = {{at(-89.0f), -65.0f}, {at(-91.0f), -115.0f}, {Vector2(0.0f, -100.0f), -90.0f},
                              {at(-64.0f), -64.0f}, {at(30.0f), 30.0f},    {at(150.0f), 150.0f}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.drawn);
            // The barrel's place is read afresh for each case, as turning the drone moves the
            // barrel to its other side.
            drone->AimBarrelAt(BarrelWorld() + c.direction);
            EXPECT_NEAR(DronePartComponent<TransformComponent>("barrel")->transform.get().orientation,
                        c.drawn, 1e-3f);
            EXPECT_NEAR(drone->getViewDirection(), c.drawn, 1e-3f);
            // An x of exactly 0 counts as right.
            EXPECT_EQ(drone->goingRight.value, c.direction.x >= 0.0f);
        }
        // Without spread the bullet flies exactly along the direction given, steep or not.
        drone->shoot_precision = 0.0f;
        // This points at about -87 degrees, inside the band where a drawn gun would be held at
        // -65, so the check shows that the bullet doesn't take the drawn angle.
        const Vector2 steep(0.05f, -1.0f);
        drone->ShootBullet(BarrelWorld(), steep);
        const auto body = Factory::FindObjects("bullet").back()->GetComponent<PhysicsComponent>();
        EXPECT_NEAR(AngleOf(body->velocity), AngleOf(steep), 1e-3f);

        // The search leg goes to the end of the path on the hero's side; node 0 level with the
        // drone wins either way.
        struct Leg {
            float droneX;
            float heroX;
            float goalX;
        };
        for (const Leg& leg : {Leg{0.0f, 500.0f, 200.0f}, Leg{0.0f, -500.0f, -200.0f},
                               Leg{-200.0f, 500.0f, -200.0f}, Leg{-200.0f, -500.0f, -200.0f}}) {
            SCOPED_TRACE(leg.droneX + leg.heroX);
            // Both are moved by writing their transforms, so each leg is planned from exactly
            // these places.
            Factory::FindObject("enemy_drone")
                ->GetComponent<TransformComponent>()
                ->transform.get()
                .translation = Vector2(leg.droneX, -100.0f);
            PlayerDriver::Player()->GetComponent<TransformComponent>()->transform.get().translation.x =
                leg.heroX;
            // Copied before the call, because StartAwareLeg writes the new leg into the same key
            // frame.
            const float before = drone->getFlight().frames.at(0).time;
            drone->StartAwareLeg();
            const auto& planned = drone->getFlight().frames.at(0);
            EXPECT_EQ(planned.end, Vector2(leg.goalX, -100.0f));
            EXPECT_EQ(drone->getFlight().getInterpFunction(), 0) << "linear";
            // A leg of no length keeps the time the last one had.
            const float distance = std::fabs(leg.goalX - leg.droneX);
            // Legs run at 200 units a second, so 0 to 200 takes 1 second. In the third case the
            // drone is already at its goal, and the time of 1 second from the second case must
            // remain.
            EXPECT_NEAR(planned.time, distance > 0.0f ? distance / 200.0f : before, 1e-5f);
            // Facing follows the hero and not the leg: in the third case the drone turns right
            // although it has nowhere to fly.
            EXPECT_EQ(drone->goingRight.value, leg.heroX > leg.droneX);
        }
    });
}

TEST(DroneTest, LosingTheHeroItSearchesHisSideWaitsAndReturnsToItsPatrol) {
    PlayerDriver driver;
    std::vector<std::string> states;
    std::vector<Vector2> positions;
    int hidden = -1;
    driver.script = [&](int frame) {
        if (frame == 2)
            PlayerDriver::Place(Vector2(60.0f, PlayerDriver::kFloorY));
        states.push_back(DroneState());
        positions.push_back(DronePosition());
        // Only the first "Shoot" counts. The hero is taken away in that same frame, and everything
        // below is measured from there.
        if (hidden < 0 && states.back() == "Shoot") {
            hidden = frame;
            PlayerDriver::Place(Vector2(-1100.0f, PlayerDriver::kFloorY));
        }
        if (hidden >= 0 && states.back() == "Patrol")
            PlayerDriver::Quit();
        // Limits the run if the drone never gets back to its patrol; the list of runs then comes
        // out too short.
        if (frame == 330)
            PlayerDriver::Quit();
    };
    driver.Run(kDroneLevel);
    ASSERT_GE(hidden, 0);
    EXPECT_NE(driver.log.find("Im aware"), std::string::npos);
    // The runs of states after the hero hid, with their lengths and where they ended.
    struct Run {
        std::string state;
        int frames;
        Vector2 end;
    };
    std::vector<Run> runs;
    // Equal neighbouring states are folded into one run. A new run starts at 0 frames and is
    // counted up at once, and its end is overwritten each frame, so it keeps the last position.
    for (size_t i = static_cast<size_t>(hidden) + 1; i < states.size(); ++i) {
        if (runs.empty() || runs.back().state != states[i])
            runs.push_back({states[i], 0, {}});
        ++runs.back().frames;
        runs.back().end = positions[i];
    }
    const std::vector<std::string> expected = {"Shoot",         "Aware", "Aware_Idle",
                                               "Return_Patrol", "Idle",  "Patrol"};
    ASSERT_EQ(runs.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(runs[i].state, expected[i]);
    // A straight flight at 200 units a second to node 0 (the hero went left), a wait of
    // "time_idle" (1.5 s) there, back to node 2 (its leg's end), and a wait there.
    EXPECT_EQ(runs[1].end, Vector2(-200.0f, -100.0f));
    // Index of the first "Aware" frame: with hidden at 5 and one more frame of "Shoot", it is 5 +
    // 1 + 1 = 7.
    const size_t awareStart = static_cast<size_t>(hidden) + 1 + static_cast<size_t>(runs[0].frames);
    // Two frames are left out at either end, where a step may be cut short by the start of the leg
    // or by reaching the node. In between each step is 200 / 60, or 3.33 units, to the left.
    for (size_t i = awareStart + 2; i + 2 < awareStart + static_cast<size_t>(runs[1].frames); ++i)
        EXPECT_NEAR(positions[i].x - positions[i - 1].x, -200.0f / 60.0f, 0.01f) << i;
    EXPECT_NEAR(runs[2].frames, 90, 2);
    EXPECT_EQ(runs[3].end, Vector2(0.0f, -100.0f));
    // From -200 back to 0 is 200 units, which at 200 a second takes 60 frames.
    EXPECT_NEAR(runs[3].frames, 60, 2);
    EXPECT_NEAR(runs[4].frames, 90, 2);
}

TEST(DroneTest, WithoutAwareNodesALossLooksAroundForTheAwareTimeAndASecondEndsAtOnce) {
    PlayerDriver driver;
    std::vector<std::string> states;
    std::vector<bool> facingRight;
    int losses = 0;
    bool wasShooting = false;
    driver.script = [&](int frame) {
        // Switched off before the hero comes near at frame 2, so the first loss already goes
        // without the search flight.
        if (frame == 1)
            Drone()->useAwareNodes.value = false;
        if (frame == 2)
            PlayerDriver::Place(Vector2(60.0f, PlayerDriver::kFloorY));
        const std::string state = DroneState();
        states.push_back(state);
        facingRight.push_back(Drone()->goingRight.value);
        // Counts entries into "Shoot", not frames spent in it. The hero is moved away at once, so
        // each sighting turns into a loss.
        if (state == "Shoot" && !wasShooting) {
            ++losses;
            PlayerDriver::Place(Vector2(-1100.0f, PlayerDriver::kFloorY));
        }
        wasShooting = state == "Shoot";
        // Back in view once it patrols again; out of view for good after the second loss.
        if (losses == 1 && state == "Patrol" && frame > 10)
            PlayerDriver::Place(Vector2(DronePosition().x + 80.0f, PlayerDriver::kFloorY));
        if (losses == 2 && state == "Patrol")
            PlayerDriver::Quit();
        if (frame == 300)
            PlayerDriver::Quit();
    };
    driver.Run(kDroneLevel);
    ASSERT_EQ(losses, 2);
    std::vector<std::pair<std::string, int>> runs;
    for (const std::string& state : states) {
        if (runs.empty() || runs.back().first != state)
            runs.emplace_back(state, 0);
        ++runs.back().second;
    }
    std::vector<std::pair<std::string, int>> looks;
    for (size_t i = 1; i < runs.size(); ++i)
        if (runs[i].first == "Damaged")
            looks.push_back(runs[i]);
    ASSERT_EQ(looks.size(), 2u);
    // 3 seconds are 180 frames. Only the first look-around gets them; the second finds the time
    // already used up.
    EXPECT_NEAR(looks[0].second, 180, 2) << "aware_time 3 s";
    EXPECT_LE(looks[1].second, 2) << "the look-around time was not restarted";
    for (size_t i = 1; i < states.size(); ++i) {
        // The first frame of each look-around is skipped, since the drone may not have turned yet.
        if (states[i] == "Damaged" && states[i - 1] == "Damaged") {
            EXPECT_FALSE(facingRight[i]) << "turned to the hero, on its left";
        }
    }
}

TEST(DroneTest, DrawnFacingRightTheBodyIsMirroredAndTheGunStandsOutOnThatSide) {
    PlayerDriver driver;
    using Pixel = std::array<unsigned char, 4>;
    Pixel eye{};
    Pixel eyeMirror{};
    Pixel muzzle{};
    Pixel muzzleMirror{};
    Pixel farRight{};
    Pixel farLeft{};
    bool right = false;
    driver.script = [&](int frame) {
        // The view is hidden so that it can't colour the pixels read below.
        if (frame == 1)
            Factory::FindObject("enemy_drone")
                ->GetComponent<EnemyViewRenderableComponent>()
                ->setVisible(false);
        // Puts the hero to the left, behind a drone that flies right.
        if (frame == 2)
            PlayerDriver::Place(Vector2(-400.0f, PlayerDriver::kFloorY));
        if (frame == 22)
            PlayerDriver::Quit();
    };
    // Pixels are read here, once frame 20 has been drawn; the script ends the run two frames
    // later.
    driver.drawn = [&](int frame) {
        if (frame != 20)
            return;
        right = Drone()->goingRight.value;
        const auto camera = ingame::LayerCamera("ObjectsLayer");
        const Vector2 body = DronePartComponent<TransformComponent>("image")->getWorldTransform().translation;
        const Vector2 gun = DronePartComponent<TransformComponent>("barrel")->getWorldTransform().translation;
        const Vector2 centre = DronePosition();
        // The eye is drawn 20 units ahead of the body's centre, 4 below; the gun's muzzle 16
        // units ahead of the gun's centre, past the body's edge.
        const auto at = [&camera](const Vector2& world) {
            return PlayerDriver::PixelAt(camera->WorldToView(world));
        };
        eye = at(body + Vector2(20.0f, -4.0f));
        eyeMirror = at(body + Vector2(-20.0f, -4.0f));
        const Vector2 tip = gun + Vector2(16.0f, 2.0f);
        muzzle = at(tip);
        // Mirrors the muzzle about the drone's centre: with the centre at 10 and the tip at 60,
        // the mirror point is 2 * 10 - 60 = -40.
        muzzleMirror = at(Vector2(2.0f * centre.x - tip.x, tip.y));
        // Two points 70 units out at the same height serve as background, one for each side.
        farRight = at(Vector2(centre.x + 70.0f, tip.y));
        farLeft = at(Vector2(centre.x - 70.0f, tip.y));
    };
    driver.Run(kDroneLevel);
    ASSERT_TRUE(right) << "its first leg flies right";
    // The level is dim: red by its share, not by its strength.
    const auto red = [](const Pixel& p) { return p[0] > 24 && p[0] > 2 * p[1] && p[0] > 2 * p[2]; };
    // Sums the differences of the three colour channels and leaves alpha out.
    const auto apart = [](const Pixel& a, const Pixel& b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    };
    EXPECT_TRUE(red(eye)) << int(eye[0]) << " " << int(eye[1]) << " " << int(eye[2]);
    EXPECT_FALSE(red(eyeMirror)) << int(eyeMirror[0]) << " " << int(eyeMirror[1]) << " " << int(eyeMirror[2]);
    // The muzzle must stand out from the background on its own side, while the mirrored point must
    // look almost like the background on the other.
    EXPECT_GT(apart(muzzle, farRight), 30);
    EXPECT_LT(apart(muzzleMirror, farLeft), 12);
}

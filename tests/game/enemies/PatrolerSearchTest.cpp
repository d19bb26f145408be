// What the patroler does about arrows it sees and what a checkpoint keeps of it, in the real game
// on the player fixture's patrol level (the patroler at x 300 facing left, its eye at about
// (286, -126); the checkpoint at x -900).
#include "foundation/Utils.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/ListenerHandler.h"
#include "game/enemies/AlarmEvent.h"
#include "game/enemies/EnemyViewRenderableComponent.h"
#include "game/level/CheckpointComponent.h"
#include "game/player/ExplosionEvents.h"
#include "game/player/PlayerControlComponent.h"
#include "game/player/StickyArrowComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"

#include "PatrolerLevel.h"

#include <gtest/gtest.h>

namespace {

// Turns frame counts into seconds at 60 frames a second; tolerances are given as a few of these.
constexpr float kFrame = 1.0f / 60.0f;

// An arrow of the hero's held still in the cone.
std::shared_ptr<Entity> ArrowInCone(const char* archetype) {
    // The point is level with the eye and about 86 units in front of it. With its physics switched
    // off the arrow stays there instead of flying on.
    const auto arrow = Factory::CreateArchetypeAt(archetype, Vector2(200.0f, -126.0f));
    arrow->GetComponent<PhysicsComponent>()->SetActive(false);
    // The arrow is created directly rather than shot, so it has to be entered in the hero's list
    // of shot arrows by hand.
    PlayerDriver::Control()->GetShotArrows().push_back(arrow);
    return arrow;
}

// Keeps the target of each alarm received while it exists, in order, so the test can count shots
// and see where they were aimed.
struct Alarms : kesh::ListenerHandler {
    Alarms() { Subscribe<Alarms, const AlarmEvent>(this, &Alarms::OnAlarm); }
    void OnAlarm(const AlarmEvent& event) { targets.push_back(event.target); }
    std::vector<Vector2> targets;
};

TEST(PatrolerSearchTest, AnArrowThroughTheConeMakesItLookAroundThenGiveUp) {
    PlayerDriver driver;
    std::vector<std::string> states;
    std::vector<bool> facing;
    driver.script = [&](int frame) {
        if (frame == 2)
            PlayerDriver::Place(Vector2(-1100.0f, PlayerDriver::kFloorY));
        if (frame == 5)
            ArrowInCone("arrow");
        // Sampling starts at frame 5, so index 0 is the frame in which the arrow appears, and
        // later indices count frames from there.
        if (frame >= 5) {
            states.push_back(StateOf(*Patroler()));
            facing.push_back(Patroler()->lookingRight.value);
        }
        // 360 frames are 6 s, enough for the 3 s of looking and the 2 s after it.
        if (frame == 5 + 360)
            PlayerDriver::Quit();
    };
    driver.Run(kPatrolLevel);
    // Gives the index of the first sample in a state, or the number of samples if the state never
    // came up. The bound of 4 on the first result therefore also fails when the arrow was never
    // spotted.
    const auto first = [&](const std::string& state) {
        return static_cast<int>(std::find(states.begin(), states.end(), state) - states.begin());
    };
    const int spotted = first("ArrowSpotted");
    ASSERT_LT(spotted, 4);
    const int shootArrows = first("ShootArrows");
    EXPECT_NEAR((shootArrows - spotted) * kFrame, 3.0f, 2 * kFrame);
    // A turn a second while looking: left, right, left again; then back to its facing before.
    EXPECT_FALSE(facing[spotted + 30]);
    // Samples 30, 90 and 150 lie at 0.5, 1.5 and 2.5 s, the middle of each one-second look, so a
    // frame of drift at a turn doesn't matter.
    EXPECT_TRUE(facing[spotted + 90]);
    EXPECT_FALSE(facing[spotted + 150]);
    EXPECT_FALSE(facing[shootArrows]);
    // No sticky arrow in view: a look the other way, then back to rest.
    EXPECT_TRUE(facing[shootArrows + 40]);
    // The search starts at "ShootArrows" because the patroler may have been in "Idle" before it
    // spotted the arrow.
    const int idle =
        static_cast<int>(std::find(states.begin() + shootArrows, states.end(), "Idle") - states.begin());
    EXPECT_NEAR((idle - shootArrows) * kFrame, 2.0f, 2 * kFrame);
    EXPECT_FALSE(facing[idle]);
}

TEST(PatrolerSearchTest, ItShootsASpottedStickyArrowAtItsBackUntilItIsGone) {
    PlayerDriver driver;
    Alarms alarms;
    // A weak pointer, so that the test itself doesn't keep the arrow alive and can notice when it
    // goes.
    std::weak_ptr<Entity> sticky;
    int shootArrows = -1;
    std::vector<int> shots;
    Vector2 laserFront;
    Vector2 laserBack;
    Vector2 front;
    Vector2 back;
    int idleAfterGone = -1;
    int gone = -1;
    driver.script = [&](int frame) {
        if (frame == 2)
            PlayerDriver::Place(Vector2(-1100.0f, PlayerDriver::kFloorY));
        if (frame == 5)
            sticky = ArrowInCone("sticky_arrow");
        const auto patroler = Patroler();
        if (shootArrows < 0 && StateOf(*patroler) == "ShootArrows")
            shootArrows = frame;
        // Each shot sends an alarm, so a list longer than the recorded shots means one was fired
        // since the last look. This frame is noted as its time.
        if (alarms.targets.size() > shots.size())
            shots.push_back(frame);
        // The stick points are read in the frame the state is first seen, while the arrow still
        // exists; the beam and the alarm target are compared with them after the run.
        if (shootArrows == frame) {
            sticky.lock()->GetComponent<StickyArrowComponent>()->GetStickColliderPositions(front, back);
        }
        // The beam on its stick points while the shot waits: the cone drawn from them, not its corners.
        if (shootArrows > 0 && frame == shootArrows + 5) {
            // Five frames in is about 0.08 s, well before the first shot at 0.5 s. Vertex 0 is
            // expected on the front stick point and vertex 2 on the back one.
            const auto& vertices =
                PatrolerEntity()->GetComponent<EnemyViewRenderableComponent>()->getVertices();
            laserFront = Vector2(vertices[0].x, vertices[0].y);
            laserBack = Vector2(vertices[2].x, vertices[2].y);
        }
        // Its bullets may take it along; otherwise it goes after the second.
        const auto live = sticky.lock();
        if (gone < 0 && shots.size() == 2 && live && live->isAlive())
            live->Destroy();
        // An arrow counts as gone when its pointer has expired or when it is merely no longer
        // alive, since a destroyed object can still be held somewhere.
        if (gone < 0 && shootArrows > 0 && (!live || !live->isAlive()))
            gone = frame;
        if (gone > 0 && idleAfterGone < 0 && StateOf(*patroler) == "Idle")
            idleAfterGone = frame;
        if (frame == 400)
            PlayerDriver::Quit();
    };
    driver.Run(kPatrolLevel);
    ASSERT_GT(shootArrows, 0);
    // One shot is enough, because the first bullet may already take the arrow along; the interval
    // to a second is checked just when there was one.
    ASSERT_GE(shots.size(), 1u);
    EXPECT_NEAR((shots[0] - shootArrows) * kFrame, 0.5f, 2 * kFrame);
    if (shots.size() > 1) {
        EXPECT_NEAR((shots[1] - shots[0]) * kFrame, 0.5f, 2 * kFrame);
    }
    EXPECT_NEAR(alarms.targets[0].x, back.x, 0.5f);
    EXPECT_NEAR(alarms.targets[0].y, back.y, 0.5f);
    EXPECT_NEAR(laserBack.x, back.x, 0.5f);
    EXPECT_NEAR(laserFront.x, front.x, 0.5f);
    // If "Idle" never followed, the index is still -1 and this fails too.
    EXPECT_GT(idleAfterGone, gone);
    EXPECT_LE(idleAfterGone - gone, 3);
}

std::string CheckpointPath() {
    return Utils::GetSaveFolder() + CheckpointComponent::kFileName;
}

TEST(PatrolerSearchTest, AWreckAtACheckpointIsAWreckAfterTheRestartAndTheLivingLive) {
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed" : "alive");
        // A checkpoint left by an earlier run or by the first round would otherwise carry over
        // into this one.
        Utils::RemoveFile(CheckpointPath());
        PlayerDriver driver;
        int restarts = 0;
        int lastFrame = 0;
        std::string state;
        Vector2 at;
        int flip = -1;
        bool pathAlive = true;
        driver.script = [&](int frame) {
            // The frame number runs upwards within a level, so a smaller one than last time means
            // the level started again.
            if (frame < lastFrame)
                ++restarts;
            lastFrame = frame;
            if (restarts == 0) {
                if (frame == 10) {
                    // It starts out facing left, so facing right after the restart can only come
                    // from what was kept.
                    Patroler()->SetFacing(true);
                    if (killed) {
                        // The blast is centred on the patroler, so the distance is 0 and well
                        // inside the radius of 100.
                        ArrowExplosionEvent blast(100.0f, PatrolerPosition());
                        kesh::EventDispatcher::getInstance().SendEvent(blast);
                    }
                }
                // Only 60 frames, 1 s, after the blast. Dying takes about 1.9 s, so the checkpoint
                // is reached while the patroler is still on its way to being a wreck, yet "Dead"
                // is expected after the restart.
                if (frame == 70)
                    PlayerDriver::Place(Vector2(-900.0f, PlayerDriver::kFloorY));
                if (frame == 80) {
                    CollisionStartedEvent spikes;
                    spikes.contactKind = 2;
                    PlayerDriver::Control()->HandleContact(spikes);
                }
                // Ends the run if no restart comes, so the count of restarts fails instead of the
                // test running on.
                if (frame > 400)
                    PlayerDriver::Quit();
                return;
            }
            if (frame == 3) {
                state = StateOf(*Patroler());
                at = PatrolerPosition();
                flip = Body()->flip_axis.value & 1;
                const auto path = Factory::FindObject("patrol_path");
                // The path may be missing altogether or found but no longer alive; both count as
                // gone.
                pathAlive = path && path->isAlive();
                PlayerDriver::Quit();
            }
        };
        driver.Run(kPatrolLevel);
        ASSERT_EQ(restarts, 1);
        if (killed) {
            EXPECT_EQ(state, "Dead");
            EXPECT_NEAR(at.x, 300.0f, 0.01f);
            EXPECT_EQ(flip, 0) << "facing right, as it died";
            EXPECT_FALSE(pathAlive);
        } else {
            // The living one may be resting or walking by now, so just the two states of dying are
            // ruled out.
            EXPECT_NE(state, "Dead");
            EXPECT_NE(state, "Dying");
            EXPECT_TRUE(pathAlive);
        }
    }
}

TEST(PatrolerSearchTest, FacingLeftItsConeLooksLeftFromAnEyeOnItsLeft) {
    InPatrolLevel([] {
        const auto patroler = Patroler();
        const ViewCone& cone = patroler->getSightSegments();
        EXPECT_FLOAT_EQ(patroler->getViewDirection(), 180.0f);
        EXPECT_LT(cone.Eye().x, 300.0f);
        // Each edge starts at its far end, so a start more than 150 units left of the eye shows
        // that the cone opens to the left.
        EXPECT_LT(cone.edges[0].start.x, cone.Eye().x - 150.0f);
        EXPECT_LT(cone.edges[1].start.x, cone.Eye().x - 150.0f);
        // The body's centre is at y -136 and y grows upwards, so the eye sits above the centre.
        EXPECT_GT(cone.Eye().y, -136.0f);
    });
}

} // namespace

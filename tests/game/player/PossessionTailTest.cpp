// The tails the hero sends towards an arrow, on the player fixture: their flight at a fixed
// speed, shrinking near the target, the landing on it, the one burst of a tail sent to a point,
// a followed arrow that goes, the pause, and what they save.
#include "foundation/events/EventDispatcher.h"
#include "game/player/PossessionFeedbackComponent.h"
#include "game/ui/PauseEvents.h"
#include "graphics/ParticleSystemComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"

#include "PlayerDriver.h"

#include <gtest/gtest.h>

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// FlyToPoint's script fills this record while the game runs, and the tests read it afterwards.
// Positions and scales grow together, so one index fits both. Recording ends with the arrival,
// which makes arrivedAt the last index, or leaves it at -1 if the tail never arrives.
struct Flight {
    std::vector<Vector2> positions; // at the start of each frame from the launch on
    std::vector<float> scales;
    Vector2 restScale;
    int arrivedAt = -1; // index of the first record in "Arrived"
    // The largest number of burst objects found at one time; burstAt belongs to the last one
    // listed when that number last grew.
    std::size_t bursts = 0;
    Vector2 burstAt;
    bool goneLater = false;
};

// The frame in which the scripts create the tail. FlyToPoint records from the next frame on, so
// index 0 is frame 6.
constexpr int kLaunch = 5;

// Null passes through, so the result of locking an expired weak pointer can be handed in directly.
std::shared_ptr<PossessionFeedbackComponent> FeedbackOf(const std::shared_ptr<Entity>& tail) {
    return tail ? tail->GetComponent<PossessionFeedbackComponent>() : nullptr;
}

// A failed tail from `from` to `to` at `speed`, arriving within `arrived`.
Flight FlyToPoint(const Vector2& from, const Vector2& to, float speed, float arrived) {
    Flight flight;
    // Held weakly so that the test does not keep the tail alive; otherwise expired() could not
    // show that it had removed itself.
    std::weak_ptr<Entity> held;
    PlayerDriver driver;
    driver.script = [&](int frame) {
        if (frame == kLaunch) {
            const std::shared_ptr<Entity> tail = Factory::CreateArchetypeAt("Failed_Possession_Tail", from);
            const auto feedback = FeedbackOf(tail);
            feedback->speed = speed;
            // The component keeps the distance squared: an arrival distance of 20 is stored as
            // 400.
            feedback->arrivedDistanceSquared = arrived * arrived;
            feedback->MoveToPoint(to);
            flight.restScale = feedback->restScale;
            held = tail;
        }
        if (frame > kLaunch) {
            const std::shared_ptr<Entity> tail = held.lock();
            // Once arrivedAt is set nothing more is recorded, so the frames a landed tail spends
            // fading do not lengthen the lists.
            if (const auto feedback = FeedbackOf(tail); feedback && flight.arrivedAt < 0) {
                const auto& placed = tail->GetComponent<TransformComponent>()->transform.get();
                flight.positions.push_back(placed.translation);
                flight.scales.push_back(placed.scale.x);
                if (feedback->HasArrived())
                    flight.arrivedAt = static_cast<int>(flight.positions.size()) - 1;
            }
            // Looked up outside the tail's own check, so a burst is still counted after the tail
            // has gone.
            const auto bursts = Factory::FindObjects("posses_fail_end_particles");
            if (bursts.size() > flight.bursts) {
                flight.bursts = bursts.size();
                flight.burstAt =
                    bursts.back()->GetComponent<TransformComponent>()->transform.get().translation;
            }
        }
        // Late enough for the slowest flight here, about 118 updates, to land and fade long
        // before.
        if (frame == 590) {
            flight.goneLater = held.expired();
            PlayerDriver::Quit();
        }
    };
    driver.Run();
    return flight;
}

TEST(PossessionTailTest, ATailFliesAtItsSpeedShrinksNearItsTargetAndLandsOnItWithOneBurst) {
    const Vector2 from(-500.0f, 300.0f);
    const Vector2 to(500.0f, 300.0f);
    const Flight flight = FlyToPoint(from, to, 500.0f, 20.0f);
    // Also guards the indexing below: an arrivedAt of -1 would turn into a huge size_t.
    ASSERT_GT(flight.arrivedAt, 100);
    // 500 units a second at 60 updates a second.
    for (int i = 1; i < flight.arrivedAt - 1; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        EXPECT_NEAR(flight.positions[at].x - flight.positions[at - 1].x, 500.0f / 60.0f, 1e-3f) << i;
        // The scale in a record follows from the distance before that frame's step, hence the
        // previous position. With 400 as the squared arrival distance, the factor is 0.9996 at
        // 1000 units and 0.75 at 40.
        const float d = (to - flight.positions[at - 1]).Length();
        EXPECT_NEAR(flight.scales[at], flight.restScale.x * (1.0f - 400.0f / (d * d)), 1e-3f) << i;
    }
    // About 118 steps bring it within 20 units; then it snaps onto the target.
    EXPECT_NEAR(flight.arrivedAt, 118, 2);
    const Vector2 landed = flight.positions[static_cast<std::size_t>(flight.arrivedAt)];
    EXPECT_FLOAT_EQ(landed.x, to.x);
    EXPECT_FLOAT_EQ(landed.y, to.y);
    EXPECT_EQ(flight.bursts, 1u);
    EXPECT_NEAR((flight.burstAt - to).Length(), 0.0f, 1e-3f);
    EXPECT_TRUE(flight.goneLater) << "the tail removes itself once its strands have faded";
}

TEST(PossessionTailTest, AStepThatPassesTheTargetLandsOnIt) {
    // 100 units an update against 1 unit of arrival: two steps, then the 50 left are passed.
    const Vector2 from(-100.0f, 300.0f);
    const Vector2 to(150.0f, 300.0f);
    const Flight flight = FlyToPoint(from, to, 6000.0f, 1.0f);
    ASSERT_GE(flight.arrivedAt, 0) << "the tail swung across its target";
    EXPECT_LE(flight.arrivedAt, 4);
    const Vector2 landed = flight.positions[static_cast<std::size_t>(flight.arrivedAt)];
    EXPECT_FLOAT_EQ(landed.x, to.x);
    EXPECT_EQ(flight.bursts, 1u);
}

TEST(PossessionTailTest, AFollowedArrowThatGoesStopsTheTailWithoutABurstAndThePauseHoldsItsParticles) {
    PlayerDriver driver;
    std::weak_ptr<Entity> held;
    std::shared_ptr<Entity> arrow;
    Vector2 whenGone, later;
    // Each flag starts at the value that fails its expectation, so a script branch that never ran
    // cannot pass unnoticed.
    bool arrived = false, pausedParticles = true, resumedParticles = false, goneLater = false;
    std::size_t bursts = 0;
    driver.script = [&](int frame) {
        if (frame == kLaunch) {
            arrow = Factory::CreateArchetypeAt("Wall", Vector2(600.0f, 2000.0f));
            const std::shared_ptr<Entity> tail =
                Factory::CreateArchetypeAt("Possession_Tail", Vector2(-600.0f, 2000.0f));
            FeedbackOf(tail)->Follow(true, arrow);
            held = tail;
        }
        const std::shared_ptr<Entity> tail = held.lock();
        // Pause and resume are both sent within one script call, so the particles' state is read
        // right after each event with no frame in between.
        if (frame == kLaunch + 10) {
            PauseStartedEvent pause;
            kesh::EventDispatcher::getInstance().SendEvent(pause);
            pausedParticles = tail->GetComponent<ParticleSystemComponent>()->isActive();
            PauseEndedEvent resume;
            kesh::EventDispatcher::getInstance().SendEvent(resume);
            resumedParticles = tail->GetComponent<ParticleSystemComponent>()->isActive();
            arrow->Destroy();
            // The test's own strong reference has to go too, or it would keep the destroyed
            // arrow's object in memory.
            arrow.reset();
        }
        if (frame == kLaunch + 12)
            whenGone = tail->GetComponent<TransformComponent>()->transform.get().translation;
        // Two frames after whenGone was read: a tail still flying would have a different x by now.
        if (frame == kLaunch + 14) {
            later = tail->GetComponent<TransformComponent>()->transform.get().translation;
            arrived = FeedbackOf(tail)->HasArrived();
        }
        // The maximum over all frames, so a burst that appears and vanishes before the end still
        // counts.
        bursts = std::max(bursts, Factory::FindObjects("posses_fail_end_particles").size());
        if (frame == 590) {
            goneLater = held.expired();
            PlayerDriver::Quit();
        }
    };
    driver.Run();
    EXPECT_FALSE(pausedParticles);
    EXPECT_TRUE(resumedParticles);
    // Losing the followed arrow also counts as arrival, although the tail is still short of x =
    // 600.
    EXPECT_TRUE(arrived);
    EXPECT_FLOAT_EQ(later.x, whenGone.x) << "it stays where the arrow left it";
    EXPECT_LT(later.x, 600.0f);
    EXPECT_EQ(bursts, 0u);
    EXPECT_TRUE(goneLater);
}

// Loading squares the distance, 5 to 25, and saving has to give back 5, not 25. The component
// needs no entity or running game for this.
TEST(PossessionTailTest, ATailSavesTheDistanceItLoaded) {
    PossessionFeedbackComponent feedback;
    Json::Value data;
    data["speed"] = 500.0;
    data["arrived_distance"] = 5.0;
    feedback.Load(data);
    EXPECT_FLOAT_EQ(feedback.arrivedDistanceSquared, 25.0f);
    const Json::Value saved = feedback.Save();
    EXPECT_DOUBLE_EQ(saved["arrived_distance"].asDouble(), 5.0);
    EXPECT_DOUBLE_EQ(saved["speed"].asDouble(), 500.0);
}

} // namespace

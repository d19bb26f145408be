// Mana orbs and mana droppers end to end on the pick-ups' fixture level.
#include "game/level/ManaCollectableCMP.h"
#include "game/level/ManaDropperComponent.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleSystemComponent.h"
#include "objects/ObjectHierarchyComponent.h"
#include "physics/CollisionComponent.h"

#include "../player/PlayerDriver.h"
#include "PickupFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

using namespace pickups;

namespace {

constexpr std::int32_t kOrb = 30;
constexpr std::int32_t kDropper = 31;
constexpr std::int32_t kLeftDropper = 38;

// Returns null once the orb's entity is gone, so a caller that dereferences the result must do so
// while the orb still exists.
std::shared_ptr<ManaCollectableCMP> Orb() {
    const auto orb = ById(kOrb);
    return orb ? orb->GetComponent<ManaCollectableCMP>() : nullptr;
}

// Reads the child's first emitter, and at(0) throws if there is none. A child without a particle
// system counts as not emitting, so false alone does not prove that the child was found.
bool Emitting(const std::shared_ptr<Entity>& dropper, const char* child) {
    const auto particles =
        dropper->GetComponent<ObjectHierarchyComponent>()->GetChildComponent<ParticleSystemComponent>(child);
    return particles && particles->getEmitters().at(0)->emit;
}

} // namespace

// The detection and the collect ranges are inclusive.
TEST(ManaPickupTest, AnOrbFliesFromItsRangeAndIsCaughtOnTheFirstFlightFrameWithinCollectRange) {
    struct Case {
        float distance;
        const char* stateAfterOneFrame;
        bool collectedAfterTwo;
    };
    // 300.5 lies just outside the detection range and leaves the orb in CheckRange. Exactly 300
    // starts the flight but is too far for a catch by frame 13, while exactly 30 is caught by
    // then.
    for (const Case& c : {Case{300.5f, "CheckRange", false}, Case{300.0f, "GoToTarget", false},
                          Case{30.0f, "GoToTarget", true}}) {
        PlayerDriver driver;
        std::string afterOne;
        bool gone = false;
        driver.script = [&](int frame) {
            if (frame == 5)
                PlayerDriver::Place({0.0f, PlayerDriver::kFloorY});
            if (frame == 10)
                PositionOf(ById(kOrb)) = PositionOf(PlayerDriver::Player()) + Vector2(c.distance, 0.0f);
            // A change of state is taken at the machine's next update.
            if (frame == 12)
                afterOne = StateOf<ManaCollectableCMP>(ById(kOrb));
            if (frame == 13) {
                gone = !ById(kOrb);
                PlayerDriver::Quit();
            }
        };
        driver.Run(kState);
        EXPECT_EQ(afterOne, c.stateAfterOneFrame) << c.distance;
        EXPECT_EQ(gone, c.collectedAfterTwo) << c.distance;
    }
}

// The speed grows by 5 % every flight frame, whatever the frame lasts; the orb moves by speed x dt.
TEST(ManaPickupTest, TheFlightSpeedGrowsPerFrameWhateverTheFrameLasts) {
    // The second round adds 1/60 s to each frame, doubling the step to 1/30 s. The final speed
    // must be the same in both rounds, but the distance travelled must double.
    for (const double extra : {0.0, 1.0 / 60.0}) {
        PlayerDriver driver;
        float speed = 0.0f;
        float travelled = 0.0f;
        Vector2 start;
        driver.script = [&](int frame) {
            PlayerDriver::Delay(extra);
            if (frame == 5) {
                PlayerDriver::Place({0.0f, PlayerDriver::kFloorY});
                // 290 is inside the detection range of 300 and leaves room for the whole
                // measurement: ten flight frames cover about 44 units, or 88 with the longer
                // frames, so the orb does not reach the hero and is still there to be read in
                // frame 16.
                PositionOf(ById(kOrb)) = Vector2(290.0f, PlayerDriver::kFloorY);
            }
            if (frame == 6)
                start = PositionOf(ById(kOrb));
            // Flight frames 1 to 10 run in frames 6 to 15.
            if (frame == 16) {
                speed = Orb()->speed;
                travelled = start.x - PositionOf(ById(kOrb)).x;
                PlayerDriver::Quit();
            }
        };
        driver.Run(kState);
        EXPECT_NEAR(speed, 200.0f * std::pow(1.05f, 10.0f), 0.01f) << extra;
        // The sum starts at n = 1 because the speed grows before the orb moves: the first step
        // uses 200 x 1.05 = 210, which is 3.5 units in 1/60 s. Starting at 0 would describe the
        // opposite order.
        float expected = 0.0f;
        for (int n = 1; n <= 10; ++n)
            expected += 200.0f * std::pow(1.05f, static_cast<float>(n)) * static_cast<float>(1.0 / 60.0 + extra);
        EXPECT_NEAR(travelled, expected, 0.5f) << extra;
    }
}

// Collected, the orb fills the bar up to its limit and leaves its burst where the hero is; a
// deadly tile takes it without either.
TEST(ManaPickupTest, CollectingFillsTheBarAndBurstsAtTheHeroADeadlyTileOnlyRemovesIt) {
    // Kind 0 puts the orb near the hero; other kinds are handed to Touch as the kind of contact,
    // with or without an entity. The last case repeats the deadly kind with an entity, and there
    // the orb must survive.
    struct Case {
        const char* what;
        int kind;
        bool withEntity;
        bool gone;
        int mana;
        bool effect;
    };
    for (const Case& c : {Case{"collected", 0, false, true, 100, true}, Case{"deadly tile", 2, false, true, 95, false},
                          Case{"plain tile", 1, false, false, 95, false}, Case{"an object", 2, true, false, 95, false}}) {
        PlayerDriver driver;
        bool gone = false;
        int mana = 0;
        bool effectAtHero = false;
        bool effect = false;
        driver.script = [&](int frame) {
            if (frame == 5) {
                PlayerDriver::Place({0.0f, PlayerDriver::kFloorY});
                // Starting at 95 makes the limit visible: the collected orb must stop the bar at
                // 100, and the cases without collection must still read 95.
                Mana()->mana = 95;
            }
            if (frame == 10) {
                // The offset (20, 10) is about 22.4 units long, inside the collect range of 30.
                // Its 20 units along x also keep the orb's place distinct from the hero's, which
                // the burst check relies on.
                if (c.kind == 0)
                    PositionOf(ById(kOrb)) = PositionOf(PlayerDriver::Player()) + Vector2(20.0f, 10.0f);
                else
                    Touch(ById(kOrb), c.withEntity ? Factory::FindObject("checkpoint") : nullptr, c.kind);
            }
            // The burst is looked up one frame before the orb and the mana are read. Its x must
            // equal the hero's exactly; a burst left at the orb's own position would normally
            // differ.
            if (frame == 13) {
                const auto burst = Factory::FindObject("ManaCollectEffect");
                effect = burst != nullptr;
                effectAtHero = burst && PositionOf(burst).x == PositionOf(PlayerDriver::Player()).x;
            }
            if (frame == 14) {
                gone = !ById(kOrb);
                mana = Mana()->mana;
                PlayerDriver::Quit();
            }
        };
        driver.Run(kState);
        EXPECT_EQ(gone, c.gone) << c.what;
        EXPECT_EQ(mana, c.mana) << c.what;
        EXPECT_EQ(effect, c.effect) << c.what;
        EXPECT_EQ(effectAtHero, c.effect) << c.what;
    }
}

// Without its object the orb waits, looking the name up again; a step that would pass the object
// ends on it however fast the orb has become.
TEST(ManaPickupTest, AnOrbWaitsForAMissingObjectAndNeverFliesPastIt) {
    PlayerDriver driver;
    std::string waiting;
    Vector2 boxAt;
    Vector2 afterHugeStep;
    bool collected = false;
    driver.script = [&](int frame) {
        // No object called "Box" is expected until frame 20, so the orb has fifteen frames in
        // which it must stay in CheckRange. The box then appears 100 units away, within range, and
        // the orb must find it by name.
        if (frame == 5) {
            Orb()->followedName = "Box";
            PositionOf(ById(kOrb)) = Vector2(600.0f, 200.0f);
        }
        if (frame == 20) {
            waiting = StateOf<ManaCollectableCMP>(ById(kOrb));
            const auto box = Factory::CreateArchetypeAt("Box", Vector2(700.0f, 200.0f));
            box->GetComponent<TransformComponent>()->transform.get().translation = Vector2(700.0f, 200.0f);
        }
        if (frame == 22) {
            // In flight 100 units away: one step of a huge speed ends on the box.
            Orb()->speed = 1.0e30f;
            // The box's position is recorded in the frame of the huge step, so the orb is compared
            // with where its target was then and not with the authored coordinates.
            boxAt = PositionOf(Factory::FindObject("Box"));
        }
        if (frame == 23)
            afterHugeStep = PositionOf(ById(kOrb));
        if (frame == 26) {
            collected = !ById(kOrb);
            PlayerDriver::Quit();
        }
    };
    driver.Run(kState);
    EXPECT_EQ(waiting, "CheckRange");
    // A step of this size is about 1e28 units, and its square overflows a float. Arithmetic on it
    // could yield infinity or NaN, so finiteness is checked before the position.
    EXPECT_TRUE(std::isfinite(afterHugeStep.x) && std::isfinite(afterHugeStep.y));
    EXPECT_NEAR(afterHugeStep.x, boxAt.x, 0.01f);
    EXPECT_NEAR(afterHugeStep.y, boxAt.y, 0.01f);
    EXPECT_TRUE(collected);
}

// A charged dropper gives its mana to the hero standing in it, up to the limit, and empties; a hero
// with full mana takes nothing and leaves it charged.
TEST(ManaPickupTest, ADropperGivesItsManaOnceAndEmptiesUnlessTheManaIsFull) {
    struct Case {
        int start;
        int after;
        const char* state;
    };
    // The dropper gives 40: 50 becomes 90. From 99 just one point fits, yet the dropper still
    // empties completely. At 100 nothing is taken and it stays charged.
    for (const Case& c : {Case{50, 90, "UnCharged"}, Case{99, 100, "UnCharged"}, Case{100, 100, "Charged"}}) {
        PlayerDriver driver;
        int mana = 0;
        std::string state;
        bool forestEmitting = true;
        bool chargedEmitting = false;
        bool sound = false;
        driver.script = [&](int frame) {
            const auto dropper = ById(kDropper);
            // Sampled before the hero is moved into the dropper in frame 6, so it shows the
            // particles of a dropper nobody has used yet.
            if (frame == 5)
                chargedEmitting = Emitting(dropper, "particles_forest");
            if (frame == 6) {
                Mana()->mana = c.start;
                PlayerDriver::Place({PositionOf(dropper).x, PlayerDriver::kFloorY});
            }
            // Accumulated over the frames because the sound may have ended by frame 40, when the
            // other values are read.
            if (frame > 6)
                sound = sound || Playing(dropper, "uncharge_dropper");
            if (frame == 40) {
                mana = Mana()->mana;
                state = StateOf<ManaDropperComponent>(dropper);
                forestEmitting = Emitting(dropper, "particles_forest");
                PlayerDriver::Quit();
            }
        };
        driver.Run(kState);
        EXPECT_TRUE(chargedEmitting) << c.start;
        EXPECT_EQ(mana, c.after) << c.start;
        EXPECT_EQ(state, c.state) << c.start;
        EXPECT_EQ(forestEmitting, std::string(c.state) == "Charged") << c.start;
        EXPECT_EQ(sound, std::string(c.state) == "UnCharged") << c.start;
    }
}

// Emptied, the dropper recharges after "recharge_time", however long the frames are; with 0 it is
// charged again at its first update.
TEST(ManaPickupTest, ADropperRechargesAfterItsTime) {
    struct Case {
        float rechargeTime;
        double extra;
        int framesEmpty;
    };
    // With 1/60 s added, a frame lasts 1/30 s, so 6 s take 180 frames. A timer that counted frames
    // at the normal rate would need 360 and fail.
    for (const Case& c : {Case{6.0f, 1.0 / 60.0, 180}, Case{0.0f, 0.0, 1}}) {
        PlayerDriver driver;
        int emptied = -1;
        int charged = -1;
        driver.script = [&](int frame) {
            PlayerDriver::Delay(c.extra);
            const auto dropper = ById(kDropper);
            if (frame == 5) {
                // Set before the hero arrives, so the first recharge already uses this duration.
                // The hero's mana is emptied as well, since a full hero would leave the dropper
                // charged.
                dropper->GetComponent<ManaDropperComponent>()->rechargeTimer.duration = c.rechargeTime;
                Mana()->mana = 0;
                PlayerDriver::Place({PositionOf(dropper).x, PlayerDriver::kFloorY});
            }
            const std::string state = StateOf<ManaDropperComponent>(dropper);
            if (emptied < 0 && state == "UnCharged") {
                emptied = frame;
                // Out of its reach, so it stays charged once recharged.
                PlayerDriver::Place({PositionOf(dropper).x - 400.0f, PlayerDriver::kFloorY});
            }
            if (emptied >= 0 && charged < 0 && state == "Charged") {
                charged = frame;
                EXPECT_TRUE(Emitting(dropper, "particles_forest"));
                PlayerDriver::Quit();
            }
            // Ends the run if the dropper does not empty or recharge. The longest case needs about
            // 180 frames, so 400 leaves ample room, and the checks after the run then report the
            // failure.
            if (frame > 400)
                PlayerDriver::Quit();
        };
        driver.Run(kState);
        // Must come before the difference is checked: if the dropper had not emptied, both markers
        // would still be -1, and their difference of 0 would pass as 1 within a tolerance of 1.
        ASSERT_GE(emptied, 0) << c.rechargeTime;
        EXPECT_NEAR(charged - emptied, c.framesEmpty, 1) << c.rechargeTime;
    }
}

// A dropper placed facing left mirrors its particles and its collider once at start.
TEST(ManaPickupTest, ADropperFacingLeftMirrorsItsChildrenAndCollider) {
    PlayerDriver driver;
    float right = 0.0f;
    float left = 0.0f;
    float rightCollider = 0.0f;
    float leftCollider = 0.0f;
    driver.script = [&](int frame) {
        if (frame != 3)
            return;
        for (const auto& [id, particles, collider] :
             {std::tuple{kDropper, &right, &rightCollider}, std::tuple{kLeftDropper, &left, &leftCollider}}) {
            const auto dropper = ById(id);
            *particles = PositionOf(dropper->GetComponent<ObjectHierarchyComponent>()->FindChild("particles_forest")).x;
            *collider = dropper->GetComponent<CollisionComponent>()->collisionTransform.get().translation.x;
        }
        PlayerDriver::Quit();
    };
    driver.Run(kState);
    // The offset must be non-zero before the two sides are compared, because 0 equals -0 and a
    // missing mirror would go unnoticed.
    EXPECT_GT(right, 0.0f);
    EXPECT_EQ(left, -right);
    EXPECT_GT(rightCollider, 0.0f);
    EXPECT_EQ(leftCollider, -rightCollider);
}

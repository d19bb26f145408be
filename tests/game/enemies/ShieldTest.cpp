// The shield-bearer in the real game, on the player fixture's shield level (see ShieldLevel.h): its
// walk, what arrows and blasts do to it, its charge.
#include "game/enemies/ShieldBehaviorComponent.h"

#include "foundation/events/EventDispatcher.h"
#include "game/enemies/AlarmEvent.h"
#include "game/enemies/PatrolerBehaviorComponent.h"
#include "game/player/ExplosionEvents.h"
#include "game/player/PlayerControlComponent.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleSystemComponent.h"
#include "physics/CollisionComponent.h"

#include "../level/PathFixture.h"
#include "ShieldLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// Watches the level's own shield frame by frame, folds the samples into runs of one state, then
// checks how long those runs last, where they end and which way it faces. Times come from counting
// samples, which works because one is taken per frame.
TEST(ShieldTest, PatrolsItsTwoNodesAtTwoCellsASecondRestingTwoSecondsAtEach) {
    PlayerDriver driver;
    struct Sample {
        std::string state;
        float x;
        float y;
        bool right;
        // The sprite's flip bits; the checks read bit 0 alone, which is set while it faces left.
        int flip;
        // In degrees: 0 looking right, 180 looking left.
        float view;
        bool ghost;
    };
    std::vector<Sample> samples;
    driver.script = [&](int frame) {
        if (frame == 1)
            HeroBehindTheWall();
        const auto entity = SceneShield();
        const auto shield = ShieldOf(entity);
        // Frames before the behaviour has a state are left out, so an index into samples is not a
        // frame number.
        if (StateOf(*shield).empty())
            return;
        samples.push_back(
            {StateOf(*shield), PositionOf(entity).x, PositionOf(entity).y, shield->isFacingRight(),
             entity->GetComponent<GlowRenderableComponent>()->flip_axis.value, shield->getViewDirection(),
             entity->GetComponent<CollisionComponent>()->ghost.value});
        // Into the second rest.
        if (frame == 312)
            PlayerDriver::Quit();
    };
    // Leg, rest and leg take 1 + 2 + 2 s, or 300 frames; quitting at 312 leaves about a dozen
    // frames of the second rest.
    RunShieldLevel(driver);
    // Runs of one state: the first leg (128 to node 1 at 256), a rest, the leg back to node 0, a rest.
    struct Run {
        std::string state;
        // Indices into samples, with both ends belonging to the run.
        size_t from;
        size_t to;
    };
    std::vector<Run> runs;
    // The first sample and each change of state open a run, and the current sample then becomes
    // the open run's end. Patrol, Patrol, Idle gives {Patrol, 0, 1} and {Idle, 2, 2}.
    for (size_t i = 0; i < samples.size(); ++i) {
        if (runs.empty() || runs.back().state != samples[i].state)
            runs.push_back({samples[i].state, i, i});
        runs.back().to = i;
    }
    // Guards the indexing up to runs[3]. That fourth run is cut short by the quit, so its state
    // and start are checked but not its length.
    ASSERT_GE(runs.size(), 4u);
    // Both ends count, hence the + 1: samples 60 to 179 are 120 frames, 2 s.
    const auto seconds = [](const Run& run) { return static_cast<float>(run.to - run.from + 1) * kFrame; };
    EXPECT_EQ(runs[0].state, "Patrol");
    // Distance over speed: 128 units at 128 units a second. The slack of two and a half frames is
    // about 0.04 s.
    EXPECT_NEAR(seconds(runs[0]), 128.0f / 128.0f, 2.5f * kFrame);
    EXPECT_EQ(runs[1].state, "Idle");
    EXPECT_NEAR(seconds(runs[1]), 2.0f, 2.5f * kFrame) << "the idle wait is 2 s whatever the data says";
    EXPECT_EQ(runs[2].state, "Patrol");
    EXPECT_NEAR(seconds(runs[2]), 256.0f / 128.0f, 2.5f * kFrame);
    EXPECT_EQ(runs[3].state, "Idle");
    // The first sample of a rest must already stand on the node. A walking step is about 2.1
    // units, so a leg that overshot or stopped short by part of a step would fail here.
    EXPECT_NEAR(samples[runs[1].from].x, 256.0f, 0.01f);
    EXPECT_NEAR(samples[runs[3].from].x, 0.0f, 0.01f);
    for (size_t leg : {size_t{0}, size_t{2}}) {
        const bool right = leg == 0;
        // A leg's first sample is left out, which gives the turn one frame to show.
        for (size_t k = runs[leg].from + 1; k <= runs[leg].to; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(samples[k].right, right);
            EXPECT_EQ(samples[k].flip & 1, right ? 0 : 1);
            EXPECT_FLOAT_EQ(samples[k].view, right ? 0.0f : 180.0f);
            EXPECT_TRUE(samples[k].ghost) << "a walking shield blocks nobody";
        }
    }
    for (const Sample& sample : samples)
        EXPECT_FLOAT_EQ(sample.y, kShieldY);
}

// 300 frames are 5 s, room for two whole rests of 2 s. A patrol has to last at least one sampled
// frame to be counted, even though it is over at once.
TEST(ShieldTest, WithoutAPathItRestsAndPatrolsInPlace) {
    PlayerDriver driver;
    std::shared_ptr<Entity> shield;
    std::vector<std::string> states;
    float x = 0.0f;
    driver.script = [&](int frame) {
        if (frame == 1) {
            HeroBehindTheWall();
            shield = StandingShield(-600.0f, false);
        }
        if (frame > 2)
            states.push_back(StateOf(*ShieldOf(shield)));
        if (frame == 300) {
            x = PositionOf(shield).x;
            PlayerDriver::Quit();
        }
    };
    RunShieldLevel(driver);
    EXPECT_FLOAT_EQ(x, -600.0f);
    int patrols = 0;
    // Starts at 1 because each step looks back one state; a patrol it may have begun with is
    // therefore not counted.
    for (size_t i = 1; i < states.size(); ++i)
        if (states[i] == "Patrol" && states[i - 1] == "Idle")
            ++patrols;
    EXPECT_GE(patrols, 2) << "each 2 s rest ends in a patrol that is over at once";
}

// One strike on one shield. A row's index also picks its spot, its arrow, its sounds and its
// result.
struct StrikeCase {
    const char* name;
    const char* archetype;
    bool facingRight;
    // Units a second along x. The sign also tells where the archer stands: a positive arrow flies
    // right, so it comes from the left.
    float velocity;
    // What a hit in the back takes off a full health of 4. It has no effect on an entity without
    // an arrow's logic.
    int damage;
    // "front", "back", "lethal" or "none".
    const char* expect;
    // Another name for what is made.
    const char* rename = nullptr;
};

// Runs the seven strikes side by side in one level, stores what became of each shield at frame 26
// and judges them after the run.
TEST(ShieldTest, ArrowsOnTheShieldBreakAndChargeTheArcherThoseInTheBackWoundAndTurnIt) {
    const StrikeCase cases[] = {
        {"facing left, from the left", "arrow", false, 900.0f, 1, "front"},
        {"facing left, from the right", "arrow", false, -900.0f, 1, "back"},
        {"facing right, from the right", "arrow", true, -900.0f, 1, "front"},
        {"facing right, from the left", "arrow", true, 900.0f, 1, "back"},
        {"a dash arrow", "dash_arrow", false, -900.0f, 1, "none"},
        {"a last wound", "arrow", true, 900.0f, 4, "lethal"},
        // No arrow's logic: harmless, and taken as flying right.
        {"a box named like an arrow", "Box", false, 0.0f, 1, "front", "box_arrow"},
    };
    // Matched to the cases by index. The spots keep clear of the scene shield's walk (x 0 to 256)
    // and of the wall at 896.
    const float spots[] = {-1050.0f, -800.0f, -550.0f, -300.0f, 500.0f, 750.0f, -1200.0f};
    PlayerDriver driver;
    std::vector<std::shared_ptr<Entity>> shields;
    // Weak, so that the test itself does not keep a broken arrow in existence.
    std::vector<std::weak_ptr<Entity>> arrows;
    std::vector<std::vector<std::string>> sounds(std::size(cases));
    StartedSounds started;
    struct Result {
        std::string state;
        int health = 0;
        float bar = 0.0f;
        bool right = false;
        float target = 0.0f;
        bool arrowGone = false;
    };
    // Sized up front: a run that ended before frame 26 leaves default results, which fail the
    // checks instead of being read out of bounds.
    std::vector<Result> results(std::size(cases));
    driver.script = [&](int frame) {
        if (frame == 1)
            HeroBehindTheWall();
        if (frame == 3)
            for (size_t i = 0; i < std::size(cases); ++i)
                shields.push_back(StandingShield(spots[i], cases[i].facingRight));
        if (frame == 5)
            for (size_t i = 0; i < std::size(cases); ++i) {
                // Also true for the box: whatever is not a plain arrow is put right on the shield
                // instead of being flown in.
                const bool dash = std::string(cases[i].archetype) != "arrow";
                // A plain arrow starts 110 units out on its archer's side: spot -1050 with
                // velocity 900 gives -1160. At 15 units a frame it crosses the gap long before
                // frame 26.
                const float from = spots[i] + (dash ? 0.0f : cases[i].velocity > 0.0f ? -110.0f : 110.0f);
                arrows.push_back(FlyingArrow(cases[i].archetype, Vector2(from, kShieldY), cases[i].velocity,
                                             cases[i].damage));
                // Renamed in the same script call that made it, so it already bears the arrow's
                // name when it meets the shield.
                if (cases[i].rename)
                    arrows.back().lock()->setName(cases[i].rename);
            }
        // Asked every frame, because Take compares the channels held at that moment; a sound that
        // began and ended between two calls could be missed.
        for (size_t i = 0; i < shields.size(); ++i)
            for (const std::string& name : started.Take(shields[i]))
                sounds[i].push_back(name);
        if (frame == 26) {
            for (size_t i = 0; i < std::size(cases); ++i) {
                const auto shield = ShieldOf(shields[i]);
                // Null once the entity is freed. If something still holds it, isAlive decides, so
                // both ways of being gone count.
                const auto arrow = arrows[i].lock();
                results[i] = {StateOf(*shield),
                              shield->getHealth(),
                              ShieldPart<LifeBarRenderableComponent>(shields[i], "life_bar")->getPercentage(),
                              shield->isFacingRight(),
                              shield->getAttackTarget().x,
                              !arrow || !arrow->isAlive()};
            }
            PlayerDriver::Quit();
        }
    };
    RunShieldLevel(driver);
    ASSERT_EQ(shields.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const StrikeCase& test = cases[i];
        const Result& result = results[i];
        const std::string expect = test.expect;
        SCOPED_TRACE(test.name);
        // Behind the struck shield, on the archer's side.
        const float target = spots[i] + (test.velocity < 0.0f ? 300.0f : -300.0f);
        // Judged before expect is looked at. With velocity 0 the target falls on the left, as for
        // an arrow flying right: -1200 - 300 = -1500.
        if (test.rename) {
            EXPECT_TRUE(result.arrowGone);
            EXPECT_EQ(result.state, "Attack");
            EXPECT_EQ(result.health, 4);
            EXPECT_NEAR(result.target, target, 20.0f);
            continue;
        }
        // A dash arrow leaves health, state and sounds alone; whether the arrow itself lasts is
        // not checked.
        if (expect == "none") {
            EXPECT_EQ(result.health, 4);
            EXPECT_NE(result.state, "Attack");
            EXPECT_TRUE(sounds[i].empty());
            continue;
        }
        EXPECT_TRUE(result.arrowGone);
        // The plate takes the hit, so health and facing stay as they were, yet it charges the
        // archer's side: spot -1050 struck from the left gives a target near -1350.
        if (expect == "front") {
            EXPECT_EQ(result.state, "Attack");
            EXPECT_EQ(result.health, 4);
            EXPECT_EQ(result.right, test.facingRight);
            EXPECT_NEAR(result.target, target, 20.0f);
            EXPECT_TRUE(Has(sounds[i], "arrow_break"));
            EXPECT_FALSE(Has(sounds[i], "hit_enemy"));
        } else if (expect == "back") {
            EXPECT_EQ(result.state, "Attack");
            // 4 - 1 = 3, and the bar shows the same as a share of full health, 3 / 4.
            EXPECT_EQ(result.health, 3);
            EXPECT_NEAR(result.bar, 0.75f, 1e-3f);
            EXPECT_EQ(result.right, !test.facingRight) << "turned to the archer";
            EXPECT_NEAR(result.target, target, 20.0f);
            EXPECT_TRUE(Has(sounds[i], "hit_enemy"));
            EXPECT_FALSE(Has(sounds[i], "arrow_break"));
        } else {
            // Damage 4 against health 4 leaves 0, so it goes to Dying and does not turn to attack.
            EXPECT_EQ(result.state, "Dying");
            EXPECT_EQ(result.health, 0);
            EXPECT_NEAR(result.bar, 0.0f, 1e-3f);
            EXPECT_TRUE(Has(sounds[i], "enemy_death"));
        }
    }
}

// The health tells the two effects apart: 4 - 2 for the blast leaves 2, while the arrow's own
// damage of 1 on top would leave 1.
TEST(ShieldTest, AnExplosiveArrowOnTheShieldIsBrokenAndStillBurstsInFrontOfIt) {
    PlayerDriver driver;
    std::shared_ptr<Entity> shield;
    int blasts = 0;
    // Writes through a reference to blasts, which is declared earlier and so outlives it. It
    // subscribes on construction, before the run, and counts the explosions of the whole run.
    struct Blasts : kesh::ListenerHandler {
        explicit Blasts(int& count) : count(count) {
            Subscribe<Blasts, const ArrowExplosionEvent>(this, &Blasts::On);
        }
        void On(const ArrowExplosionEvent&) { ++count; }
        int& count;
    } listen(blasts);
    StartedSounds started;
    std::vector<std::string> sounds;
    std::string state;
    int health = 0;
    driver.script = [&](int frame) {
        if (frame == 1)
            HeroBehindTheWall();
        if (frame == 3)
            shield = StandingShield(-600.0f, false);
        // Flies right into a shield facing left, so it meets the plate and not the back.
        if (frame == 5)
            FlyingArrow("explosive_arrow", Vector2(-710.0f, kShieldY), 900.0f, 1);
        if (shield)
            for (const std::string& name : started.Take(shield))
                sounds.push_back(name);
        if (frame == 25) {
            state = StateOf(*ShieldOf(shield));
            health = ShieldOf(shield)->getHealth();
            PlayerDriver::Quit();
        }
    };
    RunShieldLevel(driver);
    // Breaking on the plate must neither swallow the burst nor set off a second one.
    EXPECT_EQ(blasts, 1);
    EXPECT_TRUE(Has(sounds, "arrow_break"));
    EXPECT_EQ(state, "Attack");
    EXPECT_EQ(health, 2) << "the blast in front of it wounds it by 2";
}

// Pins down both limits: a blast exactly at its radius still wounds, while an alarm exactly at 500
// units is already out of range.
TEST(ShieldTest, BlastsInFrontWoundItByTwoAndAnAlarmWithinItsRangeLengthensItsView) {
    struct Case {
        const char* name;
        bool facingRight;
        // The blast's centre relative to the shield. Straight above or below its centre (x 0)
        // counts as in front when it faces left, but not when it faces right.
        Vector2 offset;
        bool wounds;
    };
    const Case cases[] = {
        {"in front, at the radius", true, Vector2(100.0f, 0.0f), true},
        {"just past the radius", true, Vector2(100.5f, 0.0f), false},
        {"at its x, facing right", true, Vector2(0.0f, 50.0f), false},
        {"at its x, facing left", false, Vector2(0.0f, 50.0f), true},
        {"behind", false, Vector2(50.0f, 0.0f), false},
    };
    // Neighbours stand at least 300 units apart and a blast lies at most 100.5 from its own
    // shield, so it stays 199.5 or more from the others, outside its radius of 100.
    const float spots[] = {-1000.0f, -700.0f, -400.0f, 450.0f, 750.0f};
    PlayerDriver driver;
    std::vector<std::shared_ptr<Entity>> shields;
    std::vector<int> health;
    float viewAt500 = 0.0f;
    float viewAt499 = 0.0f;
    driver.script = [&](int frame) {
        if (frame == 1)
            HeroBehindTheWall();
        if (frame == 3)
            for (size_t i = 0; i < std::size(cases); ++i)
                shields.push_back(StandingShield(spots[i], cases[i].facingRight));
        if (frame == 5)
            for (size_t i = 0; i < std::size(cases); ++i) {
                ArrowExplosionEvent blast(100.0f, PositionOf(shields[i]) + cases[i].offset);
                kesh::EventDispatcher::getInstance().SendEvent(blast);
            }
        if (frame == 6) {
            for (const auto& shield : shields)
                health.push_back(ShieldOf(shield)->getHealth());
            const Vector2 at = PositionOf(SceneShield());
            // Sent before the near one, since a view already lengthened would hide its effect. Its
            // second point is the shield's own position, so the distance that matters is to the
            // first.
            AlarmEvent far(at + Vector2(0.0f, 500.0f), at);
            kesh::EventDispatcher::getInstance().SendEvent(far);
            viewAt500 = ShieldOf(SceneShield())->getViewLength();
            AlarmEvent near(at + Vector2(0.0f, 499.0f), at);
            kesh::EventDispatcher::getInstance().SendEvent(near);
            // Read with no frame in between: the alarm must have taken effect by the time
            // SendEvent returns.
            viewAt499 = ShieldOf(SceneShield())->getViewLength();
            PlayerDriver::Quit();
        }
    };
    RunShieldLevel(driver);
    ASSERT_EQ(health.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // A blast takes 2 of the 4 health; the other shields must be untouched, also by their
        // neighbours' blasts.
        EXPECT_EQ(health[i], cases[i].wounds ? 2 : 4);
    }
    EXPECT_FLOAT_EQ(viewAt500, 350.0f);
    EXPECT_FLOAT_EQ(viewAt499, 700.0f);
}

// Lets the shield see the hero, hides him once it attacks, and records it by frame number so that
// the checks can be placed relative to the frame the attack began.
TEST(ShieldTest, ChargesTheHeroItSeesAfterItsReactionSlidesOnAndStopsFlushAtTheWall) {
    PlayerDriver driver;
    StartedSounds started;
    struct Sample {
        std::string state;
        float x;
        bool ghost;
        float view;
        bool dust;
        bool right;
        // The x at which the planned patrol leg ends, that is, the node it is heading for.
        float legEnd;
    };
    std::map<int, Sample> samples;
    std::vector<std::string> sounds;
    std::shared_ptr<Entity> entity;
    int attack = -1;
    Vector2 seen;
    driver.script = [&](int frame) {
        if (frame == 1)
            HeroBehindTheWall();
        if (frame == 3)
            entity = StandingShield(450.0f, true,
                                    MakePathEntity("[" + PathNodeText({300.0f, kShieldY}) + ", " +
                                                   PathNodeText({600.0f, kShieldY}) + "]"));
        // The shield has walked about 15 units from 450 by now, so he stands some 295 ahead,
        // inside its normal view of 350.
        if (frame == 10)
            PlayerDriver::Place(Vector2(760.0f, PlayerDriver::kFloorY));
        if (!entity)
            return;
        const auto shield = ShieldOf(entity);
        // Happens once, on the first frame of the attack. The target is kept before the hero is
        // moved, for comparison with where he stood.
        if (attack < 0 && StateOf(*shield) == "Attack") {
            attack = frame;
            seen = shield->getAttackTarget();
            // Out of the way, behind the wall: the charge goes to the point where it saw him.
            HeroBehindTheWall();
        }
        for (const std::string& name : started.Take(entity))
            sounds.push_back(name);
        const auto dust = ShieldPart<ParticleSystemComponent>(entity, "particles");
        samples[frame] = {StateOf(*shield),
                          PositionOf(entity).x,
                          entity->GetComponent<CollisionComponent>()->ghost.value,
                          shield->getViewLength(),
                          dust->getFirstEmitter()->emit,
                          shield->isFacingRight(),
                          shield->getPatrolInterpolator().frames.at(0).end};
        if (frame == 120)
            PlayerDriver::Quit();
    };
    RunShieldLevel(driver);
    ASSERT_GT(attack, 0);
    EXPECT_NEAR(seen.x, 760.0f, 1.0f);
    EXPECT_TRUE(Has(sounds, "shield_charge"));
    // Still while it reacts (0.4 s), then about 720 units a second (800, less the grounded drag).
    const float start = samples[attack].x;
    // 22 frames are 0.37 s, just inside the reaction of 0.4 s (24 frames).
    EXPECT_NEAR(samples[attack + 22].x, start, 0.01f);
    // A walking shield is a ghost; an attacking one is solid, already during its reaction.
    EXPECT_FALSE(samples[attack + 1].ghost);
    EXPECT_FLOAT_EQ(samples[attack + 1].view, 700.0f);
    EXPECT_TRUE(samples[attack + 1].dust);
    // One frame's step once the charge is under way: 720 / 60 = 12 units.
    EXPECT_NEAR(samples[attack + 30].x - samples[attack + 29].x, 12.0f, 1.5f);
    // Past the point it slides on, and the wall (x 896) stops it flush: half its width off.
    int idle = -1;
    // The map runs in frame order, so the first match is the moment the charge ends.
    for (const auto& [frame, sample] : samples)
        if (frame > attack && sample.state == "Idle") {
            idle = frame;
            break;
        }
    ASSERT_GT(idle, 0);
    // Centre at 896 - 64 = 832, which is 72 units beyond the point at 760 it charged at.
    EXPECT_NEAR(samples[idle].x, 896.0f - 64.0f, 0.5f);
    EXPECT_FALSE(samples[idle].dust);
    // Looked at one frame later than the rest: the view need not be back to normal on the first
    // idle frame itself.
    EXPECT_FLOAT_EQ(samples[idle + 1].view, 350.0f);
    // The leg planned back to the node it walked to.
    EXPECT_FALSE(samples[idle].right);
    // From 832 the node at 600 lies to the left, hence the turn. It resumes the leg it broke off
    // and does not head for the other node at 300.
    EXPECT_FLOAT_EQ(samples[idle].legEnd, 600.0f);
}

// Runs both odd paths at once and stops when the one-node shield sets out on its second leg.
TEST(ShieldTest, ItWalksToItsOneNodeEveryLegAndTakesAPathWithoutNodesForNone) {
    PlayerDriver driver;
    std::shared_ptr<Entity> single;
    std::shared_ptr<Entity> empty;
    std::map<int, std::pair<std::string, float>> samples;
    // No index on either path, so a second leg that never began fails the check against 0.
    unsigned nodeLater = 9;
    float emptyX = 0.0f;
    driver.script = [&](int frame) {
        if (frame == 1) {
            HeroBehindTheWall();
            single =
                StandingShield(-500.0f, true, MakePathEntity("[" + PathNodeText({-300.0f, kShieldY}) + "]"));
            empty = StandingShield(500.0f, false, MakePathEntity("[]"));
        }
        if (!single)
            return;
        samples[frame] = {StateOf(*ShieldOf(single)), PositionOf(single).x};
        // A change from Idle to Patrol marks the start of the second leg, after the first walk and
        // its rest.
        if (frame > 1 && samples[frame - 1].first == "Idle" && samples[frame].first == "Patrol") {
            nodeLater = ShieldOf(single)->getNodeIndex();
            emptyX = PositionOf(empty).x;
            PlayerDriver::Quit();
        }
    };
    RunShieldLevel(driver);
    int idle = -1;
    for (const auto& [frame, sample] : samples)
        if (idle < 0 && sample.first == "Idle")
            idle = frame;
    ASSERT_GT(idle, 0);
    // 200 units at two cells a second, then the next leg to the same node.
    EXPECT_NEAR((idle - 2) * kFrame, 200.0f / 128.0f, 3 * kFrame);
    EXPECT_NEAR(samples[idle].second, -300.0f, 0.01f);
    EXPECT_EQ(nodeLater, 0u);
    EXPECT_FLOAT_EQ(emptyX, 500.0f) << "no walk to the world's origin";
    // One warning in the whole log: the empty path is reported once, not at each patrol, and the
    // one-node path not at all.
    size_t warnings = 0;
    for (size_t at = driver.log.find("has no node on its path"); at != std::string::npos;
         at = driver.log.find("has no node on its path", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u);
}

// Joins two enemies: a patroler fires at the hero, and the alarm this raises must reach a shield
// that cannot see him itself.
TEST(ShieldTest, APatrolersShotNearbyLengthensItsView) {
    PlayerDriver driver;
    // Shows that an alarm was really sent, so a view that stays short can be told from a patroler
    // that did not fire.
    struct Alarms : kesh::ListenerHandler {
        Alarms() { Subscribe<Alarms, const AlarmEvent>(this, &Alarms::On); }
        void On(const AlarmEvent&) { ++count; }
        int count = 0;
    } alarms;
    float before = 0.0f;
    float after = 0.0f;
    int alarmed = -1;
    driver.script = [&](int frame) {
        if (frame == 1)
            HeroBehindTheWall();
        // Within 500 units of the shield's walk, looking right past its cone.
        if (frame == 3) {
            const auto patroler = Factory::CreateArchetype("enemy_patroler", false);
            patroler->GetComponent<TransformComponent>()->transform.get().translation =
                Vector2(450.0f, kShieldY);
            // Set before the patroler is initialized. Looking right from 450 with a view of 400 it
            // reaches x 850, past the hero's place at 760.
            const auto behavior = patroler->GetComponent<PatrolerBehaviorComponent>();
            behavior->lookingRight.value = true;
            behavior->normalViewLength.value = 400.0f;
            patroler->RegisterAndInitialize();
        }
        // Out of the shield's own sight: even from the right end of its walk, 256 + 350 reaches
        // only 606. The longer view can thus come from the alarm alone.
        if (frame == 5)
            PlayerDriver::Place(Vector2(760.0f, PlayerDriver::kFloorY));
        const auto shield = ShieldOf(SceneShield());
        // Overwritten until the first alarm, so it ends up as the last view before it. The frame
        // that notices the alarm also reads the view after it, further down.
        if (alarms.count == 0)
            before = shield->getViewLength();
        else if (alarmed < 0)
            alarmed = frame;
        if (alarmed > 0) {
            after = shield->getViewLength();
            PlayerDriver::Quit();
        }
        // Gives up after 2.5 s without an alarm; alarmed is then still -1 and the first check
        // below reports it.
        if (frame == 150)
            PlayerDriver::Quit();
    };
    RunShieldLevel(driver);
    ASSERT_GT(alarmed, 0) << "the patroler fired";
    EXPECT_FLOAT_EQ(before, 350.0f);
    EXPECT_FLOAT_EQ(after, 700.0f);
}

} // namespace

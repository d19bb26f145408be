// The shield-bearer in the real game, on the player fixture's shield level (see ShieldLevel.h).
#include "game/enemies/ShieldBehaviorComponent.h"

#include "foundation/events/EventDispatcher.h"
#include "game/enemies/AlarmEvent.h"
#include "game/enemies/EnemyViewRenderableComponent.h"
#include "game/player/ExplosionEvents.h"
#include "game/player/PlayerControlComponent.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleSystemComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"

#include "../CheckpointFile.h"
#include "../InGameSupport.h"
#include "ShieldLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool Has(const std::vector<std::string>& sounds, const std::string& name) {
    return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
}

TEST(ShieldTest, PatrolsItsTwoNodesAtTwoCellsASecondRestingTwoSecondsAtEach) {
    PlayerDriver driver;
    struct Sample {
        std::string state;
        float x;
        float y;
        bool right;
        int flip;
        float view;
        bool ghost;
    };
    std::vector<Sample> samples;
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Place(Vector2(1150.0f, PlayerDriver::kFloorY));
        const auto entity = SceneShield();
        const auto shield = ShieldOf(entity);
        if (StateOf(*shield).empty())
            return;
        samples.push_back(
            {StateOf(*shield), PositionOf(entity).x, PositionOf(entity).y, shield->isFacingRight(),
             entity->GetComponent<GlowRenderableComponent>()->flip_axis.value, shield->getViewDirection(),
             entity->GetComponent<CollisionComponent>()->ghost.value});
        if (frame == 400)
            PlayerDriver::Quit();
    };
    RunShieldLevel(driver);
    // Runs of one state: the first leg (128 to node 1 at 256), a rest, the leg back to node 0, a rest.
    struct Run {
        std::string state;
        size_t from;
        size_t to;
    };
    std::vector<Run> runs;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (runs.empty() || runs.back().state != samples[i].state)
            runs.push_back({samples[i].state, i, i});
        runs.back().to = i;
    }
    ASSERT_GE(runs.size(), 4u);
    const auto seconds = [](const Run& run) { return static_cast<float>(run.to - run.from + 1) * kFrame; };
    EXPECT_EQ(runs[0].state, "Patrol");
    EXPECT_NEAR(seconds(runs[0]), 128.0f / 128.0f, 2.5f * kFrame);
    EXPECT_EQ(runs[1].state, "Idle");
    EXPECT_NEAR(seconds(runs[1]), 2.0f, 2.5f * kFrame) << "the idle wait is 2 s whatever the data says";
    EXPECT_EQ(runs[2].state, "Patrol");
    EXPECT_NEAR(seconds(runs[2]), 256.0f / 128.0f, 2.5f * kFrame);
    EXPECT_EQ(runs[3].state, "Idle");
    EXPECT_NEAR(samples[runs[1].from].x, 256.0f, 0.01f);
    EXPECT_NEAR(samples[runs[3].from].x, 0.0f, 0.01f);
    for (size_t leg : {size_t{0}, size_t{2}}) {
        const bool right = leg == 0;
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

TEST(ShieldTest, WithoutAPathItRestsAndPatrolsInPlace) {
    PlayerDriver driver;
    std::shared_ptr<Entity> shield;
    std::vector<std::string> states;
    float x = 0.0f;
    driver.script = [&](int frame) {
        if (frame == 1) {
            PlayerDriver::Place(Vector2(1150.0f, PlayerDriver::kFloorY));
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
    for (size_t i = 1; i < states.size(); ++i)
        if (states[i] == "Patrol" && states[i - 1] == "Idle")
            ++patrols;
    EXPECT_GE(patrols, 2) << "each 2 s rest ends in a patrol that is over at once";
}

struct StrikeCase {
    const char* name;
    const char* archetype;
    bool facingRight;
    float velocity;
    int damage;
    // "front", "back", "lethal" or "none".
    const char* expect;
};

TEST(ShieldTest, ArrowsOnTheShieldBreakAndChargeTheArcherThoseInTheBackWoundAndTurnIt) {
    const StrikeCase cases[] = {
        {"facing left, from the left", "arrow", false, 900.0f, 1, "front"},
        {"facing left, from the right", "arrow", false, -900.0f, 1, "back"},
        {"facing right, from the right", "arrow", true, -900.0f, 1, "front"},
        {"facing right, from the left", "arrow", true, 900.0f, 1, "back"},
        {"a dash arrow", "dash_arrow", false, -900.0f, 1, "none"},
        {"a last wound", "arrow", true, 900.0f, 4, "lethal"},
    };
    const float spots[] = {-1050.0f, -800.0f, -550.0f, -300.0f, 500.0f, 750.0f};
    PlayerDriver driver;
    std::vector<std::shared_ptr<Entity>> shields;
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
    std::vector<Result> results(std::size(cases));
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Place(Vector2(1150.0f, PlayerDriver::kFloorY));
        if (frame == 3)
            for (size_t i = 0; i < std::size(cases); ++i)
                shields.push_back(StandingShield(spots[i], cases[i].facingRight));
        if (frame == 5)
            for (size_t i = 0; i < std::size(cases); ++i) {
                const bool dash = std::string(cases[i].archetype) == "dash_arrow";
                const float from = spots[i] + (dash ? 0.0f : cases[i].velocity > 0.0f ? -110.0f : 110.0f);
                arrows.push_back(FlyingArrow(cases[i].archetype, Vector2(from, kShieldY), cases[i].velocity,
                                             cases[i].damage));
            }
        for (size_t i = 0; i < shields.size(); ++i)
            for (const std::string& name : started.Take(shields[i]))
                sounds[i].push_back(name);
        if (frame == 26) {
            for (size_t i = 0; i < std::size(cases); ++i) {
                const auto shield = ShieldOf(shields[i]);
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
        if (expect == "none") {
            EXPECT_EQ(result.health, 4);
            EXPECT_NE(result.state, "Attack");
            EXPECT_TRUE(sounds[i].empty());
            continue;
        }
        EXPECT_TRUE(result.arrowGone);
        if (expect == "front") {
            EXPECT_EQ(result.state, "Attack");
            EXPECT_EQ(result.health, 4);
            EXPECT_EQ(result.right, test.facingRight);
            EXPECT_NEAR(result.target, target, 20.0f);
            EXPECT_TRUE(Has(sounds[i], "arrow_break"));
            EXPECT_FALSE(Has(sounds[i], "hit_enemy"));
        } else if (expect == "back") {
            EXPECT_EQ(result.state, "Attack");
            EXPECT_EQ(result.health, 3);
            EXPECT_NEAR(result.bar, 0.75f, 1e-3f);
            EXPECT_EQ(result.right, !test.facingRight) << "turned to the archer";
            EXPECT_NEAR(result.target, target, 20.0f);
            EXPECT_TRUE(Has(sounds[i], "hit_enemy"));
            EXPECT_FALSE(Has(sounds[i], "arrow_break"));
        } else {
            EXPECT_EQ(result.state, "Dying");
            EXPECT_EQ(result.health, 0);
            EXPECT_NEAR(result.bar, 0.0f, 1e-3f);
            EXPECT_TRUE(Has(sounds[i], "enemy_death"));
        }
    }
}

TEST(ShieldTest, AnExplosiveArrowOnTheShieldIsBrokenAndStillBurstsInFrontOfIt) {
    PlayerDriver driver;
    std::shared_ptr<Entity> shield;
    int blasts = 0;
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
            PlayerDriver::Place(Vector2(1150.0f, PlayerDriver::kFloorY));
        if (frame == 3)
            shield = StandingShield(-600.0f, false);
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
    EXPECT_EQ(blasts, 1);
    EXPECT_TRUE(Has(sounds, "arrow_break"));
    EXPECT_EQ(state, "Attack");
    EXPECT_EQ(health, 2) << "the blast in front of it wounds it by 2";
}

TEST(ShieldTest, BlastsInFrontWoundItByTwoAndAnAlarmWithinItsRangeLengthensItsView) {
    struct Case {
        const char* name;
        bool facingRight;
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
    const float spots[] = {-1000.0f, -700.0f, -400.0f, 450.0f, 750.0f};
    PlayerDriver driver;
    std::vector<std::shared_ptr<Entity>> shields;
    std::vector<int> health;
    float viewAt500 = 0.0f;
    float viewAt499 = 0.0f;
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Place(Vector2(1150.0f, PlayerDriver::kFloorY));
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
            AlarmEvent far(at + Vector2(0.0f, 500.0f), at);
            kesh::EventDispatcher::getInstance().SendEvent(far);
            viewAt500 = ShieldOf(SceneShield())->getViewLength();
            AlarmEvent near(at + Vector2(0.0f, 499.0f), at);
            kesh::EventDispatcher::getInstance().SendEvent(near);
            viewAt499 = ShieldOf(SceneShield())->getViewLength();
            PlayerDriver::Quit();
        }
    };
    RunShieldLevel(driver);
    ASSERT_EQ(health.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(health[i], cases[i].wounds ? 2 : 4);
    }
    EXPECT_FLOAT_EQ(viewAt500, 350.0f);
    EXPECT_FLOAT_EQ(viewAt499, 700.0f);
}

TEST(ShieldTest, ChargesTheHeroItSeesAfterItsReactionSlidesOnAndStopsFlushAtTheWall) {
    PlayerDriver driver;
    StartedSounds started;
    struct Sample {
        std::string state;
        float x;
        bool ghost;
        float view;
        bool dust;
    };
    std::map<int, Sample> samples;
    std::vector<std::string> sounds;
    std::shared_ptr<Entity> entity;
    int attack = -1;
    Vector2 seen;
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Place(Vector2(1150.0f, PlayerDriver::kFloorY));
        if (frame == 3)
            entity = StandingShield(450.0f, true);
        if (frame == 10)
            PlayerDriver::Place(Vector2(760.0f, PlayerDriver::kFloorY));
        if (!entity)
            return;
        const auto shield = ShieldOf(entity);
        if (attack < 0 && StateOf(*shield) == "Attack") {
            attack = frame;
            seen = shield->getAttackTarget();
            // Out of the way, behind the wall: the charge goes to the point where it saw him.
            PlayerDriver::Place(Vector2(1150.0f, PlayerDriver::kFloorY));
        }
        for (const std::string& name : started.Take(entity))
            sounds.push_back(name);
        const auto dust = ShieldPart<ParticleSystemComponent>(entity, "particles");
        samples[frame] = {StateOf(*shield), PositionOf(entity).x,
                          entity->GetComponent<CollisionComponent>()->ghost.value, shield->getViewLength(),
                          dust->getFirstEmitter()->emit};
        if (frame == 120)
            PlayerDriver::Quit();
    };
    RunShieldLevel(driver);
    ASSERT_GT(attack, 0);
    EXPECT_NEAR(seen.x, 760.0f, 1.0f);
    EXPECT_TRUE(Has(sounds, "shield_charge"));
    // Still while it reacts (0.4 s), then about 720 units a second (800, less the grounded drag).
    const float start = samples[attack].x;
    EXPECT_NEAR(samples[attack + 22].x, start, 0.01f);
    EXPECT_FALSE(samples[attack + 1].ghost);
    EXPECT_FLOAT_EQ(samples[attack + 1].view, 700.0f);
    EXPECT_TRUE(samples[attack + 1].dust);
    EXPECT_NEAR(samples[attack + 30].x - samples[attack + 29].x, 12.0f, 1.5f);
    // Past the point it slides on, and the wall (x 896) stops it flush: half its width off.
    int idle = -1;
    for (const auto& [frame, sample] : samples)
        if (frame > attack && sample.state == "Idle") {
            idle = frame;
            break;
        }
    ASSERT_GT(idle, 0);
    EXPECT_NEAR(samples[idle].x, 896.0f - 64.0f, 0.5f);
    EXPECT_FALSE(samples[idle].dust);
    EXPECT_FLOAT_EQ(samples[idle + 1].view, 350.0f);
}

void Blast(const Vector2& at) {
    ArrowExplosionEvent blast(100.0f, at);
    kesh::EventDispatcher::getInstance().SendEvent(blast);
}

TEST(ShieldTest, DiesIntoADarkWreckThatACheckpointKeepsWhereItLay) {
    Utils::RemoveFile(CheckpointPath());
    PlayerDriver driver;
    driver.mostFrames = 400;
    StartedSounds started;
    int lastFrame = 0;
    int restarts = 0;
    int dying = -1;
    int dead = -1;
    Vector2 fellAt;
    bool neverClear = true;
    int coneAlphaAtStart = -1;
    int coneAlphaAtHalf = -1;
    bool deadChecked = false;
    Json::Value saved;
    std::vector<std::string> soundsAfterRestart;
    std::string stateAfterRestart;
    std::string stateAfterBlast;
    Vector2 wreckAfterRestart;
    int flipAfterRestart = -1;
    driver.script = [&](int frame) {
        if (frame < lastFrame)
            ++restarts;
        lastFrame = frame;
        const auto entity = SceneShield();
        const auto shield = ShieldOf(entity);
        const auto sprite = entity->GetComponent<GlowRenderableComponent>();
        const auto cone = entity->GetComponent<EnemyViewRenderableComponent>();
        if (restarts == 0) {
            if (frame == 1)
                PlayerDriver::Place(Vector2(1100.0f, PlayerDriver::kFloorY));
            if (frame == 3)
                StandingShield(500.0f, true);
            // Walking right: two blasts in front of it.
            if (frame == 40 || frame == 41)
                Blast(PositionOf(entity) + Vector2(50.0f, 0.0f));
            if (dying < 0 && StateOf(*shield) == "Dying") {
                dying = frame;
                fellAt = PositionOf(entity);
                coneAlphaAtStart = cone->color.value.a;
            }
            if (dying > 0 && frame == dying + 21)
                coneAlphaAtHalf = cone->color.value.a;
            if (dying > 0)
                // The colour blend may truncate a channel by one.
                neverClear = neverClear && sprite->color.value.a >= 254;
            if (dead < 0 && StateOf(*shield) == "Dead") {
                dead = frame;
                EXPECT_FALSE(entity->GetComponent<CollisionComponent>()->isActive());
                EXPECT_FALSE(cone->visible.value);
                EXPECT_FALSE(ShieldPart<RenderableComponent>(entity, "life_bar")->visible.value);
                EXPECT_FALSE(ShieldPart<RenderableComponent>(entity, "tank_light")->visible.value);
                EXPECT_EQ(sprite->color.value, Color(50, 50, 50, 255));
                const auto animation = entity->GetComponent<AnimationComponent>();
                EXPECT_EQ(animation->currentAnimation, "Die");
                EXPECT_EQ(animation->getCurrFrame(), 5);
                const auto path = Factory::FindObject("shield_path");
                EXPECT_TRUE(!path || !path->isAlive());
                deadChecked = true;
            }
            if (frame == 150)
                PlayerDriver::Place(Vector2(-900.0f, PlayerDriver::kFloorY));
            if (frame == 165) {
                saved = CheckpointFile();
                CollisionStartedEvent spikes;
                spikes.contactKind = 2;
                PlayerDriver::Control()->HandleContact(spikes);
            }
            return;
        }
        for (const std::string& name : started.Take(entity))
            soundsAfterRestart.push_back(name);
        if (frame == 3) {
            stateAfterRestart = StateOf(*shield);
            wreckAfterRestart = PositionOf(entity);
            flipAfterRestart = sprite->flip_axis.value & 1;
            Blast(PositionOf(entity) + Vector2(50.0f, 0.0f));
            Blast(PositionOf(entity) - Vector2(50.0f, 0.0f));
        }
        if (frame == 30) {
            stateAfterBlast = StateOf(*shield);
            PlayerDriver::Quit();
        }
    };
    RunShieldLevel(driver);
    ASSERT_GT(dying, 0);
    ASSERT_GT(dead, 0);
    EXPECT_TRUE(deadChecked);
    EXPECT_TRUE(neverClear) << "the sprite darkens, it never fades out";
    // "Die" is six frames of 0.12 s: the cone fades with it; the bar's 1.2 s fade ends last.
    EXPECT_NEAR(coneAlphaAtHalf, coneAlphaAtStart / 2.0f, 6.0f);
    EXPECT_NEAR((dead - dying) * kFrame, 1.2f, 3 * kFrame);
    // The checkpoint, taken after the death: the living stranger (no scene id) and the wreck.
    const Json::Value& alive = saved["enemies"]["alive_ids"];
    ASSERT_TRUE(alive.isArray()) << saved.toStyledString();
    bool strangerAlive = false;
    for (const Json::Value& id : alive) {
        EXPECT_NE(id.asUInt(), 31u);
        strangerAlive = strangerAlive || id.asUInt() == 4294967295u;
    }
    EXPECT_TRUE(strangerAlive);
    const Json::Value& wreck = saved["enemies_position_and_orientation"]["31"];
    EXPECT_NEAR(wreck["pos"][0].asFloat(), fellAt.x, 0.01f);
    EXPECT_FALSE(wreck["orientation"].asBool()) << "it died facing right";
    // After the restart: the wreck where it fell, as it faced, dead from the start and silent; a
    // blast in front of a wreck changes nothing.
    ASSERT_EQ(restarts, 1);
    EXPECT_EQ(stateAfterRestart, "Dead");
    EXPECT_NEAR(wreckAfterRestart.x, fellAt.x, 0.01f);
    EXPECT_EQ(flipAfterRestart, 0);
    EXPECT_FALSE(Has(soundsAfterRestart, "enemy_death"));
    EXPECT_EQ(stateAfterBlast, "Dead");
}

TEST(ShieldTest, AGlimpsedArrowMakesItLookAroundAndWalkOnTheWayItWent) {
    PlayerDriver driver;
    driver.mostFrames = 400;
    struct Sample {
        std::string state;
        bool right;
        float x;
    };
    std::map<int, Sample> samples;
    driver.script = [&](int frame) {
        const auto entity = SceneShield();
        const auto shield = ShieldOf(entity);
        if (frame == 1)
            PlayerDriver::Place(Vector2(1100.0f, PlayerDriver::kFloorY));
        // Walking right to node 1: a shot arrow hangs ahead in its cone.
        if (frame == 20) {
            const auto arrow = FlyingArrow("arrow", PositionOf(entity) + Vector2(200.0f, 20.0f), 0.0f);
            PlayerDriver::Control()->GetShotArrows().push_back(arrow);
        }
        samples[frame] = {StateOf(*shield), shield->isFacingRight(), PositionOf(entity).x};
        if (frame > 60 && samples[frame - 1].state == "Idle" && samples[frame].state == "Patrol")
            samples[frame].state = "walking on";
        if (frame > 60 && samples[frame - 40].state == "walking on")
            PlayerDriver::Quit();
    };
    RunShieldLevel(driver);
    int damaged = -1;
    int idle = -1;
    int walkingOn = -1;
    std::vector<int> turns;
    for (const auto& [frame, sample] : samples) {
        if (damaged < 0 && sample.state == "Damaged")
            damaged = frame;
        if (damaged > 0 && idle < 0 && sample.state == "Damaged" && frame > damaged &&
            sample.right != samples[frame - 1].right)
            turns.push_back(frame - damaged);
        if (damaged > 0 && idle < 0 && sample.state == "Idle")
            idle = frame;
        if (sample.state == "walking on")
            walkingOn = frame;
    }
    ASSERT_GT(damaged, 0);
    ASSERT_GT(idle, 0);
    ASSERT_GT(walkingOn, 0);
    EXPECT_NEAR((idle - damaged) * kFrame, 3.0f, 2 * kFrame);
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_NEAR(turns[0] * kFrame, 1.0f, 2 * kFrame);
    EXPECT_NEAR(turns[1] * kFrame, 2.0f, 2 * kFrame);
    // As before the glimpse: facing node 1, on to it.
    EXPECT_TRUE(samples[idle].right);
    EXPECT_TRUE(samples[walkingOn + 10].right);
    EXPECT_GT(samples[walkingOn + 39].x, samples[walkingOn].x);
}

TEST(ShieldTest, ACinematicParksItInactiveUntilAnArrowStrikes) {
    PlayerDriver driver;
    std::shared_ptr<Entity> entity;
    std::string parked;
    bool cleared = false;
    std::string parkedLater;
    std::string struck;
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Place(Vector2(1100.0f, PlayerDriver::kFloorY));
        if (frame == 3)
            entity = StandingShield(-600.0f, false);
        if (!entity)
            return;
        const auto shield = ShieldOf(entity);
        // The scene switch, read by its first patrol update.
        if (frame == 4)
            shield->cinematicProperty.value = true;
        if (frame == 8) {
            parked = StateOf(*shield);
            cleared = !shield->cinematicProperty.value;
        }
        if (frame == 60) {
            parkedLater = StateOf(*shield);
            FlyingArrow("arrow", PositionOf(entity) - Vector2(110.0f, 0.0f), 900.0f);
        }
        if (frame == 80) {
            struck = StateOf(*shield);
            PlayerDriver::Quit();
        }
    };
    RunShieldLevel(driver);
    EXPECT_EQ(parked, "Inactive");
    EXPECT_TRUE(cleared);
    EXPECT_EQ(parkedLater, "Inactive");
    EXPECT_EQ(struck, "Attack");
}

TEST(ShieldTest, ItsSpriteStandsInPlaceMirroredFacingLeftAndDarkAsAWreck) {
    PlayerDriver driver;
    driver.mostFrames = 300;
    std::shared_ptr<Entity> entity;
    // The shield plate lies 24 to 44 units ahead of the centre (between its rivets here), the tank
    // as far behind it.
    const Vector2 ahead(34.0f, -10.0f);
    std::array<unsigned char, 4> rightFront{};
    std::array<unsigned char, 4> rightBack{};
    std::array<unsigned char, 4> leftFront{};
    std::array<unsigned char, 4> leftBack{};
    std::array<unsigned char, 4> wreck{};
    int dead = -1;
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Place(Vector2(1100.0f, PlayerDriver::kFloorY));
        if (frame == 3)
            entity = StandingShield(-500.0f, true);
        if (frame == 12)
            ShieldOf(entity)->SetFacing(false);
        if (frame == 20 || frame == 21)
            Blast(PositionOf(entity) - Vector2(50.0f, 0.0f));
        if (entity && dead < 0 && StateOf(*ShieldOf(entity)) == "Dead")
            dead = frame;
        if (dead > 0 && frame == dead + 3)
            PlayerDriver::Quit();
    };
    driver.drawn = [&](int frame) {
        if (!entity)
            return;
        const auto camera = ingame::LayerCamera("ObjectsLayer");
        const Vector2 at = PositionOf(entity);
        if (frame == 10) {
            rightFront = PlayerDriver::PixelAt(camera->WorldToView(at + ahead));
            rightBack = PlayerDriver::PixelAt(camera->WorldToView(at - Vector2(ahead.x, -ahead.y)));
        }
        if (frame == 16) {
            leftFront = PlayerDriver::PixelAt(camera->WorldToView(at - Vector2(ahead.x, -ahead.y)));
            leftBack = PlayerDriver::PixelAt(camera->WorldToView(at + ahead));
        }
        if (dead > 0 && frame == dead + 2)
            wreck = PlayerDriver::PixelAt(camera->WorldToView(at - Vector2(ahead.x, -ahead.y)));
    };
    RunShieldLevel(driver);
    ASSERT_GT(dead, 0);
    // Under the level's darkness: the lit metal plate well above the tank's dark steel.
    const auto light = [](const std::array<unsigned char, 4>& pixel) {
        return pixel[0] + pixel[1] + pixel[2];
    };
    EXPECT_GT(light(rightFront), 2 * light(rightBack))
        << ingame::Rgb(rightFront) << " / " << ingame::Rgb(rightBack);
    EXPECT_GT(light(leftFront), 2 * light(leftBack))
        << ingame::Rgb(leftFront) << " / " << ingame::Rgb(leftBack);
    // The wreck's plate: the metal times its dark colour.
    EXPECT_LT(3 * light(wreck), light(leftFront)) << ingame::Rgb(wreck);
}

} // namespace

// The patroling gunner in the real game, on the player fixture's patrol level: a floor whose top is
// y -192, a tile wall at x 896 to 960, a path of four nodes at x 0, 200, 400 and 600, and the
// patroler standing at x 300 facing left.
#include "game/enemies/PatrolerBehaviorComponent.h"

#include "foundation/events/EventDispatcher.h"
#include "foundation/events/ListenerHandler.h"
#include "game/enemies/AlarmEvent.h"
#include "game/enemies/EnemyViewRenderableComponent.h"
#include "game/player/ArrowLogicComponent.h"
#include "game/player/ExplosionEvents.h"
#include "game/player/PlayerControlComponent.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"
#include "platform/Random.h"

#include "PatrolerLevel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Turns frame counts into seconds at 60 frames a second.
constexpr float kFrame = 1.0f / 60.0f;

// Keeps the origin and target of each alarm sent while it exists. The tests count these as shots
// and read the barrel and the aim from them.
struct Alarms : kesh::ListenerHandler {
    Alarms() { Subscribe<Alarms, const AlarmEvent>(this, &Alarms::OnAlarm); }
    void OnAlarm(const AlarmEvent& event) { sent.push_back({event.origin, event.target}); }
    std::vector<std::pair<Vector2, Vector2>> sent;
};

// Creates the arrow far from the patroler, so that it takes effect only through Strike. The
// archetype is "arrow" whatever the name, so a dash or sticky arrow differs from a plain one just
// by the name set here. The sign of the velocity tells which side the arrow came from.
std::shared_ptr<Entity> StrikingArrow(const std::string& name, int damage, float velocityX) {
    const auto arrow = Factory::CreateArchetypeAt("arrow", Vector2(-1000.0f, 300.0f));
    arrow->setName(name);
    arrow->GetDerivedComponent<ArrowLogicComponent>()->damage = damage;
    arrow->GetComponent<PhysicsComponent>()->velocity = Vector2(velocityX, 0.0f);
    return arrow;
}

// Sends the collision event straight to the patroler, so a hit lands in a chosen frame without a
// physical contact, and several can land in the same one.
void Strike(const std::shared_ptr<Entity>& arrow) {
    CollisionStartedEvent hit;
    hit.other = arrow;
    PatrolerEntity()->SendEvent(hit);
}

TEST(PatrolerTest, WalksLegsBetweenTheInnerNodesAtItsSpeedFacingTheWay) {
    PlayerDriver driver;
    struct Sample {
        std::string state;
        float x;
        float y;
        bool right;
        int flip;
        int glowFlip;
        float view;
    };
    std::vector<Sample> samples;
    driver.script = [&](int frame) {
        // Puts the hero 1400 units away from the patroler, so that the patrol isn't broken off by
        // seeing him.
        if (frame == 2)
            PlayerDriver::Place(Vector2(-1100.0f, PlayerDriver::kFloorY));
        const auto patroler = Patroler();
        samples.push_back({StateOf(*patroler), PatrolerPosition().x, PatrolerPosition().y,
                           patroler->lookingRight.value, Body()->flip_axis.value,
                           PatrolerEntity()->GetComponent<GlowRenderableComponent>()->flip_axis.value,
                           patroler->getViewDirection()});
        if (frame == 560)
            PlayerDriver::Quit();
    };
    driver.Run(kPatrolLevel);
    // Legs: runs of "Patrol" after the first rest, each from one inner node to the other.
    int legs = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        // A leg begins where "Patrol" follows another state. The first 30 samples, half a second,
        // are passed over.
        if (samples[i].state != "Patrol" || samples[i - 1].state == "Patrol" || i < 30)
            continue;
        // The last sample before the leg gives its start and the first sample after it gives its
        // end, since both are taken at rest.
        const float from = samples[i - 1].x;
        size_t end = i;
        while (end < samples.size() && samples[end].state == "Patrol")
            ++end;
        // A leg cut off by the end of the run has no end point to measure, so it isn't counted.
        if (end == samples.size())
            break;
        const float to = samples[end].x;
        ++legs;
        SCOPED_TRACE("leg from " + std::to_string(from));
        // x 300 is accepted as a start, because the first leg may begin where the patroler was
        // placed, but not as an end.
        EXPECT_TRUE(std::fabs(from - 200.0f) < 0.5f || std::fabs(from - 400.0f) < 0.5f ||
                    std::fabs(from - 300.0f) < 0.5f);
        EXPECT_TRUE(std::fabs(to - 200.0f) < 0.01f || std::fabs(to - 400.0f) < 0.01f) << to;
        // |dx| / 64 cells at 0.45 s a cell.
        const float seconds = static_cast<float>(end - i) * kFrame;
        // A full leg of 200 units is 3.125 cells, or about 1.41 s; the half leg from 300 is about
        // 0.70 s.
        EXPECT_NEAR(seconds, std::fabs(to - from) / 64.0f * 0.45f, 2.5f * kFrame);
        const bool right = to > from;
        for (size_t k = i; k < end; ++k) {
            EXPECT_EQ(samples[k].right, right);
            // The lowest bit of flip_axis mirrors the image left to right. It is clear when facing
            // right, so the artwork is drawn facing right.
            EXPECT_EQ(samples[k].flip & 1, right ? 0 : 1);
            EXPECT_EQ(samples[k].glowFlip & 1, right ? 0 : 1) << "the glow lies over the body";
            EXPECT_FLOAT_EQ(samples[k].view, right ? 0.0f : 180.0f);
        }
    }
    // Without this the loop could pass by finding no legs at all.
    EXPECT_GE(legs, 2);
    for (const Sample& sample : samples) {
        // The floor's top is y -192, so the body's centre stays 56 units above it, both walking
        // and resting.
        EXPECT_FLOAT_EQ(sample.y, -136.0f);
        // Both addresses lie in the same vector, so comparing them compares indices: the first
        // eleven samples are left out.
        if (sample.state == "Idle" && &sample > &samples[10]) {
            EXPECT_TRUE(std::fabs(sample.x - 200.0f) < 0.01f || std::fabs(sample.x - 400.0f) < 0.01f ||
                        std::fabs(sample.x - 300.0f) < 0.01f)
                << sample.x;
        }
    }
}

TEST(PatrolerTest, ItsBodyAnimationStepsOnceAFrameThoughThreeRenderablesShareIt) {
    PlayerDriver driver;
    std::vector<float> timers;
    driver.script = [&](int frame) {
        // Four samples in a row give three differences to check.
        if (frame >= 20 && frame < 24)
            timers.push_back(PatrolerEntity()->GetComponent<AnimationComponent>()->getFrameTimer());
        if (frame == 24)
            PlayerDriver::Quit();
    };
    driver.Run(kPatrolLevel);
    // Adding 0.25 and taking the remainder hides an animation step. If the timer goes from 0.24 to
    // 0.0067, the difference is -0.2333, which becomes 0.0167, one frame. A timer advanced once
    // for each renderable would show a multiple of that.
    ASSERT_EQ(timers.size(), 4u);
    // Resting in "Idle", a quarter of a second a frame: the timer gains one frame's time, a step
    // taking a quarter of a second off it.
    for (size_t i = 1; i < timers.size(); ++i)
        EXPECT_NEAR(std::fmod(timers[i] - timers[i - 1] + 0.25f, 0.25f), kFrame, 1e-4f);
}

TEST(PatrolerTest, AimStepsMirrorTheBackAndTurnTheTurretBetweenTheDrawnAngles) {
    // An aim beyond 90 degrees either way is mirrored first: 100 becomes 80 on step 6, drawn at
    // 75, and the remaining 5 turns the mirrored turret by -5. At exactly -90 nothing is mirrored
    // yet, and step 0, drawn at -75, leaves -15.
    struct Case {
        float angle;
        int step;
        bool mirrored;
        float turret;
    };
    // The data's steps turn the turret by the angle less the step's drawn angle.
    const Case cases[] = {
        {0, 3, false, 0},   {45, 5, false, 0},    {100, 6, true, -5},
        {-100, 0, true, 5}, {-90, 0, false, -15}, {179, 3, true, -1},
    };
    InPatrolLevel([&] {
        const auto patroler = Patroler();
        // The cases run one after another on the same patroler, so an unmirrored case after a
        // mirrored one, such as -90 after -100, also checks that the flip is taken back.
        for (const Case& test : cases) {
            SCOPED_TRACE(test.angle);
            EXPECT_EQ(patroler->AimAt(test.angle, true), test.step);
            for (const char* part : {"top_part", "bot_part_front", "bot_part_back"})
                EXPECT_EQ(PartRenderable(part)->flip_axis.value & 1, test.mirrored ? 1 : 0) << part;
            EXPECT_EQ(Body()->flip_axis.value & 1, test.mirrored ? 1 : 0);
            EXPECT_NEAR(PartTransform("top_part")->transform.get().orientation, test.turret, 1e-3f);
            EXPECT_EQ(PartAnimation("top_part")->getCurrFrame(), test.step);
            EXPECT_EQ(PartAnimation("bot_part_back")->getCurrFrame(), test.step);
        }
    });
}

TEST(PatrolerTest, BulletsFlyAlongTheAimWithinTheSpreadAndRaiseTheAlarm) {
    for (const float precision : {0.0f, 4.0f}) {
        SCOPED_TRACE(precision);
        // Seeds the spread, so each precision sees the same draws from run to run.
        platform::SeedRandom(7);
        InPatrolLevel([&] {
            // Listening starts inside the check, so the count at the end covers just the bullets
            // fired here.
            Alarms alarms;
            const auto patroler = Patroler();
            patroler->shoot_precision = precision;
            // Both start outside the range of atan2, -180 to 180, so the first bullet sets them.
            float lowest = 360.0f;
            float highest = -360.0f;
            for (int shot = 0; shot < 20; ++shot) {
                // Aiming along (1, 1) means 45 degrees, so a precision of 4 allows 41 to 49.
                patroler->FireBullet(true, Vector2(1.0f, 1.0f));
                std::shared_ptr<Entity> bullet;
                for (const auto& found : Factory::FindObjects("bullet"))
                    if (found->isAlive())
                        bullet = found;
                ASSERT_TRUE(bullet);
                // The renamed bullet drops out of the next lookup, which then finds just the newly
                // fired one.
                bullet->setName("fired");
                const auto body = bullet->GetComponent<PhysicsComponent>();
                const float angle = std::atan2(body->velocity.y, body->velocity.x) * 180.0f / 3.1415927f;
                EXPECT_NEAR(body->velocity.Length(), 700.0f, 0.01f);
                // Without gravity the velocity keeps the angle it was fired at.
                EXPECT_FALSE(body->gravity);
                EXPECT_NEAR(bullet->GetComponent<TransformComponent>()->transform.get().orientation, angle,
                            1e-3f);
                lowest = std::min(lowest, angle);
                highest = std::max(highest, angle);
            }
            EXPECT_GE(lowest, 45.0f - precision - 1e-3f);
            EXPECT_LE(highest, 45.0f + precision + 1e-3f);
            if (precision == 0.0f)
                EXPECT_NEAR(highest - lowest, 0.0f, 1e-3f);
            else
                EXPECT_GT(highest - lowest, 2.0f);
            // One alarm for each of the twenty bullets.
            ASSERT_EQ(alarms.sent.size(), 20u);
            EXPECT_EQ(alarms.sent.front().first.x, patroler->getBarrelPosition().x);
        });
    }
}

TEST(PatrolerTest, SeesTheHeroInItsConeChargesAndShootsEveryIntervalWhileTheLineIsClear) {
    PlayerDriver driver;
    Alarms alarms;
    int placed = -1;
    int shootFrom = -1;
    std::vector<int> shots;
    std::vector<Vector2> targets;
    bool chargedBeforeFirst = false;
    driver.script = [&](int frame) {
        const auto patroler = Patroler();
        if (frame == 5) {
            // 150 units to the left of the patroler, on the side it faces.
            PlayerDriver::Place(Vector2(150.0f, PlayerDriver::kFloorY));
            // One bullet is enough to kill the hero, and the test needs him standing there for at
            // least three shots.
            PlayerDriver::Control()->ToggleInvulnerability();
            placed = frame;
        }
        if (shootFrom < 0 && StateOf(*patroler) == "Shoot")
            shootFrom = frame;
        // This comes before the shot is recorded below, so charging still counts in the frame in
        // which the first alarm is noticed.
        if (shots.empty() && patroler->isCharging())
            chargedBeforeFirst = true;
        if (alarms.sent.size() > shots.size()) {
            shots.push_back(frame);
            targets.push_back(alarms.sent.back().second);
        }
        if (frame == 260)
            PlayerDriver::Quit();
    };
    driver.Run(kPatrolLevel);
    ASSERT_GT(shootFrom, 0);
    // Seen at the next sight test, in "Shoot" at the update after.
    EXPECT_LE(shootFrom - placed, 8);
    // With "Shoot" by frame 13 at the latest, the shots fall 36, 108 and 180 frames later, near
    // frame 193, which leaves room before the end at 260.
    ASSERT_GE(shots.size(), 3u);
    // Half the 1.2 s interval first, then the whole of it.
    EXPECT_NEAR((shots[0] - shootFrom) * kFrame, 0.6f, 3 * kFrame);
    EXPECT_NEAR((shots[1] - shots[0]) * kFrame, 1.2f, 3 * kFrame);
    EXPECT_NEAR((shots[2] - shots[1]) * kFrame, 1.2f, 3 * kFrame);
    EXPECT_TRUE(chargedBeforeFirst);
    // The target follows the hero's x and not a fixed point along the cone.
    for (const Vector2& target : targets)
        EXPECT_NEAR(target.x, 150.0f, 4.0f);
    EXPECT_EQ(alarms.sent.size(), shots.size());
}

TEST(PatrolerTest, StruckFromBehindItShootsTheHeroThereFromTheBarrelItShows) {
    PlayerDriver driver;
    Alarms alarms;
    std::string state;
    driver.script = [&](int frame) {
        if (frame == 5) {
            // Behind the patroler, which stands at x 300 facing left, so the cone alone wouldn't
            // show him.
            PlayerDriver::Place(Vector2(450.0f, PlayerDriver::kFloorY));
            PlayerDriver::Control()->ToggleInvulnerability();
            // Flying right: it keeps facing left, away from the hero.
            Strike(StrikingArrow("arrow", 1, 900.0f));
        }
        // Keeps the state of the frame in which the first alarm is noticed; later ones don't
        // overwrite it.
        if (!alarms.sent.empty() && state.empty())
            state = StateOf(*Patroler());
        if (frame == 120)
            PlayerDriver::Quit();
    };
    driver.Run(kPatrolLevel);
    ASSERT_FALSE(alarms.sent.empty()) << "the hit patroler sees all round";
    EXPECT_EQ(state, "Shoot");
    // The body is centred on x 300, so an origin beyond 330 can't be the barrel of the left-facing
    // pose.
    EXPECT_GT(alarms.sent.front().first.x, 330.0f) << "the barrel on the hero's side";
}

TEST(PatrolerTest, ItsBulletKillsTheHero) {
    PlayerDriver driver;
    driver.script = [&](int frame) {
        if (frame == 5)
            PlayerDriver::Place(Vector2(150.0f, PlayerDriver::kFloorY));
        if (frame == 120)
            PlayerDriver::Quit();
    };
    driver.Run(kPatrolLevel);
    // The first shot needs about 36 frames of "Shoot" after the hero is placed at frame 5, so an
    // earlier death would have some other cause.
    EXPECT_GT(driver.FirstFrameIn("Die"), 40);
}

TEST(PatrolerTest, ArrowsWoundTurnAndKillItWhileADashArrowPassesBy) {
    // One entry lists the name and damage of the arrows that strike in the same frame, and the
    // state expected two frames later.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> arrows;
        const char* state;
        int health;
    };
    const Case cases[] = {
        {"a plain arrow", {{"arrow", 1}}, "Damaged", 2},
        {"a dash arrow", {{"dash_arrow", 1}}, "Idle", 3},
        {"a sticky arrow", {{"sticky_arrow", 1}}, "Damaged", 2},
        {"two in a frame, the lethal last", {{"arrow", 1}, {"arrow", 2}}, "Dying", 0},
        {"two in a frame, the lethal first", {{"arrow", 2}, {"arrow", 1}}, "Dying", 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        PlayerDriver driver;
        // Weak pointers let the test see whether a hit used the arrow up without keeping it alive
        // itself.
        std::vector<std::weak_ptr<Entity>> arrows;
        std::vector<bool> arrowsAlive;
        std::string stateAfter;
        std::string stateLater;
        bool facingRight = false;
        float bar = -1.0f;
        int sparks = 0;
        driver.script = [&](int frame) {
            if (frame == 2)
                PlayerDriver::Place(Vector2(-1100.0f, PlayerDriver::kFloorY));
            if (frame == 20)
                for (const auto& [name, damage] : test.arrows) {
                    // A negative velocity means the arrow flies left and so came from the right,
                    // behind the patroler, which has to turn round.
                    const auto arrow = StrikingArrow(name, damage, -900.0f);
                    arrows.push_back(arrow);
                    Strike(arrow);
                }
            if (frame == 22) {
                stateAfter = StateOf(*Patroler());
                for (const auto& arrow : arrows)
                    arrowsAlive.push_back(!arrow.expired() && arrow.lock()->isAlive());
                facingRight = Patroler()->lookingRight.value;
                // Either set of sparks can be drawn for a hit, so both names are counted together.
                for (const char* name : {"patroler_spark_particles1", "patroler_spark_particles2"})
                    sparks += static_cast<int>(Factory::FindObjects(name).size());
            }
            // Read 40 frames after the strike rather than at once, well before a dying patroler's
            // bar fades out.
            if (frame == 60)
                bar = PartComponent<LifeBarRenderableComponent>("life_bar")->getPercentage();
            // Five frames after the two seconds of "Damaged" that began with the strike at frame
            // 20.
            if (frame == 20 + 2 * 60 + 5) {
                stateLater = StateOf(*Patroler());
                PlayerDriver::Quit();
            }
        };
        driver.Run(kPatrolLevel);
        EXPECT_EQ(stateAfter, test.state);
        // The dash arrow is the one that passes by: it must stay alive and cause no sparks, while
        // the others are used up.
        const bool dash = std::string(test.arrows[0].first) == "dash_arrow";
        for (const bool alive : arrowsAlive)
            EXPECT_EQ(alive, dash);
        // Each arrow that hits gives one set of sparks, including one that arrives in the same
        // frame after the lethal one.
        EXPECT_EQ(sparks, dash ? 0 : static_cast<int>(test.arrows.size()));
        if (std::string(test.state) == "Damaged") {
            EXPECT_TRUE(facingRight) << "turned to where the arrow came from";
            // One point of damage out of 3 health leaves two thirds.
            EXPECT_NEAR(bar, 2.0f / 3.0f, 1e-3f);
            EXPECT_NE(stateLater, "Damaged") << "two seconds of it";
        }
        if (std::string(test.state) == "Dying") {
            EXPECT_NEAR(bar, 0.0f, 1e-3f);
        }
    }
}

TEST(PatrolerTest, ABlastKillsItOnlyInsideItsRadius) {
    struct Case {
        float distance;
        bool dies;
    };
    // The radius is 150 in both cases and the limit itself is outside: 149 kills, 150 doesn't.
    for (const Case& test : {Case{149.0f, true}, Case{150.0f, false}}) {
        SCOPED_TRACE(test.distance);
        PlayerDriver driver;
        std::string state;
        driver.script = [&](int frame) {
            if (frame == 10) {
                // The blast is straight above the patroler's position, so the offset's length is
                // exactly the distance tested.
                ArrowExplosionEvent blast(150.0f, PatrolerPosition() + Vector2(0.0f, test.distance));
                kesh::EventDispatcher::getInstance().SendEvent(blast);
            }
            // Two frames leave time for the event to change the state.
            if (frame == 12) {
                state = StateOf(*Patroler());
                PlayerDriver::Quit();
            }
        };
        driver.Run(kPatrolLevel);
        EXPECT_EQ(state == "Dying", test.dies);
    }
}

TEST(PatrolerTest, DiesIntoADarkWreckAndTakesItsPathAlong) {
    PlayerDriver driver;
    int dying = -1;
    int dead = -1;
    int die = -1;
    int lampAtStart = -1;
    int lampAtHalf = -1;
    bool checked = false;
    driver.script = [&](int frame) {
        // Three strikes of damage 1 in one frame use up its 3 health.
        if (frame == 10)
            for (int strike = 0; strike < 3; ++strike)
                Strike(StrikingArrow("arrow", 1, 900.0f));
        const auto patroler = Patroler();
        // Notes the first frame of "Dying" and the lamp's alpha in it, the value the fade is
        // measured against.
        if (dying < 0 && StateOf(*patroler) == "Dying") {
            dying = frame;
            lampAtStart = PartRenderable("tank_light")->color.value.a;
        }
        // 21 frames are 0.35 s, half of the 0.7 s fade.
        if (dying > 0 && frame == dying + 21)
            lampAtHalf = PartRenderable("tank_light")->color.value.a;
        if (die < 0 && PatrolerEntity()->GetComponent<AnimationComponent>()->currentAnimation == "Die")
            die = frame;
        if (dead < 0 && StateOf(*patroler) == "Dead")
            dead = frame;
        // Frame 300 is a limit in case "Dead" never comes; otherwise the wreck is looked at five
        // frames after it does, once the changes have been applied.
        if (frame == 300 || (dead > 0 && frame == dead + 5)) {
            // Quit doesn't leave this function, so the checks below still run in the same call.
            PlayerDriver::Quit();
            const auto entity = PatrolerEntity();
            EXPECT_FALSE(entity->GetComponent<CollisionComponent>()->isActive());
            EXPECT_FALSE(entity->GetComponent<EnemyViewRenderableComponent>()->visible.value);
            EXPECT_EQ(Body()->color.value, Color(50, 50, 50, 255));
            const auto animation = entity->GetComponent<AnimationComponent>();
            EXPECT_EQ(animation->currentAnimation, "Die");
            // The animation stays stopped on this frame of "Die", which is what the wreck looks
            // like from then on.
            EXPECT_EQ(animation->getCurrFrame(), 5);
            EXPECT_FALSE(animation->play);
            EXPECT_FALSE(PartRenderable("life_bar")->visible.value);
            const auto path = Factory::FindObject("patrol_path");
            // The path may already be removed or still be found but no longer alive.
            EXPECT_TRUE(!path || !path->isAlive());
            checked = true;
        }
    };
    driver.Run(kPatrolLevel);
    // The checks on the wreck sit in the script and would be missed silently if their frame were
    // never reached.
    EXPECT_TRUE(checked);
    ASSERT_GT(dying, 0);
    ASSERT_GT(dead, 0);
    // The lamp fades over 0.7 s, then the body darkens through "Die" while the bar fades out.
    EXPECT_NEAR((die - dying) * kFrame, 0.7f, 2 * kFrame);
    // 1.9 s in all, about 114 frames from the strike at frame 10, so it ends well before the limit
    // of 300.
    EXPECT_NEAR((dead - dying) * kFrame, 0.7f + 1.2f, 3 * kFrame);
    // The tolerance grows with the starting alpha: from 255, half is 127.5 and about 14.8 either
    // way is allowed, which covers a frame or two of the fade.
    EXPECT_NEAR(lampAtHalf, lampAtStart / 2.0f, 2.0f + lampAtStart * 0.05f);
}

} // namespace

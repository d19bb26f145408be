// What wounds and drops the drone, in the real game: arrows through the real collision pass,
// blasts, the fall onto the floor, the rail and the deadly strip, and the wrecks a checkpoint keeps.
#include "foundation/events/EventDispatcher.h"
#include "game/enemies/EnemyViewRenderableComponent.h"
#include "game/player/ArrowLogicComponent.h"
#include "game/player/ExplosionEvents.h"
#include "game/player/PlayerControlComponent.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"

#include "../CheckpointFile.h"
#include "../player/PlayerDriver.h"
#include "DroneLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <set>

namespace {

// A script called once a frame stages hits on drones in a running level and notes what follows in
// locals, most of which are checked once Run returns. Shoot puts a flying arrow into the level,
// while Blast sends the explosion event with no arrow involved. The state and sound helpers from
// DroneLevel.h are polled frame by frame, so the order of steps within a script matters. The last
// test also kills the hero, to compare the wrecks before and after a restart.
constexpr float kDegrees = 180.0f / 3.1415927f;

// The entity is built from one archetype but may carry another name, so a case can change the name
// alone. The orientation follows the velocity: (0, -600) gives atan2(-600, 0), or -90 degrees.
// Damage is written only where an ArrowLogicComponent is found.
std::shared_ptr<Entity> Shoot(const std::string& archetype, const std::string& name, const Vector2& at,
                              const Vector2& velocity, int damage) {
    const auto arrow = Factory::CreateArchetypeAt(archetype, at);
    arrow->setName(name);
    arrow->GetComponent<TransformComponent>()->transform.get().orientation =
        std::atan2(velocity.y, velocity.x) * kDegrees;
    if (const auto logic = arrow->GetDerivedComponent<ArrowLogicComponent>())
        logic->damage = damage;
    arrow->GetComponent<PhysicsComponent>()->velocity = velocity;
    return arrow;
}

// The bar hangs below the drone's "image" part, not below the drone itself. The drone and its
// image are dereferenced on the way, so both must still exist.
std::shared_ptr<LifeBarRenderableComponent> Bar(const std::string& name = "enemy_drone") {
    return DronePart("image", name)
        ->GetComponent<ObjectHierarchyComponent>()
        ->GetChildComponent<LifeBarRenderableComponent>("life_bar");
}

// Sent straight to the dispatcher, so the radius and centre are exactly those given and no arrow
// has to hit anything first.
void Blast(float radius, const Vector2& at) {
    ArrowExplosionEvent blast(radius, at);
    kesh::EventDispatcher::getInstance().SendEvent(blast);
}

} // namespace

// All cases run on one drone in table order, so the health column is a running total: 2, 2, 1, 1,
// 1, 0. Moving or adding a case changes what the following ones must expect, and the lethal one
// has to stay last.
TEST(DroneDeathTest, ArrowsFromAboveBreakOthersWoundAndADashArrowPasses) {
    struct Case {
        const char* what;
        const char* name;
        Vector2 offset;
        Vector2 velocity;
        int damage;
        bool gone;
        int health;
        const char* sound;
        const char* after;
    };
    // The drone has 2 health; every case starts from "Patrol", the hero far away on its left.
    const Case cases[] = {
        {"falling onto it", "arrow", {0, 70}, {0, -600}, 1, true, 2, "arrow_break", "Aware"},
        {"passing above its centre", "arrow", {-80, 20}, {900, 0}, 1, true, 2, "arrow_break", "Aware"},
        {"level with its centre", "arrow", {-80, 0}, {900, 0}, 1, true, 1, "hit_enemy", "Aware"},
        {"harmless, below", "arrow", {-80, -20}, {900, 0}, 0, true, 1, nullptr, "Aware"},
        {"a dash arrow", "dash_arrow", {-80, 0}, {900, 0}, 1, false, 1, nullptr, "Patrol"},
        {"lethal, below", "arrow", {-80, -20}, {900, 0}, 1, true, 0, "hit_enemy", "Dying"},
    };
    constexpr int kSpacing = 30;
    struct Seen {
        bool alive = true;
        int health = 0;
        std::vector<std::string> sounds;
        std::vector<std::string> states;
        bool aimedAtHero = false;
        int breaks = 0;
        int sparks = 0;
        float bar = 0.0f;
    };
    std::vector<Seen> seen(std::size(cases));
    std::shared_ptr<Entity> arrow;
    DroneVoices voices;
    std::set<Entity*> before;
    // Counts the entities of these names that were not there at the last remember(), so leftovers
    // of an earlier case are not credited to this one.
    const auto fresh = [&before](std::initializer_list<const char*> names) {
        int count = 0;
        for (const char* name : names)
            for (const auto& entity : Factory::FindObjects(name))
                count += before.count(entity.get()) ? 0 : 1;
        return count;
    };
    // Has to list each name that is later passed to fresh; old particles of a name left out here
    // would look new.
    const auto remember = [&before] {
        before.clear();
        for (const char* name :
             {"arrow_break_particles", "patroler_spark_particles1", "patroler_spark_particles2"})
            for (const auto& entity : Factory::FindObjects(name))
                before.insert(entity.get());
    };
    PlayerDriver driver;
    driver.script = [&](int frame) {
        if (frame == 2)
            PlayerDriver::Place(Vector2(-1100.0f, PlayerDriver::kFloorY));
        // Frames 0 to 29 give index -1 and stage nothing; after that each case owns 30 frames.
        // Frame 95 is case 95 / 30 - 1 = 2 at step 5, and frame 210 gives 6, one past the table,
        // which ends the run.
        const int index = frame / kSpacing - 1;
        const int step = frame % kSpacing;
        // Asked on each frame, even those that return early: Started() remembers the channels it
        // has seen, so a sound begun during steps 0 to 2 is used up here and not counted for the
        // next shot.
        const auto started = voices.Started();
        if (index >= static_cast<int>(std::size(cases))) {
            PlayerDriver::Quit();
            return;
        }
        if (index < 0)
            return;
        const Case& c = cases[index];
        Seen& record = seen[static_cast<size_t>(index)];
        const auto drone = Drone();
        // The case before may have left the drone in "Aware". States are noted only from step 3
        // on, which keeps that old state out of this record.
        if (step == 0) {
            drone->ChangeState("Patrol");
            return;
        }
        // The particles are remembered before the arrow exists. The archetype is "arrow" in each
        // case, so the dash arrow differs by its name, and the offset is taken from where the
        // drone is in this very frame.
        if (step == 2) {
            remember();
            arrow = Shoot("arrow", c.name, DronePosition() + c.offset, c.velocity, c.damage);
            return;
        }
        if (step < 3)
            return;
        record.sounds.insert(record.sounds.end(), started.begin(), started.end());
        record.states.push_back(DroneState());
        const Vector2 hero =
            PlayerDriver::Player()->GetComponent<TransformComponent>()->transform.get().translation;
        // The flag latches, so one frame with the barrel within half a degree of the hero is
        // enough. The angle starts from the barrel's world position because its own translation is
        // relative to its parent.
        const auto barrel = DronePartComponent<TransformComponent>("barrel");
        const Vector2 d = hero - barrel->getWorldTransform().translation;
        if (std::fabs(barrel->transform.get().orientation - std::atan2(d.y, d.x) * kDegrees) < 0.5f)
            record.aimedAtHero = true;
        // Ten frames after the shot each arrow has had time to arrive: 900 units a second is 15 a
        // frame, so 150 units against an offset of 80, and 600 covers 100 against 70. An arrow
        // still alive is destroyed so that it can't touch the drone during the next case.
        if (step == 12) {
            record.alive = arrow->isAlive();
            record.health = drone->getHealth();
            record.breaks = fresh({"arrow_break_particles"});
            record.sparks = fresh({"patroler_spark_particles1", "patroler_spark_particles2"});
            if (arrow->isAlive())
                arrow->Destroy();
        }
        if (step == kSpacing - 1) {
            // The bar slides to its new length.
            record.bar = Bar()->getPercentage();
        }
    };
    driver.Run(kDroneLevel);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Seen& record = seen[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(record.alive, !c.gone);
        EXPECT_EQ(record.health, c.health);
        EXPECT_FLOAT_EQ(record.bar, static_cast<float>(c.health) / 2.0f);
        // Voices come from a pool: a wound's voice may be the one the last break used, so a
        // break is told by its splinters, and only silence by the lack of both sounds.
        if (c.sound) {
            EXPECT_TRUE(Has(record.sounds, c.sound));
        }
        // Checked both ways: present when expected, absent otherwise. The null test comes first
        // because a std::string can't be built from a null pointer.
        EXPECT_EQ(Has(record.sounds, "hit_enemy"), c.sound && std::string(c.sound) == "hit_enemy");
        if (!c.sound) {
            EXPECT_FALSE(Has(record.sounds, "arrow_break"));
        }
        EXPECT_EQ(record.breaks > 0, c.sound && std::string(c.sound) == "arrow_break");
        EXPECT_EQ(record.sparks > 0, c.sound && std::string(c.sound) == "hit_enemy");
        EXPECT_TRUE(Has(record.states, c.after));
        if (std::string(c.after) == "Aware") {
            EXPECT_TRUE(record.aimedAtHero) << "the gun turns towards the hero";
        } else {
            // Neither the passing dash arrow nor the lethal hit may lead through "Aware".
            EXPECT_FALSE(Has(record.states, "Aware"));
        }
    }
}

TEST(DroneDeathTest, ABlastInsideItsRadiusDropsItOntoTheFloorIntoADarkWreckThatBlastsLeaveAlone) {
    PlayerDriver driver;
    DroneVoices voices;
    std::vector<std::string> states;
    std::vector<Vector2> positions;
    // -1 stands for a stage not seen yet; each of these takes the first frame of its stage and is
    // not written again.
    int dyingAt = -1;
    int deadAt = -1;
    int darkAt = -1;
    int inactiveAt = -1;
    bool checkedFall = false;
    driver.script = [&](int frame) {
        if (frame == 2)
            PlayerDriver::Place(Vector2(-1100.0f, PlayerDriver::kFloorY));
        const auto drone = Drone();
        const std::string state = DroneState();
        // One entry per call, counted from frame 0, so that a frame number such as deadAt also
        // works as an index into both lists.
        states.push_back(state);
        positions.push_back(DronePosition());
        const auto started = voices.Started();
        if (frame == 10) {
            // At the radius exactly: nothing.
            Blast(50.0f, DronePosition() + Vector2(0.0f, 50.0f));
        }
        // The state was read before this second blast, so it still shows the outcome of the one at
        // frame 10. A distance of 49.9 lies just inside the radius of 50.
        if (frame == 12) {
            EXPECT_EQ(state, "Patrol");
            Blast(50.0f, DronePosition() + Vector2(0.0f, 49.9f));
        }
        if (state == "Dying" && dyingAt < 0) {
            dyingAt = frame;
            EXPECT_EQ(drone->getHealth(), 2) << "a blast drops it whatever its health";
            EXPECT_FLOAT_EQ(Bar()->getPercentage(), 1.0f);
            EXPECT_TRUE(Factory::FindObject("enemy_drone")->GetComponent<PhysicsComponent>()->isActive());
            EXPECT_FALSE(Factory::FindObject("enemy_drone")
                             ->GetComponent<EnemyViewRenderableComponent>()
                             ->visible.value);
            EXPECT_EQ(DronePartComponent<AnimationComponent>("image")->currentAnimation, "Die");
            EXPECT_EQ(DronePartComponent<TransformComponent>("dummy")->transform.get().translation,
                      Vector2());
        }
        // The sound may start on the first dying frame or on the one after; a later start doesn't
        // count.
        if (dyingAt >= 0 && frame <= dyingAt + 1 && Has(started, "enemy_death"))
            checkedFall = true;
        if (state == "Dead" && deadAt < 0) {
            deadAt = frame;
            const auto entity = Factory::FindObject("enemy_drone");
            // With the body and its collision off nothing should move the wreck any more, which
            // the exact position checks after the run rely on.
            EXPECT_FALSE(entity->GetComponent<PhysicsComponent>()->isActive());
            EXPECT_FALSE(entity->GetComponent<CollisionComponent>()->isActive());
            EXPECT_FALSE(Bar()->visible.value);
            EXPECT_EQ(DronePartComponent<AnimationComponent>("image")->getCurrFrame(), 2)
                << "frame count - 2";
            EXPECT_FALSE(DronePartComponent<AnimationComponent>("image")->play);
            const auto path = Factory::FindObject("drone_path");
            // A path that can't be found and one that is found but no longer alive both count as
            // gone.
            EXPECT_FALSE(path && path->isAlive());
        }
        if (darkAt < 0 &&
            DronePartComponent<RenderableComponent>("image")->color.value == Color(50, 50, 50, 255))
            darkAt = frame;
        if (inactiveAt < 0 && !drone->isActive())
            inactiveAt = frame;
        // Centred on the resting wreck, with 18 more frames noted before the run ends, so the loop
        // over positions and states below would show a shift or a change of state.
        if (inactiveAt > 0 && frame == inactiveAt + 2)
            Blast(100.0f, DronePosition());
        if (inactiveAt > 0 && frame == inactiveAt + 20)
            PlayerDriver::Quit();
        // Ends a run in which the drone never comes to rest; the checks below then tell which
        // stage was not reached.
        if (frame == 200)
            PlayerDriver::Quit();
    };
    driver.Run(kDroneLevel);
    ASSERT_GE(dyingAt, 13);
    EXPECT_LE(dyingAt, 14);
    EXPECT_TRUE(checkedFall) << "\"enemy_death\" as it starts to fall";
    // Has to stop the test on failure: deadAt is used as an index next, and -1 cast to size_t
    // would lie far outside the list.
    ASSERT_GT(deadAt, dyingAt);
    // It fell onto the floor (top -192) and stays where the contact was found.
    const Vector2 wreck = positions[static_cast<size_t>(deadAt)];
    // The two bounds put the drone's centre less than 72 units above the floor's top: it came
    // down, but did not sink in.
    EXPECT_LT(wreck.y, -120.0f);
    EXPECT_GT(wreck.y, -192.0f);
    for (size_t i = static_cast<size_t>(deadAt) + 1; i < positions.size(); ++i) {
        EXPECT_EQ(positions[i], wreck) << i;
        EXPECT_EQ(states[i], "Dead") << i;
    }
    // Dark within a second of the blast, then the drone rests for good.
    ASSERT_GT(darkAt, 0);
    // 60 frames are one second, so a drone dying at frame 13 turns dark at about frame 73.
    EXPECT_NEAR(darkAt - dyingAt, 60, 2);
    EXPECT_GE(inactiveAt, darkAt);
    EXPECT_LE(inactiveAt, darkAt + 1);
}

// The first life makes three kills, lets the checkpoint save, and then kills the hero; the second
// life only looks at what came back.
TEST(DroneDeathTest, ACheckpointKeepsBothWrecksOneInMidAirAndTheBurstDroneStaysGone) {
    // A checkpoint left by an earlier run could bring its own wrecks into the level, so the test
    // begins without one.
    Utils::RemoveFile(CheckpointPath());
    PlayerDriver driver;
    driver.mostFrames = 400;
    int burstAt = -1;
    bool particles = false;
    Vector2 railWreck;
    std::vector<std::string> airStates;
    std::vector<float> airFacing;
    struct After {
        std::string state;
        Vector2 at;
        Color colour;
        bool active = false;
    };
    After air;
    After rail;
    // Starts as true so that the last check fails if the second life never gets far enough to
    // look.
    bool burstBack = true;
    Json::Value file;
    driver.script = [&](int frame) {
        if (driver.restarts == 0) {
            if (frame == 2) {
                PlayerDriver::Place(Vector2(-1100.0f, PlayerDriver::kFloorY));
                // The hero must be able to die at frame 90, since his death is what brings the
                // restart.
                PlayerDriver::Control()->invulnerable = false;
            }
            if (frame == 10) {
                Blast(10.0f, DronePosition("drone_burst"));
                Blast(10.0f, DronePosition("drone_rail"));
            }
            if (frame > 10 && burstAt < 0) {
                const auto burst = Factory::FindObject("drone_burst");
                // The burst drone counts as gone whether it is missing or merely no longer alive,
                // and its particles are looked for in that same frame.
                if (!burst || !burst->isAlive()) {
                    burstAt = frame;
                    particles = static_cast<bool>(Factory::FindObject("drone_die_particles"));
                }
            }
            if (frame == 70) {
                EXPECT_EQ(DroneState("drone_rail"), "Dead");
                railWreck = DronePosition("drone_rail");
                // An explosive arrow drops the drone at once, unturned and never aware.
                Shoot("explosive_arrow", "explosive_arrow", DronePosition("drone_air") + Vector2(0.0f, 70.0f),
                      Vector2(0.0f, -600.0f), 1);
            }
            if (frame >= 70 && frame < 90) {
                airStates.push_back(DroneState("drone_air"));
                airFacing.push_back(DronePartComponent<TransformComponent>("barrel", "drone_air")
                                        ->transform.get()
                                        .orientation);
            }
            // The arrow falls 10 units a frame, so it covers its 70 by about frame 77. Moving the
            // hero to the checkpoint at x -900 now makes the save catch the drone while it is
            // still high up.
            if (frame == 76)
                PlayerDriver::Place(Vector2(-900.0f, PlayerDriver::kFloorY));
            if (frame == 90) {
                // Read before the hero is killed, so that it shows what the checkpoint saved.
                file = CheckpointFile();
                CollisionStartedEvent spikes;
                spikes.contactKind = 2;
                PlayerDriver::Control()->HandleContact(spikes);
            }
            return;
        }
        // Both numbers lie below the first life's 90, so this part relies on the driver counting
        // frames anew after a restart.
        if (frame == 3 || frame == 80) {
            const auto entity = Factory::FindObject("drone_air");
            After& a = air;
            a.state = DroneState("drone_air");
            a.at = DronePosition("drone_air");
            a.colour = DronePartComponent<RenderableComponent>("image", "drone_air")->color.value;
            a.active = Drone("drone_air")->isActive();
            rail.state = DroneState("drone_rail");
            rail.at = DronePosition("drone_rail");
            const auto burst = Factory::FindObject("drone_burst");
            burstBack = burst && burst->isAlive();
            if (frame == 80)
                PlayerDriver::Quit();
            EXPECT_TRUE(entity);
        }
    };
    driver.Run(kDroneWrecksLevel);
    // Onto the deadly strip: a burst of fire and the drone gone; onto the rail: a wreck.
    ASSERT_GT(burstAt, 10);
    EXPECT_TRUE(particles);
    EXPECT_LT(railWreck.y, -100.0f);
    EXPECT_GT(railWreck.y, -192.0f);
    // The loop below calls front(), which needs at least one sample.
    ASSERT_FALSE(airStates.empty());
    EXPECT_TRUE(Has(airStates, "Dying"));
    EXPECT_FALSE(Has(airStates, "Aware"));
    for (float orientation : airFacing)
        EXPECT_FLOAT_EQ(orientation, airFacing.front()) << "no turn";
    ASSERT_EQ(driver.restarts, 1);
    // The file: both wrecks, the falling one high above the floor.
    const Json::Value& wrecks = file["enemies_position_and_orientation"];
    ASSERT_TRUE(wrecks.isObject()) << file.toStyledString();
    // Wrecks are keyed by a number written as text; "71" is the one compared with the drone in
    // mid-air.
    ASSERT_TRUE(wrecks.isMember("71") && wrecks.isMember("72")) << wrecks.toStyledString();
    const Vector2 saved(wrecks["71"]["pos"][0].asFloat(), wrecks["71"]["pos"][1].asFloat());
    EXPECT_GT(saved.y, 0.0f) << "saved in mid-air";
    // After the restart: both hang where they were saved, dark at once, and stay so.
    EXPECT_EQ(air.state, "Dead");
    EXPECT_NEAR(air.at.x, saved.x, 1e-3f);
    EXPECT_NEAR(air.at.y, saved.y, 1e-3f);
    EXPECT_EQ(air.colour, Color(50, 50, 50, 255));
    // A drone killed in the running level goes inactive once it is dark, as the test above checks;
    // a restored one is dark from the start and stays active.
    EXPECT_TRUE(air.active) << "a restored wreck's fade never runs";
    EXPECT_EQ(rail.state, "Dead");
    EXPECT_NEAR(rail.at.y, railWreck.y, 1e-3f);
    EXPECT_FALSE(burstBack);
}

// The scripted second archer on its fixture level ("Level-28": the player fixture's floor, its
// raised block at x 256 to 640, and a real "enemy_shield" walking its path between x 700 and 900).
// The archers are made by the test as the cinematic makes them.
#include "game/enemies/ShieldBehaviorComponent.h"
#include "game/player/ExtraPlayerComponent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/RenderableComponent.h"
#include "graphics/Texture.h"
#include "physics/PhysicsComponent.h"

#include "../InGameSupport.h"
#include "../level/PickupFixture.h"
#include "PlayerDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace pickups;

namespace {

constexpr const char* kArcherLevel = "Level-28";
// Standing on the floor: the collider's foot on its top.
constexpr float kStandY = -134.4f;

std::shared_ptr<Entity> MakeArcher(float x) {
    return Factory::CreateArchetypeAt("ExtraPlayer", Vector2(x, kStandY));
}

std::shared_ptr<ExtraPlayerComponent> Archer(const std::shared_ptr<Entity>& entity) {
    return entity->GetComponent<ExtraPlayerComponent>();
}

std::string Glow(const std::shared_ptr<Entity>& entity) {
    const auto texture = entity->GetComponent<GlowRenderableComponent>()->getGlowTexture();
    return texture ? texture->GetName() : "";
}

int Count(const std::string& name) {
    int count = 0;
    for (const auto& [key, entity] : Factory::getObjects())
        if (entity && entity->isAlive() && entity->getName() == name)
            ++count;
    return count;
}

} // namespace

TEST(ExtraPlayerTest, GlowNamesDropEverythingFromTheFirstDark) {
    struct Case {
        const char* sheet;
        const char* glow;
    };
    for (const Case& c : {Case{"A_Dark", "A_glow"}, Case{"A_Dark_2", "A_glow"}, Case{"A_Dark_Dark", "A_glow"},
                          Case{"A", ""}, Case{"_Dark", "_glow"}})
        EXPECT_EQ(ExtraPlayerComponent::GlowNameOf(c.sheet), c.glow) << c.sheet;
}

// It waits from its first update, still, looping "Idle" under its glow; "Aim" draws once with the
// bow's sound. Asked to shoot in any state it sends one "arrow" straight right from a quarter of its
// render width ahead and a tenth of its height up, its renderable's offset included.
TEST(ExtraPlayerTest, ItWaitsAimsAndShootsInAnyState) {
    PlayerDriver driver;
    std::shared_ptr<Entity> archer;
    std::string firstState;
    float firstVelocity = -1.0f;
    std::string idle;
    bool idleLoops = false;
    std::string idleGlow;
    std::string aim;
    bool aimLoops = true;
    bool charged = false;
    std::string aimGlow;
    struct Shot {
        std::string state;
        Vector2 at;
        float orientation = -1.0f;
        Vector2 velocity;
        bool sound = false;
    };
    std::vector<Shot> shots;
    const std::vector<const char*> states = {"Waiting", "Aim", "ScapeRight", "ScapeLeft", "Die"};
    driver.script = [&](int frame) {
        if (frame == 1) {
            archer = MakeArcher(-300.0f);
            // The test plays the other side's part in the shots below: it must be still.
            archer->GetComponent<PhysicsComponent>()->SetActive(false);
        }
        if (frame == 2) {
            firstState = StateOf<ExtraPlayerComponent>(archer);
            firstVelocity = archer->GetComponent<PhysicsComponent>()->velocity.x;
            const auto animation = archer->GetComponent<AnimationComponent>();
            idle = animation->currentAnimation;
            idleLoops = animation->loop;
            idleGlow = Glow(archer);
            Archer(archer)->ChangeState("Aim");
        }
        if (frame == 3) {
            const auto animation = archer->GetComponent<AnimationComponent>();
            aim = animation->currentAnimation;
            aimLoops = animation->loop;
            charged = Playing(archer, "BowCharge");
            aimGlow = Glow(archer);
        }
        // Every ten frames: a state, then a shot from a render transform of (10, 20) and (64, 128):
        // half the entity's width, doubled by the renderable's offset.
        const int step = (frame - 10) / 10;
        if (frame >= 10 && step < static_cast<int>(states.size())) {
            if (frame % 10 == 0)
                Archer(archer)->ChangeState(states[step]);
            if (frame % 10 == 2) {
                auto& placement = archer->GetComponent<TransformComponent>()->transform.get();
                placement.translation = Vector2(10.0f, 20.0f);
                placement.scale = Vector2(32.0f, 128.0f);
                Transform offset;
                offset.scale = Vector2(2.0f, 1.0f);
                archer->GetComponent<RenderableComponent>()->setOffsetTransform(offset);
                Archer(archer)->ShootArrow();
                const auto arrow = Factory::FindObject("arrow");
                Shot shot;
                shot.state = StateOf<ExtraPlayerComponent>(archer);
                shot.sound = Playing(archer, "ShootArrow");
                if (arrow) {
                    const Transform& at = arrow->GetComponent<TransformComponent>()->transform.get();
                    shot.at = at.translation;
                    shot.orientation = at.orientation;
                    shot.velocity = arrow->GetComponent<PhysicsComponent>()->velocity;
                    arrow->Destroy();
                }
                shots.push_back(shot);
            }
        }
        if (frame == 70)
            PlayerDriver::Quit();
    };
    driver.Run(kArcherLevel);
    EXPECT_EQ(firstState, "Waiting");
    EXPECT_EQ(firstVelocity, 0.0f);
    EXPECT_EQ(idle, "Idle");
    EXPECT_TRUE(idleLoops);
    EXPECT_EQ(idleGlow, "ExtraPlayer_Idle_glow");
    EXPECT_EQ(aim, "Idle_Aim");
    EXPECT_FALSE(aimLoops);
    EXPECT_TRUE(charged);
    EXPECT_EQ(aimGlow, "ExtraPlayer_Idle_Aim_glow");
    ASSERT_EQ(shots.size(), states.size());
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const Shot& shot = shots[i];
        EXPECT_EQ(shot.state, states[i]);
        EXPECT_NEAR(shot.at.x, 26.0f, 1e-3f) << shot.state;
        EXPECT_NEAR(shot.at.y, 32.8f, 1e-3f) << shot.state;
        EXPECT_EQ(shot.orientation, 0.0f) << shot.state;
        EXPECT_EQ(shot.velocity.x, 1000.0f) << shot.state;
        EXPECT_EQ(shot.velocity.y, 0.0f) << shot.state;
        EXPECT_TRUE(shot.sound) << shot.state;
    }
}

// With the shipped archetypes the arrow clears the archer's own collider and flies on until it
// stops at the raised block's face (x 256).
TEST(ExtraPlayerTest, TheShotFliesOnToAWall) {
    PlayerDriver driver;
    std::shared_ptr<Entity> archer;
    std::vector<float> xs;
    driver.script = [&](int frame) {
        if (frame == 1)
            archer = MakeArcher(0.0f);
        if (frame == 5)
            Archer(archer)->ShootArrow();
        if (frame > 5) {
            const auto arrow = Factory::FindObject("arrow");
            if (arrow)
                xs.push_back(PositionOf(arrow).x);
        }
        if (frame == 30)
            PlayerDriver::Quit();
    };
    driver.Run(kArcherLevel);
    ASSERT_GE(xs.size(), 20u);
    // Still on its way after its first frames, 1000 units a second.
    EXPECT_NEAR(xs[1] - xs[0], 1000.0f / 60.0f, 0.5f);
    EXPECT_NEAR(xs[10] - xs[9], 1000.0f / 60.0f, 0.5f);
    EXPECT_GT(xs.back(), 200.0f);
    EXPECT_LT(xs.back(), 256.0f);
    EXPECT_EQ(xs.back(), xs[xs.size() - 2]);
}

// Running away: from rest with 2000 and 400 it reaches 400 after 0.2 s and keeps it, to the right,
// or mirrored to the left at -400; "walk" loops while it runs and is paused when it stops.
TEST(ExtraPlayerTest, ItEscapesEitherWay) {
    struct Runner {
        const char* side;
        float x;
        float sign;
        std::shared_ptr<Entity> archer{};
        std::vector<float> speeds{};
        bool walking = false;
        bool walkLoops = false;
        std::string run{};
        bool runLoops = false;
        int flip = -1;
        bool pausedAfter = false;
    };
    std::vector<Runner> runners = {{"ScapeRight", 100.0f, 1.0f}, {"ScapeLeft", -100.0f, -1.0f}};
    PlayerDriver driver;
    driver.script = [&](int frame) {
        for (Runner& r : runners) {
            if (frame == 1)
                r.archer = MakeArcher(r.x);
            if (!r.archer)
                continue;
            const auto archer = Archer(r.archer);
            if (frame == 5) {
                archer->moveAcceleration = 2000.0f;
                archer->moveVelocity = 400.0f;
                archer->ChangeState(r.side);
            }
            // Frame 6 starts after the first update that ran.
            if (frame > 5 && frame <= 25)
                r.speeds.push_back(r.archer->GetComponent<PhysicsComponent>()->velocity.x);
            if (frame == 10) {
                r.walking = Playing(r.archer, "walk");
                const auto voice = r.archer->GetComponent<SoundComponent>()->getVoice("walk");
                r.walkLoops = voice && voice->looping;
                r.run = r.archer->GetComponent<AnimationComponent>()->currentAnimation;
                r.runLoops = r.archer->GetComponent<AnimationComponent>()->loop;
                r.flip = r.archer->GetComponent<RenderableComponent>()->flip_axis.get();
            }
            if (frame == 25)
                archer->ChangeState("Waiting");
            if (frame == 27) {
                const auto voice = r.archer->GetComponent<SoundComponent>()->getVoice("walk");
                r.pausedAfter = !voice || voice->paused || !voice->IsPlaying();
            }
        }
        if (frame == 27)
            PlayerDriver::Quit();
    };
    driver.Run(kArcherLevel);
    for (const Runner& r : runners) {
        ASSERT_EQ(r.speeds.size(), 20u) << r.side;
        // Update n (from 1) pushes it to n × 2000 / 60, never above 400: 400 at the twelfth.
        for (std::size_t n = 1; n <= r.speeds.size(); ++n)
            EXPECT_NEAR(r.speeds[n - 1], r.sign * std::min(n * 2000.0f / 60.0f, 400.0f), 0.01f)
                << r.side << " " << n;
        EXPECT_TRUE(r.walking) << r.side;
        EXPECT_TRUE(r.walkLoops) << r.side;
        EXPECT_EQ(r.run, "Run") << r.side;
        EXPECT_TRUE(r.runLoops) << r.side;
        EXPECT_EQ(r.flip & 1, r.sign < 0 ? 1 : 0) << r.side;
        EXPECT_TRUE(r.pausedAfter) << r.side;
    }
}

// The real shield walking into it, whatever it is doing: "Die" at the next update, hidden, with the
// hero's burst and flash at its place and "PlayerDie"; the flash grows 1.6 times an update and goes
// in the update its height first passes 300; the archer goes once the flash is gone and 1 s has
// passed. Another touch by the shield changes nothing, a touch by anything else nothing at all.
TEST(ExtraPlayerTest, AShieldKillsItInAFlash) {
    struct Victim {
        const char* state;
        std::shared_ptr<Entity> archer{};
        std::string afterOther{};
        int died = -1;
        int flashGone = -1;
        int gone = -1;
        bool hidden = false;
        bool dieSound = false;
        Vector2 diedAt{};
        Vector2 flashAt{};
        std::vector<float> flashHeights{};
        bool stillDying = false;
    };
    std::vector<Victim> victims = {{"Waiting"}, {"Aim"}, {"ScapeLeft"}};
    constexpr int kTouched = 6;
    int explosions = -1;
    int explosionsAfterSecondTouch = -1;
    PlayerDriver driver;
    driver.script = [&](int frame) {
        const auto shield = ById(31);
        bool allGone = true;
        for (std::size_t i = 0; i < victims.size(); ++i) {
            Victim& v = victims[i];
            if (frame == 1) {
                v.archer = MakeArcher(-300.0f + 120.0f * i);
                Archer(v.archer)->moveAcceleration = 0.0f;
            }
            if (!v.archer) {
                allGone = false;
                continue;
            }
            if (frame == 3) {
                // Something else touching it: nothing.
                Touch(v.archer, ById(9));
                Archer(v.archer)->ChangeState(v.state);
            }
            if (frame == 5)
                v.afterOther = StateOf<ExtraPlayerComponent>(v.archer);
            // The shield walks its path; the archers step into its way.
            if (frame == kTouched)
                PositionOf(v.archer) = Vector2(PositionOf(shield).x - 40.0f + 20.0f * i, kStandY);
            const auto archer = Archer(v.archer);
            if (v.died < 0 && archer->IsCurrentState("Die")) {
                v.died = frame;
                v.diedAt = PositionOf(v.archer);
                v.hidden = !v.archer->GetComponent<RenderableComponent>()->visible.get();
                v.dieSound = Playing(v.archer, "PlayerDie");
                if (const auto flash = archer->deathFlash.lock())
                    v.flashAt = PositionOf(flash);
                Touch(v.archer, shield);
            }
            if (v.died > 0 && frame == v.died + 2)
                v.stillDying = archer->IsCurrentState("Die");
            if (v.died > 0 && v.gone < 0) {
                const auto flash = archer->deathFlash.lock();
                if (flash && flash->isAlive())
                    v.flashHeights.push_back(
                        flash->GetComponent<TransformComponent>()->transform.get().scale.y);
                else if (v.flashGone < 0)
                    v.flashGone = frame;
                if (!v.archer->isAlive())
                    v.gone = frame;
            }
            allGone = allGone && v.gone > 0;
        }
        if (frame == kTouched + 3)
            explosions = Count("player_die_explosion");
        if (frame == kTouched + 5)
            explosionsAfterSecondTouch = Count("player_die_explosion");
        if (allGone || frame == 120)
            PlayerDriver::Quit();
    };
    driver.Run(kArcherLevel);
    EXPECT_EQ(explosions, 3);
    EXPECT_EQ(explosionsAfterSecondTouch, 3);
    for (const Victim& v : victims) {
        EXPECT_EQ(v.afterOther, v.state) << v.state;
        ASSERT_GT(v.died, 0) << v.state;
        // Touched in the collision pass of frame 6, dying from the update of frame 7.
        EXPECT_EQ(v.died, kTouched + 2) << v.state;
        EXPECT_TRUE(v.hidden) << v.state;
        EXPECT_TRUE(v.dieSound) << v.state;
        EXPECT_TRUE(v.stillDying) << v.state;
        // Where it stood when it died; the three standing in one another are pushed apart since.
        EXPECT_NEAR(v.flashAt.x, v.diedAt.x, 8.0f) << v.state;
        ASSERT_GE(v.flashHeights.size(), 2u) << v.state;
        for (std::size_t i = 1; i < v.flashHeights.size(); ++i)
            EXPECT_NEAR(v.flashHeights[i], v.flashHeights[i - 1] * 1.6f, v.flashHeights[i] * 1e-4f)
                << v.state;
        EXPECT_LE(v.flashHeights.back(), 300.0f) << v.state;
        EXPECT_GT(v.flashHeights.back() * 1.6f, 300.0f) << v.state;
        // The flash is gone long before the second is up: the archer goes after 60 updates.
        EXPECT_LT(v.flashGone, v.died + 30) << v.state;
        EXPECT_GE(v.gone - v.died, 59) << v.state;
        EXPECT_LE(v.gone - v.died, 61) << v.state;
    }
}

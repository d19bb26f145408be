// Moving platforms end to end on the platform fixture level: a resting back-and-forth platform
// on a two-node path, a small loop timed over its length that never rests, one on a one-node path
// and a city platform going back and forth on a three-node path.
#include "foundation/events/EventDispatcher.h"
#include "game/level/MovingPlatformComponent.h"
#include "game/player/ExplosionEvents.h"
#include "graphics/CircularParticleEmitter.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/ParticleSystemComponent.h"
#include "graphics/RenderableComponent.h"
#include "graphics/Texture.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"

#include "../player/PlayerDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace {

const Vector2 kNode0{200, 0};

// The hero's collider is 115.2 high, the platform 32: standing on it puts the hero here.
constexpr float kOnTopY = 16.0f + 57.6f;

std::shared_ptr<Entity> Platform(const Vector2& home) {
    for (const auto& entity : Factory::FindObjects("moving_platform")) {
        const auto component = entity->GetComponent<MovingPlatformComponent>();
        const auto path = component ? component->pathObject.get().getEntity() : nullptr;
        if (path && path->GetComponent<ObjectHierarchyComponent>()->children.size() > 0) {
            const auto first = path->GetComponent<ObjectHierarchyComponent>()->children[0];
            if (first->GetComponent<TransformComponent>()->transform.get().translation.x == home.x)
                return entity;
        }
    }
    return nullptr;
}

Vector2 At(const std::shared_ptr<Entity>& entity) {
    return entity->GetComponent<TransformComponent>()->transform.get().translation;
}

std::string StateOf(const std::shared_ptr<Entity>& platform) {
    const auto state = platform->GetComponent<MovingPlatformComponent>()->getCurrentState();
    return state ? state->getName() : "";
}

void Blast(const Vector2& at, float radius) {
    ManaExplosionEvent blast(radius, at);
    kesh::EventDispatcher::getInstance().SendEvent(blast);
}

// A contact delivered as the collision pass delivers it.
void Touch(const std::shared_ptr<Entity>& platform, const std::shared_ptr<Entity>& other) {
    CollisionStartedEvent started;
    started.other = other;
    started.normal = {1, 0};
    platform->SendEvent(started);
}

struct PlatformFrame {
    std::string state;
    Vector2 platform;
    Vector2 hero;
    bool glowing = false;
    bool lightOn = false;
};

} // namespace

// The hero lands on the resting platform through the real collision pass, a blast wakes it, it
// carries the hero to node 1 and back and rests again on node 0 with its light off.
TEST(MovingPlatformTest, ABlastCarriesTheHeroToTheEndAndBackThenItRests) {
    PlayerDriver driver;
    std::map<int, PlatformFrame> seen;
    std::string textureAtRest;
    std::string textureLit;
    driver.script = [&](int frame) {
        const auto platform = Platform(kNode0);
        ASSERT_TRUE(platform);
        const auto glow = platform->GetComponent<GlowRenderableComponent>();
        if (frame == 1)
            PlayerDriver::Place({220, 120}, "Fall");
        if (frame == 40) {
            textureAtRest = glow->getTexture() ? glow->getTexture()->GetName() : "";
            // Out of reach: nothing.
            Blast({200, 400}, 100);
        }
        if (frame == 45)
            Blast({200, 150}, 200);
        if (frame == 60)
            textureLit = glow->getTexture() ? glow->getTexture()->GetName() : "";
        // Woken again while cycling: nothing changes.
        if (frame == 100)
            Blast(At(platform), 50);
        const auto light = platform->GetComponent<ObjectHierarchyComponent>()->FindChild("light");
        seen[frame] = {StateOf(platform), At(platform), At(PlayerDriver::Player()),
                       glow->active && glow->render_glow, light->GetComponent<RenderableComponent>()->active};
        if (frame == 330)
            PlayerDriver::Quit();
    };
    driver.Run("Level8");

    EXPECT_EQ(seen[40].state, "Inactive");
    EXPECT_EQ(seen[40].platform, kNode0);
    EXPECT_NEAR(seen[40].hero.y, kOnTopY, 0.5f) << "the hero stands on the platform";
    EXPECT_EQ(textureAtRest, "moving_platform_inactive_big");
    const int wake = 46;
    EXPECT_EQ(seen[45].state, "Inactive") << "the far blast did not reach it";
    EXPECT_EQ(seen[46].state, "Cycle");
    EXPECT_EQ(textureLit, "moving_platform_big");
    EXPECT_FALSE(seen[47].glowing) << "the glow waits for the light to come on";
    EXPECT_TRUE(seen[wake + 60].glowing);

    // 400 units at 200 a second: node 1 two seconds after waking, back two seconds later.
    for (const int frame : {wake + 30, wake + 90, wake + 150, wake + 210}) {
        const PlatformFrame& before = seen[frame - 1];
        const PlatformFrame& now = seen[frame];
        const Vector2 delta = now.platform - before.platform;
        EXPECT_NEAR(now.hero.x - before.hero.x, delta.x, 0.01f) << "frame " << frame;
        EXPECT_NEAR(now.hero.y, kOnTopY, 0.5f) << "frame " << frame;
    }
    EXPECT_GT(seen[wake + 120].platform.x, 595.0f);
    EXPECT_LT(seen[wake + 240].platform.x, 210.0f);
    EXPECT_EQ(seen[wake + 100].state, "Cycle") << "the blast while cycling changed nothing";
    EXPECT_EQ(seen[wake + 250].state, "Inactive");
    EXPECT_EQ(seen[wake + 250].platform, kNode0);
    EXPECT_EQ(seen[330].platform, kNode0) << "resting for good";
    EXPECT_FALSE(seen[330].glowing);
}

// A listed crate rides, an enemy never does; a mana arrow wakes the platform.
TEST(MovingPlatformTest, WhatRidesAndWhatIsLeftBehind) {
    PlayerDriver driver;
    std::shared_ptr<Entity> crate;
    std::shared_ptr<Entity> enemy;
    std::shared_ptr<Entity> arrow;
    Vector2 crateAtWake, enemyAtWake, heroAtJump;
    Vector2 crateLater, enemyLater, heroLater, platformAtWake, platformLater;
    std::string stateAfterArrow;
    std::size_t ridersSeen = 99;
    driver.script = [&](int frame) {
        const auto platform = Platform(kNode0);
        if (frame == 1) {
            PlayerDriver::Place({-600, PlayerDriver::kFloorY});
            crate = Factory::CreateArchetypeAt("Box", {130, 48});
            crate->setName("crate");
            enemy = Factory::CreateArchetypeAt("Box", {290, 48});
            enemy->setName("enemy_dummy");
            arrow = Factory::CreateArchetypeAt("Box", {-900, 200});
            arrow->setName("mana_arrow");
        }
        if (frame == 10) {
            for (const auto& rider : {crate, enemy})
                Touch(platform, rider);
        }
        if (frame == 20)
            Touch(platform, arrow);
        if (frame == 30) {
            crateAtWake = At(crate);
            enemyAtWake = At(enemy);
            platformAtWake = At(platform);
        }
        if (frame == 21)
            stateAfterArrow = StateOf(platform);
        if (frame > 30 && frame < 60)
            ridersSeen =
                std::min(ridersSeen, platform->GetComponent<MovingPlatformComponent>()->getRiders().size());
        if (frame == 60) {
            crateLater = At(crate);
            enemyLater = At(enemy);
            platformLater = At(platform);
            PlayerDriver::Quit();
        }
    };
    driver.Run("Level8");

    EXPECT_EQ(stateAfterArrow, "Cycle");
    const float moved = platformLater.x - platformAtWake.x;
    EXPECT_GT(moved, 50.0f);
    EXPECT_EQ(ridersSeen, 1u);
    // Resting contact against a moving collider nudges a body by a unit or two on its own.
    EXPECT_NEAR(crateLater.x - crateAtWake.x, moved, 2.0f) << "the crate rides";
    EXPECT_NEAR(enemyLater.x, enemyAtWake.x, 2.0f) << "an enemy is never carried";
}

// The timed loop shares its ten seconds over its length; the one-node platform never moves.
TEST(MovingPlatformTest, ATimedLoopNeverRestsAndAOneNodePathStaysIdle) {
    PlayerDriver driver;
    std::map<int, Vector2> loopAt;
    std::string loneState;
    Vector2 loneAt;
    float smallWidth = 0.0f;
    driver.script = [&](int frame) {
        const auto loop = Platform({-400, 300});
        if (frame == 1)
            PlayerDriver::Place({-600, PlayerDriver::kFloorY});
        loopAt[frame] = At(loop);
        if (frame == 2)
            smallWidth = loop->GetComponent<CollisionComponent>()->collisionTransform.get().scale.x;
        if (frame == 300) {
            const auto lone = Platform({900, 300});
            loneState = StateOf(lone);
            loneAt = At(lone);
            PlayerDriver::Quit();
        }
    };
    driver.Run("Level8");

    EXPECT_FLOAT_EQ(smallWidth, 0.78f);
    // Each side is 100 of 400 over 4 s: a second (and the frame that starts the next side),
    // whatever node 0's own speed.
    const auto arrival = [&loopAt](const Vector2& node, int from) {
        for (const auto& [frame, at] : loopAt)
            if (frame > from && (at - node).Length() < 0.01f)
                return frame;
        return -1;
    };
    const int side1 = arrival({-300, 300}, 1);
    const int side2 = arrival({-300, 400}, side1);
    const int home = arrival({-400, 300}, side2);
    EXPECT_NEAR(side1, 61, 1);
    EXPECT_NEAR(side2 - side1, 61, 1);
    EXPECT_NEAR(home - side1, 183, 3) << "round once";
    EXPECT_GT((loopAt[home + 30] - loopAt[home]).Length(), 10.0f) << "and on again";
    EXPECT_EQ(loneState, "Idle");
    EXPECT_EQ(loneAt, Vector2(900, 300));
}

// Riding, the hero jumps: from then on only its own movement moves it, and the platform no
// longer lists it.
TEST(MovingPlatformTest, AHeroThatJumpsOffIsLeftBehind) {
    constexpr std::uint64_t kSpace = ' ';
    PlayerDriver driver;
    std::map<int, PlatformFrame> seen;
    bool riding = false, ridingAfterJump = true;
    driver.script = [&](int frame) {
        const auto platform = Platform(kNode0);
        if (frame == 1)
            PlayerDriver::Place({220, 120}, "Fall");
        if (frame == 40)
            Blast({200, 150}, 200);
        const auto riders = platform->GetComponent<MovingPlatformComponent>()->getRiders();
        const auto hero = PlayerDriver::Player();
        const auto listed = [&] { return std::find(riders.begin(), riders.end(), hero) != riders.end(); };
        if (frame == 80) {
            riding = listed();
            PlayerDriver::Press(kSpace);
        }
        if (frame == 82)
            PlayerDriver::Release(kSpace);
        if (frame == 90)
            ridingAfterJump = listed();
        seen[frame] = {StateOf(platform), At(platform), At(hero)};
        if (frame == 100)
            PlayerDriver::Quit();
    };
    driver.Run("Level8");

    ASSERT_EQ(seen[80].state, "Cycle");
    EXPECT_TRUE(riding);
    EXPECT_NEAR(seen[80].hero.x - seen[70].hero.x, seen[80].platform.x - seen[70].platform.x, 0.05f)
        << "carried before the jump";
    const int jump = driver.FirstFrameIn("Jump", 80);
    ASSERT_GT(jump, 80);
    EXPECT_LE(jump, 83);
    EXPECT_FALSE(ridingAfterJump);
    const float platformMoved = seen[100].platform.x - seen[85].platform.x;
    EXPECT_GT(platformMoved, 30.0f);
    EXPECT_NEAR(seen[100].hero.x, seen[85].hero.x, 1.0f) << "the jump went straight up, the platform went on";
}

// The city platform's engines lean against its horizontal movement and its jets' lifetimes follow
// its vertical movement; the authored ranges are only shifted, never lost.
TEST(MovingPlatformTest, CityEnginesLeanIntoTheMovementAndTheJetsFollowIt) {
    PlayerDriver driver;
    struct Sample {
        Vector2 delta;
        float left = 0.0f, right = 0.0f;
        Min_Max<float> jetAngle, jetLifetime;
    };
    std::map<int, Sample> samples;
    Vector2 last;
    driver.script = [&](int frame) {
        const auto platform = Platform({600, -100});
        ASSERT_TRUE(platform);
        if (frame == 1)
            PlayerDriver::Place({-600, PlayerDriver::kFloorY});
        const auto hierarchy = platform->GetComponent<ObjectHierarchyComponent>();
        const auto orientation = [&](const char* name) {
            return hierarchy->FindChild(name)->GetComponent<TransformComponent>()->transform.get().orientation;
        };
        const auto jets = hierarchy->FindChild("left_engine")->GetComponent<ParticleSystemComponent>();
        const auto jet = std::dynamic_pointer_cast<CircularParticleEmitter>(jets->getEmitters().front());
        // What the previous frame's update left, with the movement it made.
        samples[frame - 1] = {At(platform) - last, orientation("left_engine"), orientation("right_engine"),
                              jet->circle_emit_angle, jet->lifetime};
        last = At(platform);
        if (frame == 500)
            PlayerDriver::Quit();
    };
    driver.Run("Level8");

    // The archetype's "max_city_platform_move_speed" 2 counts two units a frame as full movement.
    constexpr float kFull = 2.0f * 2.0f;
    std::optional<Min_Max<float>> authoredAngle, authoredLifetime;
    int right = 0, left = 0, up = 0, down = 0;
    for (const auto& [frame, s] : samples) {
        if (frame < 3)
            continue;
        SCOPED_TRACE("frame " + std::to_string(frame));
        float angle = 50.0f * std::clamp(s.delta.x * s.delta.x / kFull, 0.0f, 1.0f);
        if (s.delta.x > 0.0f)
            angle = -angle;
        float variation = 1.0f * std::clamp(s.delta.y * s.delta.y / kFull, 0.0f, 1.0f);
        if (s.delta.y < 0.0f)
            variation = -variation;
        EXPECT_NEAR(s.left, angle, 0.01f);
        EXPECT_NEAR(s.right, angle, 0.01f);
        const Min_Max<float> angleBase(s.jetAngle.min - angle, s.jetAngle.max - angle);
        const Min_Max<float> lifetimeBase(s.jetLifetime.min - variation, s.jetLifetime.max - variation);
        if (!authoredAngle) {
            authoredAngle = angleBase;
            authoredLifetime = lifetimeBase;
        }
        EXPECT_NEAR(angleBase.min, authoredAngle->min, 0.01f);
        EXPECT_NEAR(angleBase.max, authoredAngle->max, 0.01f);
        EXPECT_NEAR(lifetimeBase.min, authoredLifetime->min, 0.001f);
        EXPECT_NEAR(lifetimeBase.max, authoredLifetime->max, 0.001f);
        right += s.delta.x > 0.5f && s.left < -5.0f;
        left += s.delta.x < -0.5f && s.left > 5.0f;
        up += s.delta.y > 0.5f && variation > 0.05f;
        down += s.delta.y < -0.5f && variation < -0.05f;
    }
    EXPECT_GT(right, 0) << "leaning left while going right";
    EXPECT_GT(left, 0) << "leaning right while going left";
    EXPECT_GT(up, 0) << "longer jets going up";
    EXPECT_GT(down, 0) << "shorter jets going down";
}

// The platform is drawn where it is along its path, and nothing stays where it was.
TEST(MovingPlatformTest, ThePlatformIsDrawnWhereItIsAlongItsPath) {
    const Vector2 home{-400, 300}, side{-300, 300};
    PlayerDriver driver;
    // The pixels at its first node and at the end of the first side, with the platform at the
    // end of the side (after the level's fade-in), then home again after a round.
    std::array<unsigned char, 4> homeWhenAtSide{}, sideWhenAtSide{}, homeWhenHome{}, sideWhenHome{};
    int atSide = -1, atHome = -1;
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Place({-600, PlayerDriver::kFloorY});
        if (atHome > 0 || frame == 300)
            PlayerDriver::Quit();
    };
    driver.drawn = [&](int frame) {
        const Vector2 at = At(Platform(home));
        if (atSide < 0 && frame > 40 && (at - side).Length() < 0.5f) {
            atSide = frame;
            homeWhenAtSide = PlayerDriver::PixelAt(home);
            sideWhenAtSide = PlayerDriver::PixelAt(side);
        }
        if (atSide > 0 && atHome < 0 && frame > atSide + 60 && (at - home).Length() < 0.5f) {
            atHome = frame;
            homeWhenHome = PlayerDriver::PixelAt(home);
            sideWhenHome = PlayerDriver::PixelAt(side);
        }
    };
    driver.Run("Level8");
    ASSERT_GT(atSide, 0);
    ASSERT_GT(atHome, 0);
    // Its light glows around it and its glow pulses, so "there" is its own middle's colour within a
    // few levels, and "not there" is clearly another colour.
    const auto distance = [](const std::array<unsigned char, 4>& a, const std::array<unsigned char, 4>& b) {
        int most = 0;
        for (int i = 0; i < 3; ++i)
            most = std::max(most, std::abs(int(a[i]) - int(b[i])));
        return most;
    };
    EXPECT_LE(distance(sideWhenAtSide, homeWhenHome), 6) << "the same middle wherever it is";
    EXPECT_GE(distance(homeWhenAtSide, sideWhenAtSide), 20) << "gone from where it was";
    EXPECT_GE(distance(sideWhenHome, homeWhenHome), 20) << "gone from where it went";
}

// The hero's rules asked directly, on the live hero of the fixture level: the ground test and its
// probe, the air steps, the cooldowns, the body parts and hiding; and its records.
#include "game/player/PlayerControlComponent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/RenderableComponent.h"
#include "graphics/Texture.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/PhysicsComponent.h"
#include "physics/TileMapComponent.h"
#include "support/LogCapture.h"

#include "PlayerDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr std::uint64_t kKeyA = 'A';
constexpr std::uint64_t kKeyD = 'D';

// Runs `check` once, at frame 20 of the fixture level, with the hero idle on the floor.
void OnTheLiveHero(const std::function<void(PlayerControlComponent&, Entity&)>& check,
                   std::uint64_t heldKey = 0) {
    PlayerDriver driver;
    bool checked = false;
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Place({-100, PlayerDriver::kFloorY});
        if (frame == 10 && heldKey)
            PlayerDriver::Press(heldKey);
        if (frame == 20) {
            check(*PlayerDriver::Control(), *PlayerDriver::Player());
            checked = true;
            if (heldKey)
                PlayerDriver::Release(heldKey);
            PlayerDriver::Quit();
        }
    };
    driver.Run("Level1");
    EXPECT_TRUE(checked);
}

bool RenderableVisible(const std::shared_ptr<Entity>& entity) {
    return entity->GetComponent<RenderableComponent>()->visible.get();
}

std::shared_ptr<Entity> Child(Entity& player, const char* name) {
    return player.GetComponent<ObjectHierarchyComponent>()->FindChild(name);
}

TEST(PlayerRulesTest, AFastFallIsGroundOnlyOverASolidTile) {
    OnTheLiveHero([](PlayerControlComponent& control, Entity& player) {
        auto& translation = player.GetComponent<TransformComponent>()->transform.get().translation;
        auto& velocity = player.GetComponent<PhysicsComponent>()->velocity;
        auto& sides = player.GetComponent<CollisionComponent>()->sideFlags;
        struct Case {
            float y;
            float velocityY;
            bool groundBit;
            bool standing;
            bool grounded;
        };
        const Case cases[] = {
            {PlayerDriver::kFloorY, -800, true, false, true}, // a tile under the feet
            {300, -800, true, false, false},                  // the ground bit alone is not trusted
            {300, -700, true, false, true},                   // slower, it is
            {300, -800, false, true, true},                   // standing on an object
            {300, -700, false, false, false},
        };
        for (const Case& c : cases) {
            translation.y = c.y;
            velocity.y = c.velocityY;
            sides = c.groundBit ? std::uint32_t{CollisionComponent::kGround} : 0u;
            control.standing = c.standing;
            EXPECT_EQ(control.IsGrounded(), c.grounded) << c.y << " " << c.velocityY << " " << c.groundBit;
        }
        control.standing = false;
        translation.y = PlayerDriver::kFloorY;
    });
}

TEST(PlayerRulesTest, TheProbeAnswersNoWithoutAMapOrWithCellsOfNoHeight) {
    OnTheLiveHero([](PlayerControlComponent& control, Entity&) {
        EXPECT_TRUE(control.IsTileBelowFeet());
        const std::shared_ptr<TileMapComponent> map = control.tileMap.lock();
        ASSERT_TRUE(map);
        const float height = map->cellHeight;
        for (float bad : {0.0f, -64.0f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()}) {
            map->cellHeight = bad;
            EXPECT_FALSE(control.IsTileBelowFeet()) << bad;
        }
        map->cellHeight = height;
        control.tileMap.reset();
        EXPECT_FALSE(control.IsTileBelowFeet());
        control.tileMap = map;
    });
}

TEST(PlayerRulesTest, InTheAirPushingKeepsTheSpeedLimitsDecayAndTurningStepsBy) {
    // Reachable 200, limit 400, decay 20, acceleration 30.
    struct Case {
        std::uint64_t held;
        float from;
        float to;
    };
    const Case cases[] = {{kKeyD, 500, 480}, {kKeyD, 300, 300}, {kKeyA, 300, 270}, {kKeyD, 100, 130}};
    for (const Case& c : cases) {
        OnTheLiveHero(
            [&](PlayerControlComponent& control, Entity& player) {
                control.ChangeState("Fall");
                control.Update(LogicUpdateEvent(1.0f / 60.0f, 20));
                auto& velocity = player.GetComponent<PhysicsComponent>()->velocity;
                velocity.x = c.from;
                control.UpdateHorizontalMovement();
                EXPECT_FLOAT_EQ(velocity.x, c.to) << c.from;
            },
            c.held);
    }
}

TEST(PlayerRulesTest, TheJumpColliderIsRestoredOnceWhenItsCooldownRunsOut) {
    OnTheLiveHero([](PlayerControlComponent& control, Entity& player) {
        auto& scale = player.GetComponent<CollisionComponent>()->collisionTransform.get().scale;
        const Vector2 rest = control.colliderRestScale;
        EXPECT_EQ(rest, Vector2(0.55f, 0.9f));
        scale = control.jumpColliderScale;
        control.jumpColliderCooldown.Reset();
        // 0.25 s at 1/60 s an update.
        int updates = 0;
        while (scale != rest && updates < 100) {
            control.UpdateCooldowns();
            ++updates;
        }
        EXPECT_NEAR(updates, 15, 1);
        scale = control.jumpColliderScale;
        control.UpdateCooldowns();
        EXPECT_EQ(scale, control.jumpColliderScale) << "only once per run";
        scale = rest;
    });
}

TEST(PlayerRulesTest, TheBodyShowsWholeOrInPartsAndHides) {
    OnTheLiveHero([](PlayerControlComponent& control, Entity& player) {
        const auto self = player.getSelf();
        const char* parts[] = {"top_part", "bot_part", "player_arrow"};
        const auto light = Child(player, "light");
        EXPECT_TRUE(RenderableVisible(self));
        for (const char* part : parts)
            EXPECT_FALSE(RenderableVisible(Child(player, part))) << part;

        control.ShowBodyParts(true);
        EXPECT_FALSE(RenderableVisible(self));
        for (const char* part : parts)
            EXPECT_TRUE(RenderableVisible(Child(player, part))) << part;
        EXPECT_TRUE(RenderableVisible(light)) << "the light keeps its own";
        light->GetComponent<RenderableComponent>()->setVisible(false);
        control.ShowBodyParts(false);
        EXPECT_TRUE(RenderableVisible(self));
        EXPECT_FALSE(RenderableVisible(light));
        light->GetComponent<RenderableComponent>()->setVisible(true);

        control.SetHidden(true);
        EXPECT_FALSE(RenderableVisible(self));
        EXPECT_FALSE(RenderableVisible(light));
        EXPECT_FALSE(player.GetComponent<CollisionComponent>()->isActive());
        EXPECT_FALSE(player.GetComponent<PhysicsComponent>()->isActive());
        control.SetHidden(false);
        EXPECT_TRUE(RenderableVisible(self));
        EXPECT_TRUE(RenderableVisible(light));
        EXPECT_TRUE(player.GetComponent<CollisionComponent>()->isActive());
        EXPECT_TRUE(player.GetComponent<PhysicsComponent>()->isActive());

        // A dead hero's sprites stay as they are.
        control.alive = false;
        control.ShowBodyParts(true);
        EXPECT_TRUE(RenderableVisible(self));
        control.SetHidden(true);
        EXPECT_TRUE(RenderableVisible(self));
        EXPECT_TRUE(player.GetComponent<CollisionComponent>()->isActive());
        control.alive = true;
        control.SetHidden(false);
    });
}

TEST(PlayerRulesTest, TheGlowFollowsTheSheetAndIsKeptPerAnimation) {
    OnTheLiveHero([](PlayerControlComponent& control, Entity& player) {
        const auto glow = player.GetComponent<GlowRenderableComponent>();
        control.PlayAnimation("Run", true);
        EXPECT_EQ(player.GetComponent<AnimationComponent>()->currentAnimation, "Run");
        ASSERT_TRUE(glow->getGlowTexture());
        EXPECT_EQ(glow->getGlowTexture()->GetName(), "Player_Run_glow");
        EXPECT_TRUE(glow->render_glow);
        EXPECT_EQ(control.glowTextures.getTexture("Run"), glow->getGlowTexture()) << "kept under the slot";
        // A slot without a sheet: the old sheet stays and the glow goes out.
        control.PlayAnimation("NoSuchSlot", true);
        EXPECT_FALSE(glow->render_glow);
        EXPECT_FALSE(control.glowTextures.getTexture("NoSuchSlot"));
    });
}

Json::Value Parse(const std::string& text) {
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

TEST(PlayerRecordsTest, LoadReadsEveryKeyAndSaveWritesItsFew) {
    PlayerControlComponent control;
    control.Load(Parse(R"({
        "initial_state": "Idle", "move_velocity": 400, "move_acceleration": 3000, "jump_heigth": 150,
        "shoot_force_min": 300, "shoot_force_max": 1200, "possesion_failed_range": 10,
        "airjump_cooldown": 0.15, "jump_collider_scale": [0.55, 0.7], "jump_collider_scale_cd": 0.25,
        "hazards": [{"name": "bullet", "need_to_destroy": true}, {"name": "enemy_drone"}],
        "locked_items_map": {"arrow": false, "dash_arrow": true},
        "arrow_glows": [["arrow", "arrow_glow"], ["dash_arrow", "dash_arrow_glow"]],
        "aim_feedback": {"aim_feedback_plot_num": 40},
        "orientation_steps": [{"angle_min": -91, "angle_max": -59, "frame_top": 0, "frame_bot": 1,
                               "arrow_transform": {"translation": [0.2, 0.1], "scale": [1, 0.12], "orientation": -75}}]
    })"));
    EXPECT_TRUE(control.hasControl) << "\"Idle\" gives control";
    EXPECT_EQ(control.moveVelocity, 400.0f);
    EXPECT_EQ(control.jumpHeight, 150.0f);
    EXPECT_EQ(control.possessionFailedRangeSquared, 100.0f);
    EXPECT_EQ(control.shootForce.min, 300.0f);
    EXPECT_EQ(control.shootForce.max, 1200.0f);
    EXPECT_FLOAT_EQ(control.airJumpCooldown.duration, 0.15f);
    EXPECT_FLOAT_EQ(control.jumpColliderCooldown.duration, 0.25f);
    EXPECT_EQ(control.jumpColliderScale, Vector2(0.55f, 0.7f));
    ASSERT_EQ(control.hazards.size(), 2u);
    EXPECT_TRUE(control.hazards[0].needToDestroy);
    EXPECT_FALSE(control.hazards[1].needToDestroy);
    EXPECT_EQ(control.arrowTable["dash_arrow"].glowTextureName, "dash_arrow_glow");
    EXPECT_EQ(control.aimFeedback.plotCount, 40u);
    EXPECT_EQ(control.aimFeedback.parabolaTime, 1.0f) << "a missing key keeps the default";
    ASSERT_EQ(control.orientationSteps.steps.size(), 1u);
    EXPECT_EQ(control.orientationSteps.steps[0].frameBot, 1u);
    EXPECT_EQ(control.orientationSteps.FindStep(-70.0f), 0);
    EXPECT_EQ(control.orientationSteps.FindStep(-59.0f), -1) << "bounds are strict";
    EXPECT_TRUE(control.IsPlainArrowUnlocked());
    EXPECT_FALSE(control.IsDashArrowUnlocked());
    EXPECT_FALSE(control.IsStickyArrowUnlocked()) << "an arrow the map does not name is locked";
    // Keys read "always" read 0 when missing; those read "only when present" keep their defaults.
    EXPECT_EQ(control.airMovement, 0.0f);
    EXPECT_EQ(control.aimCameraSize, 0.0f);
    EXPECT_FLOAT_EQ(control.increaseForceStart, 0.7f);
    EXPECT_EQ(control.maxPossessionFailTails, 0u);

    control.currentShootForce = 900.0f;
    const Json::Value saved = control.Save();
    EXPECT_EQ(saved["shoot_force"].asFloat(), 900.0f) << "the current force, not the range";
    EXPECT_EQ(saved["possesion_failed_range"].asFloat(), 10.0f);
    EXPECT_EQ(saved["move_velocity"].asFloat(), 400.0f);
    EXPECT_EQ(saved["orientation_steps"][0u]["arrow_transform"]["orientation"].asFloat(), -75.0f);
    EXPECT_FALSE(saved["locked_items_map"]["arrow"].asBool());
    EXPECT_EQ(saved.size(), 9u);

    // Lists are appended to: loading the hazards again doubles them.
    control.Load(Parse(R"({"hazards": [{"name": "bullet"}], "initial_state": "Inactive"})"));
    EXPECT_EQ(control.hazards.size(), 3u);
    EXPECT_TRUE(control.hasControl) << "once given, control stays";
}

TEST(PlayerRecordsTest, OnlyIdleAsTheFirstStateGivesControl) {
    for (const char* state : {"Inactive", "WalkForward", "idle", ""}) {
        PlayerControlComponent control;
        control.Load(Parse(std::string(R"({"initial_state": ")") + state + "\"}"));
        EXPECT_FALSE(control.hasControl) << state;
    }
}

TEST(PlayerRecordsTest, ACopyKeepsTheConfigurationButNoStates) {
    PlayerControlComponent control;
    control.Load(Parse(R"({"move_velocity": 320, "hazards": [{"name": "bullet"}]})"));
    const auto copy = std::dynamic_pointer_cast<PlayerControlComponent>(control.Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->moveVelocity, 320.0f);
    EXPECT_EQ(copy->hazards.size(), 1u);
    EXPECT_FALSE(copy->FindState("Idle"));
    EXPECT_EQ(copy->getSelf(), copy);
}

} // namespace

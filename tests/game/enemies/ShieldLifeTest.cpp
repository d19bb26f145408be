// The shield-bearer's looks and its end in the real game: its look-around, its cinematic park, its
// death into a wreck that checkpoints keep, its pixels (the shield level, see ShieldLevel.h).
#include "game/enemies/ShieldBehaviorComponent.h"

#include "game/enemies/EnemyViewRenderableComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"

#include "../CheckpointFile.h"
#include "../InGameSupport.h"
#include "ShieldLevel.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace {

TEST(ShieldLifeTest, DiesIntoADarkWreckThatACheckpointKeepsWhereItLay) {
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
    int dieFrame = -1;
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
                HeroBehindTheWall();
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
            if (dying > 0 && frame == dying + 30)
                dieFrame = entity->GetComponent<AnimationComponent>()->getCurrFrame();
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
    // "Die" plays on at its own pace while the sprite is switched off: 0.5 s in, its fifth cell.
    EXPECT_EQ(dieFrame, 4);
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

TEST(ShieldLifeTest, AGlimpsedArrowMakesItLookAroundAndWalkOnTheWayItWent) {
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
            HeroBehindTheWall();
        // Walking right to node 1: a shot arrow hangs ahead in its cone.
        if (frame == 20) {
            const auto arrow = FlyingArrow("arrow", PositionOf(entity) + Vector2(200.0f, 20.0f), 0.0f);
            PlayerDriver::Control()->GetShotArrows().push_back(arrow);
        }
        samples[frame] = {StateOf(*shield), shield->isFacingRight(), PositionOf(entity).x};
        if (frame > 60 && samples[frame - 1].state == "Idle" && samples[frame].state == "Patrol")
            samples[frame].state = "walking on";
        if (frame > 60 && samples[frame - 12].state == "walking on")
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
    EXPECT_GT(samples[walkingOn + 11].x, samples[walkingOn].x);
}

TEST(ShieldLifeTest, ACinematicParksItInactiveUntilAnArrowStrikes) {
    PlayerDriver driver;
    std::shared_ptr<Entity> entity;
    std::string parked;
    bool cleared = false;
    std::string parkedLater;
    std::string struck;
    driver.script = [&](int frame) {
        if (frame == 1)
            HeroBehindTheWall();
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

TEST(ShieldLifeTest, ItsSpriteStandsInPlaceMirroredFacingLeftAndDarkAsAWreck) {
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
            HeroBehindTheWall();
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
    // Under the level's darkness: the lit metal plate well above the tank's dark steel. The lamp's
    // glow and the dust (random draws, which any other object's draws shift) lie over both, so
    // "well above" is half as bright again.
    const auto light = [](const std::array<unsigned char, 4>& pixel) {
        return pixel[0] + pixel[1] + pixel[2];
    };
    EXPECT_GT(2 * light(rightFront), 3 * light(rightBack))
        << ingame::Rgb(rightFront) << " / " << ingame::Rgb(rightBack);
    EXPECT_GT(2 * light(leftFront), 3 * light(leftBack))
        << ingame::Rgb(leftFront) << " / " << ingame::Rgb(leftBack);
    // The wreck's plate: the metal times its dark colour.
    EXPECT_LT(3 * light(wreck), light(leftFront)) << ingame::Rgb(wreck);
}

} // namespace

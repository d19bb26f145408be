// The shipped "bullet", fired in the sandbox by the real game: one into the floor, one up out of
// the view. Both die (hidden, stopped), their trails fade, and nothing of them is left.
#include "game/enemies/BulletComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/PrettyCameraBehaviorCMP.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/PhysicsComponent.h"

#include "AppDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int kFireFrame = 30;

// Position and velocity are set after the archetype is created, and gravity is off so that the
// shot keeps a straight line. Null means the archetype could not be made.
std::shared_ptr<Entity> Fire(const Vector2& from, const Vector2& velocity) {
    std::shared_ptr<Entity> bullet = Factory::CreateArchetype("bullet", true);
    if (!bullet)
        return nullptr;
    bullet->GetComponent<TransformComponent>()->transform.get().translation = from;
    const auto body = bullet->GetComponent<PhysicsComponent>();
    body->velocity = velocity;
    body->gravity = false;
    return bullet;
}

TEST(SandboxBulletTest, ABulletDiesOnTheFloorAndOffScreenAndLeavesNothing) {
    // Weak references, so the test does not keep the bullets alive and their expiry at the end
    // means something.
    std::vector<std::weak_ptr<Entity>> bullets;
    std::vector<bool> died(2, false);
    int goneAt = -1;
    EXPECT_TRUE(RunSandboxFrames([&](const LogicUpdateEvent& event) {
        if (event.frame == kFireFrame) {
            bullets.push_back(Fire({0, -100}, {0, -700}));
            bullets.push_back(Fire({416, 0}, {0, 1500}));
            // The pointers Fire returned are gone by now, so a successful lock shows that the game
            // itself holds each bullet.
            EXPECT_TRUE(bullets[0].lock() && bullets[1].lock());
            return true;
        }
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            const std::shared_ptr<Entity> bullet = bullets[i].lock();
            // A dead or vanished bullet is skipped, so its "Die" state has to be seen on an
            // earlier frame, while it is still alive.
            if (!bullet || !bullet->isAlive())
                continue;
            // Checked on each frame spent in "Die", so the bullet must be hidden and stopped from
            // the first such frame seen here.
            if (bullet->GetComponent<BulletComponent>()->IsCurrentState("Die")) {
                died[i] = true;
                EXPECT_FALSE(bullet->GetComponent<RenderableComponent>()->visible.get());
                EXPECT_FALSE(bullet->GetComponent<PhysicsComponent>()->isActive());
            }
        }
        // The test on goneAt keeps the first frame without bullets; later frames do not overwrite
        // it.
        if (event.frame > kFireFrame && goneAt < 0 && Factory::FindObjects("bullet").empty())
            goneAt = event.frame;
        return event.frame < kFireFrame + 180;
    }));
    EXPECT_TRUE(died[0]) << "the floor";
    EXPECT_TRUE(died[1]) << "off screen";
    // Also fails when goneAt is still -1, that is, when some bullet outlasted the 180 frames.
    EXPECT_GT(goneAt, kFireFrame + 1) << "the trails fade first";
    for (const auto& bullet : bullets)
        EXPECT_TRUE(bullet.expired());
}

TEST(SandboxBulletTest, ABulletFromBehindFlingsTheHeroForwardZoomsInAndIsGone) {
    constexpr int kShot = 150;
    std::weak_ptr<Entity> bullet;
    // The first frame on which the hero is seen dead; -1 until then. The later samples are timed
    // from it.
    int hit = -1;
    std::string animation;
    Vector2 flung;
    bool gravity = true;
    float zoomAtHit = 0.0f;
    float zoomLater = 0.0f;
    // Starts as true, like gravity above, so a run that ends before the samples are taken fails.
    bool leftovers = true;
    EXPECT_TRUE(RunSandboxFrames([&](const LogicUpdateEvent& event) {
        const auto hero = Factory::FindObject("red_davide");
        const auto control = hero ? hero->GetComponent<PlayerControlComponent>() : nullptr;
        if (!control) {
            ADD_FAILURE() << "no hero";
            return false;
        }
        // Null if the camera has another behaviour; the zooms then read 0 and miss both expected
        // values.
        const auto camera = std::dynamic_pointer_cast<PrettyCameraBehaviorCMP>(
            hero->GetComponent<RenderableComponent>()->getCamera());
        if (event.frame == kShot) {
            // Walked in from the left, the hero faces right: the shot comes from behind.
            EXPECT_TRUE(control->IsCurrentState("Idle") && control->facingRight);
            const Vector2 at = hero->GetComponent<TransformComponent>()->transform.get().translation;
            // Starts 150 units to the left at the hero's own height. At 900 a second that takes a
            // sixth of a second, about 10 frames, which the limit of 15 below allows for.
            bullet = Fire(at - Vector2(150, 0), {900, 0});
            return true;
        }
        if (event.frame > kShot && hit < 0 && !control->alive) {
            hit = event.frame;
            zoomAtHit = camera ? camera->getCurrentZoom() : 0.0f;
        }
        // Read one frame after the death is noticed, so animation and velocity are those of the
        // following update.
        if (hit > 0 && event.frame == hit + 1) {
            animation = hero->GetComponent<AnimationComponent>()->currentAnimation;
            const auto body = hero->GetComponent<PhysicsComponent>();
            flung = body->velocity;
            gravity = body->gravity;
        }
        // Forty frames are about 0.67 s, longer than the 0.5 s zoom, so the zoom has settled and
        // the trail has had time to go.
        if (hit > 0 && event.frame == hit + 40) {
            zoomLater = camera ? camera->getCurrentZoom() : 0.0f;
            leftovers =
                !Factory::FindObjects("bullet").empty() || !Factory::FindObjects("tail_particles").empty();
            return false;
        }
        // Gives up at frame 270 if nothing hits. A hit within the allowed 15 frames is sampled by
        // frame 204, well before that.
        return event.frame < kShot + 120;
    }));
    // Stops here without a hit, as the values below would only be their starting ones.
    ASSERT_GT(hit, kShot) << "the bullet never hit";
    EXPECT_LT(hit, kShot + 15) << "150 units at 900 a second";
    EXPECT_TRUE(bullet.expired());
    EXPECT_FALSE(leftovers);
    EXPECT_EQ(animation, "Die_Back");
    // Drag slows it from "bullet_hit_force" 500 at once, gravity stays off.
    EXPECT_GT(flung.x, 0.0f);
    EXPECT_LE(flung.x, 500.0f);
    // Exactly zero: the shot is level and gravity is off, so nothing moves the hero up or down.
    EXPECT_EQ(flung.y, 0.0f);
    EXPECT_FALSE(gravity);
    // "die_bullet_camera_size" 0.85 over 0.5 s.
    EXPECT_NEAR(zoomAtHit, 1.0f, 0.05f);
    EXPECT_NEAR(zoomLater, 0.85f, 0.01f);
}

} // namespace

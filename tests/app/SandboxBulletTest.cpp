// The shipped "bullet", fired in the sandbox by the real game: one into the floor, one up out of
// the view. Both die (hidden, stopped), their trails fade, and nothing of them is left.
#include "game/enemies/BulletComponent.h"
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
    std::vector<std::weak_ptr<Entity>> bullets;
    std::vector<bool> died(2, false);
    int goneAt = -1;
    EXPECT_TRUE(RunSandboxFrames([&](const LogicUpdateEvent& event) {
        if (event.frame == kFireFrame) {
            bullets.push_back(Fire({0, -100}, {0, -700}));
            bullets.push_back(Fire({416, 0}, {0, 1500}));
            EXPECT_TRUE(bullets[0].lock() && bullets[1].lock());
            return true;
        }
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            const std::shared_ptr<Entity> bullet = bullets[i].lock();
            if (!bullet || !bullet->isAlive())
                continue;
            if (bullet->GetComponent<BulletComponent>()->IsCurrentState("Die")) {
                died[i] = true;
                EXPECT_FALSE(bullet->GetComponent<RenderableComponent>()->visible.get());
                EXPECT_FALSE(bullet->GetComponent<PhysicsComponent>()->isActive());
            }
        }
        if (event.frame > kFireFrame && goneAt < 0 && Factory::FindObjects("bullet").empty())
            goneAt = event.frame;
        return event.frame < kFireFrame + 180;
    }));
    EXPECT_TRUE(died[0]) << "the floor";
    EXPECT_TRUE(died[1]) << "off screen";
    EXPECT_GT(goneAt, kFireFrame + 1) << "the trails fade first";
    for (const auto& bullet : bullets)
        EXPECT_TRUE(bullet.expired());
}

} // namespace

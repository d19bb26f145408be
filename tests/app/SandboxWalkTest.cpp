// The shipped sandbox's walk route, run by the real game on the bundled data: the hero walks in
// through the gate, and walking right at the end of the route it leaves the map and the sandbox
// starts again.
#include "app/Application.h"
#include "app/Input.h"
#include "game/player/PlayerControlComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/PhysicsComponent.h"

#include "AppDriver.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kKeyD = 'D';

TEST(SandboxWalkTest, TheHeroWalksInAndOutOfTheSandbox) {
    bool walkedIn = false;
    int restarts = 0;
    EXPECT_TRUE(RunSandboxFrames([&](const LogicUpdateEvent& event) {
        const auto hero = Factory::FindObject("red_davide");
        const auto control = hero ? hero->GetComponent<PlayerControlComponent>() : nullptr;
        if (!control) {
            ADD_FAILURE() << "no hero";
            return false;
        }
        if (event.frame == 0 && ++restarts == 2) {
            // The sandbox again, after the walk out.
            HandleInputMessage(platform::MessageKind::KeyUp, kKeyD);
            return false;
        }
        if (event.frame == 150) {
            walkedIn = control->IsCurrentState("Idle") && control->hasControl &&
                       !Factory::FindObject("entrance_gate")->GetComponent<CollisionComponent>()->ghost.get();
            // To the end of the route, facing the exit.
            hero->GetComponent<TransformComponent>()->transform.get().translation = Vector2(14708, -262.4f);
            HandleInputMessage(platform::MessageKind::KeyDown, kKeyD);
        }
        if (event.frame > 400) {
            ADD_FAILURE() << "the hero never left the sandbox";
            return false;
        }
        return true;
    }));
    EXPECT_TRUE(walkedIn);
    EXPECT_EQ(restarts, 2);
}

} // namespace

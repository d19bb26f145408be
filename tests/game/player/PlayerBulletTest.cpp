// Bullets in the real game: the body falls the way the shot pushes it and the bullet goes, even
// when the hero cannot be hurt.
#include "foundation/events/ListenerHandler.h"
#include "game/player/PlayerControlComponent.h"
#include "game/player/PlayerDiesEvent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"

#include "PlayerDriver.h"

#include <gtest/gtest.h>

namespace {

// Each case plays one short run of the game in which a shot is made by hand and its contact is
// given straight to the player's control at frame 10. The script copies what it sees into locals
// of the test, and the expectations read those after the run, next to the driver's own frame log.
// A death listener made for the case counts how often the hero died. The table pairs the shot's
// direction with the hero's facing, then adds two cases in which the hero lives.
struct Deaths : kesh::ListenerHandler {
    Deaths() { Subscribe<Deaths, const PlayerDiesEvent>(this, &Deaths::OnDies); }
    void OnDies(const PlayerDiesEvent&) { ++count; }
    int count = 0;
};

// The last two fields count only where the hero dies; the harmless cases leave the loop before
// they are compared.
struct BulletCase {
    const char* name;
    float bulletDx;
    bool facingRight;
    bool invulnerable;
    bool dashing;
    const char* animation;
    float velocityX;
};

// The sign of bulletDx alone decides which way the body flies; the animation depends on whether it
// agrees with the facing. A step of -5 against a hero facing left comes from behind, so it gives
// "Die_Back" and -500.
TEST(PlayerBulletTest, ABulletFlingsTheBodyItsWayAndIsDestroyedEvenWhenHarmless) {
    // The fixture's "bullet_hit_force" is 500.
    const BulletCase cases[] = {
        {"from behind, facing right", 5.0f, true, false, false, "Die_Back", 500.0f},
        {"from the front, facing right", -5.0f, true, false, false, "Die_Front", -500.0f},
        {"from behind, facing left", -5.0f, false, false, false, "Die_Back", -500.0f},
        {"from the front, facing left", 5.0f, false, false, false, "Die_Front", 500.0f},
        {"invulnerable", 5.0f, true, true, false, "", 0.0f},
        {"dashing", 5.0f, true, false, true, "", 0.0f},
    };
    for (const BulletCase& test : cases) {
        SCOPED_TRACE(test.name);
        PlayerDriver driver;
        Deaths deaths;
        std::weak_ptr<Entity> bullet;
        Vector2 velocity;
        // Gravity and drag start as the opposite of what a death must leave, so a run that never
        // reaches the hit fails.
        bool gravity = true;
        bool drag = false;
        bool keptWhileDashing = false;
        bool aliveAfter = false;
        driver.script = [&](int frame) {
            const auto control = PlayerDriver::Control();
            if (frame == 10) {
                PlayerDriver::Place(Vector2(-100.0f, PlayerDriver::kFloorY));
                control->SetFacingRight(test.facingRight);
                if (test.invulnerable)
                    control->ToggleInvulnerability();
                if (test.dashing) {
                    // Entered for this update only: without its arrow the dash ends at the next.
                    control->ChangeState("Dash");
                    // The requested state is entered in an update, so one is run by hand before
                    // the shot arrives.
                    control->Update(LogicUpdateEvent(1.0f / 60.0f, frame));
                    ASSERT_TRUE(control->IsCurrentState("Dash"));
                }
                const auto shot = Factory::CreateArchetypeAt("bullet", Vector2(500.0f, 300.0f));
                // Only a weak pointer leaves the script, so the test does not keep the bullet
                // alive after this frame.
                bullet = shot;
                const auto shotBody = shot->GetComponent<PhysicsComponent>();
                // The shot's way is told by its last step: with bulletDx 5 it went from 495 to
                // 500, so to the right; with -5 from 505 to 500, to the left.
                shotBody->previousPosition = Vector2(500.0f - test.bulletDx, 300.0f);
                shotBody->position = Vector2(500.0f, 300.0f);
                CollisionStartedEvent hit;
                hit.other = shot;
                // Two contacts in one frame make one death.
                control->HandleContact(hit);
                control->HandleContact(hit);
                keptWhileDashing = !bullet.expired();
                aliveAfter = control->alive;
                const auto body = PlayerDriver::Player()->GetComponent<PhysicsComponent>();
                // Read in the frame of the hit, before later steps can change the body's speed.
                velocity = body->velocity;
                gravity = body->gravity;
                drag = body->applyDrag;
            }
            if (frame == 14)
                PlayerDriver::Quit();
        };
        driver.Run();
        // The condition groups as (invulnerable or dashing), then 0, else 1.
        EXPECT_EQ(deaths.count, test.invulnerable || test.dashing ? 0 : 1);
        if (test.dashing) {
            // A dash passes through bullets: neither dies.
            EXPECT_TRUE(keptWhileDashing);
            EXPECT_TRUE(aliveAfter);
            continue;
        }
        EXPECT_TRUE(bullet.expired());
        if (test.invulnerable) {
            EXPECT_EQ(driver.At(12).state, "Idle");
            continue;
        }
        EXPECT_EQ(driver.At(12).state, "Die");
        EXPECT_EQ(driver.At(12).animation, test.animation);
        EXPECT_EQ(velocity, Vector2(test.velocityX, 0.0f));
        EXPECT_FALSE(gravity);
        EXPECT_TRUE(drag);
    }
}

} // namespace

// The sticky arrow and possession end to end on the fixture level: an arrow sticks in the wall,
// the nearest stuck one is marked, "E" sends a tail and the hero rides the arrow while mana
// drains, "S" lets go, "Q" removes it with a refund; failed tails, the tails' flight, and the
// stick colliders' spikes and bullets.
#include "engine/Engine.h"
#include "game/player/ManaComponent.h"
#include "game/player/PlayerDiesEvent.h"
#include "game/player/PlayerControlComponent.h"
#include "game/player/PossessionFeedbackComponent.h"
#include "game/player/StickyArrowComponent.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleSystemComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsComponent.h"
#include "platform/Window.h"

#include "PlayerDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint64_t kKeyE = 'E';
constexpr std::uint64_t kKeyQ = 'Q';
constexpr std::uint64_t kKeyS = 'S';
// The fixture's wall block starts at this x; its cells span y -192 to -64.
constexpr float kWallLeft = 256.0f;

class Focused {
public:
    Focused() { platform::SetKeyboardFocusForTesting(1); }
    ~Focused() { platform::SetKeyboardFocusForTesting(-1); }
};

std::shared_ptr<ManaComponent> Mana() {
    return Factory::FindObject("ManaBar")->GetComponent<ManaComponent>();
}

// A sticky arrow as the bow leaves it: placed, flying, on the hero's list.
std::shared_ptr<Entity> Shoot(const Vector2& at, const Vector2& velocity, const char* archetype = "sticky_arrow") {
    const std::shared_ptr<Entity> arrow = Factory::CreateArchetype(archetype, true);
    arrow->GetComponent<TransformComponent>()->transform.get().translation = at;
    arrow->GetComponent<PhysicsComponent>()->velocity = velocity;
    PlayerDriver::Control()->shotArrows.push_back(arrow);
    return arrow;
}

std::shared_ptr<StickyArrowComponent> Sticky(const std::shared_ptr<Entity>& arrow) {
    return arrow ? arrow->GetComponent<StickyArrowComponent>() : nullptr;
}

std::shared_ptr<CollisionComponent> Guard(const std::shared_ptr<Entity>& arrow, const char* name) {
    return arrow->GetComponent<ObjectHierarchyComponent>()->FindChild(name)->GetComponent<CollisionComponent>();
}

bool Listed(int list, const std::shared_ptr<CollisionComponent>& collider) {
    const auto& colliders = Engine::find<CollisionSystem>()->getList(list);
    return std::find(colliders.begin(), colliders.end(), collider) != colliders.end();
}

std::size_t Count(const char* name) {
    return Factory::FindObjects(name).size();
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

struct DeathCount : kesh::ListenerHandler {
    DeathCount() { Subscribe<DeathCount, const PlayerDiesEvent>(this, &DeathCount::OnDies); }
    void OnDies(const PlayerDiesEvent&) { ++deaths; }
    int deaths = 0;
};

void Unlock() {
    const auto control = PlayerDriver::Control();
    control->lockedItems["sticky_arrow"] = false;
    control->SetSelectedArrow("sticky_arrow");
}

} // namespace

TEST(PlayerPossessionTest, AnArrowSticksInTheWallAndItsLandingPointStopsAtTheCells) {
    PlayerDriver driver;
    std::weak_ptr<Entity> arrow;
    Vector2 landing;
    bool hit = false, guardsOn = false, bodyOff = false, inListZeroOnly = false, dust = false;
    bool alive = false, trailEmitting = true;
    driver.script = [&](int frame) {
        if (frame == 1) {
            PlayerDriver::Place({0, PlayerDriver::kFloorY});
            Unlock();
        }
        if (frame == 3)
            arrow = Shoot({150, -110}, {900, 0});
        if (frame == 30) {
            const auto held = arrow.lock();
            const auto sticky = Sticky(held);
            hit = sticky->hit;
            landing = sticky->landingPoint;
            guardsOn = Guard(held, "stick_collider_front")->isActive() &&
                       Guard(held, "stick_collider_back")->isActive();
            bodyOff = !held->GetComponent<PhysicsComponent>()->isActive() &&
                      !held->GetComponent<CollisionComponent>()->isActive();
            const auto collider = held->GetComponent<CollisionComponent>();
            inListZeroOnly = Listed(0, collider) && !Listed(1, collider);
            dust = Count("arrow_collision_particles") > 0;
            const auto trail = held->GetComponent<ObjectHierarchyComponent>()->GetChildComponent<ParticleSystemComponent>("particles");
            trailEmitting = trail->getFirstEmitter()->emit;
        }
        if (frame == 200) {
            alive = !arrow.expired();
            PlayerDriver::Quit();
        }
    };
    driver.Run();
    EXPECT_TRUE(hit);
    EXPECT_TRUE(guardsOn);
    EXPECT_TRUE(bodyOff);
    EXPECT_TRUE(inListZeroOnly);
    EXPECT_TRUE(dust);
    EXPECT_FALSE(trailEmitting);
    EXPECT_TRUE(alive) << "a stuck arrow's trail never ends it";
    // The hero's box moved along the arrow's last step stops flush against the wall.
    EXPECT_LT(landing.x, kWallLeft);
    EXPECT_GT(landing.x, kWallLeft - 64.0f);
    EXPECT_LE(landing.y, -109.0f);
    EXPECT_GE(landing.y, PlayerDriver::kFloorY - 1.0f) << "the floor stops the box too";
    EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
}

TEST(PlayerPossessionTest, EPossessesTheNearerArrowTheManaDrainsAndSLetsGo) {
    Focused focus;
    PlayerDriver driver;
    std::weak_ptr<Entity> near, far;
    bool markedNear = false;
    std::size_t tailsAfterPress = 0;
    int manaAtTravel = -1;
    bool hidden = false, bodyOff = false;
    Vector2 atTravel, landing;
    int travelFrame = -1, fallFrame = -1;
    bool particlesRiding = false;
    bool nearGone = false, farKept = false;
    driver.script = [&](int frame) {
        const auto control = PlayerDriver::Control();
        if (frame == 1) {
            PlayerDriver::Place({0, PlayerDriver::kFloorY});
            Unlock();
            Mana()->mana = 100;
        }
        if (frame == 3) {
            far = Shoot({150, -80}, {900, 0});
            near = Shoot({150, -150}, {900, 0});
        }
        if (frame == 40) {
            // Arrows at 300 and 200 from the hero, range 400: only the far one is out of reach.
            near.lock()->GetComponent<TransformComponent>()->transform.get().translation = {200, PlayerDriver::kFloorY};
            far.lock()->GetComponent<TransformComponent>()->transform.get().translation = {0, PlayerDriver::kFloorY + 300};
        }
        if (frame == 45) {
            const auto marker = control->possessMarker.markers.front().lock();
            const Vector2 at = marker->GetComponent<TransformComponent>()->transform.get().translation;
            markedNear = control->possessMarker.visible && std::fabs(at.x - 200) < 0.01f;
            landing = Sticky(near.lock())->landingPoint;
            PlayerDriver::Press(kKeyE);
        }
        if (frame == 47)
            PlayerDriver::Release(kKeyE);
        if (frame == 47)
            tailsAfterPress = Count("Failed_Possession_Tail");
        if (travelFrame < 0 && control->IsCurrentState("Travel")) {
            travelFrame = frame;
            manaAtTravel = Mana()->mana;
            const auto player = PlayerDriver::Player();
            hidden = !player->GetComponent<RenderableComponent>()->visible.get();
            bodyOff = !player->GetComponent<PhysicsComponent>()->isActive() &&
                      !player->GetComponent<CollisionComponent>()->isActive();
            atTravel = player->GetComponent<TransformComponent>()->transform.get().translation;
            particlesRiding = Count("arrow_possessing_particles") == 1;
        }
        if (travelFrame > 0 && frame == travelFrame + 30)
            PlayerDriver::Press(kKeyS);
        if (travelFrame > 0 && frame == travelFrame + 32)
            PlayerDriver::Release(kKeyS);
        if (fallFrame < 0 && travelFrame > 0 && control->IsCurrentState("Fall")) {
            fallFrame = frame;
            nearGone = near.expired();
            farKept = !far.expired();
        }
        if (fallFrame > 0 && frame == fallFrame + 2)
            PlayerDriver::Quit();
        if (frame > 400)
            PlayerDriver::Quit();
    };
    driver.Run();
    EXPECT_TRUE(markedNear);
    EXPECT_EQ(tailsAfterPress, 1u);
    ASSERT_GT(travelFrame, 0);
    EXPECT_EQ(manaAtTravel, 90);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(bodyOff);
    EXPECT_NEAR(atTravel.x, landing.x, 0.01f);
    EXPECT_NEAR(atTravel.y, landing.y, 0.01f);
    EXPECT_TRUE(particlesRiding);
    // The switch happened in the previous frame's update.
    EXPECT_TRUE(driver.At(travelFrame - 1).Started("possess"));
    ASSERT_GT(fallFrame, 0);
    EXPECT_TRUE(nearGone);
    EXPECT_TRUE(farKept);
    // Let go at the landing point, the hero faces back along the flight (it flew right).
    EXPECT_NEAR(driver.At(fallFrame - 1).position.x, landing.x, 1.0f);
    EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
}

TEST(PlayerPossessionTest, QRemovesTheMarkedArrowWithARefundAndFarArrowsDrawFailedTails) {
    Focused focus;
    PlayerDriver driver;
    std::weak_ptr<Entity> cancelled;
    int manaAfterCancel = -1;
    bool cancelEffect = false;
    std::size_t failedTails = 0, bursts = 0;
    std::vector<Vector2> tailEnds;
    driver.script = [&](int frame) {
        const auto control = PlayerDriver::Control();
        if (frame == 1) {
            PlayerDriver::Place({0, PlayerDriver::kFloorY});
            Unlock();
            Mana()->mana = 40;
            control->arrowTable["sticky_arrow"].manaCost = 25;
        }
        if (frame == 3)
            cancelled = Shoot({150, -150}, {900, 0});
        if (frame == 30)
            PlayerDriver::Press(kKeyQ);
        if (frame == 32)
            PlayerDriver::Release(kKeyQ);
        if (frame == 33) {
            manaAfterCancel = Mana()->mana;
            cancelEffect = Count("arrow_cancel_particles") == 1;
            // Two arrows in failed range, out of possession range.
            control->possessionRange = 150.0f;
            control->possessionFailedRangeSquared = 350.0f * 350.0f;
            Shoot({150, -150}, {900, 0});
            Shoot({150, -100}, {900, 0});
        }
        if (frame == 60)
            PlayerDriver::Press(kKeyE);
        if (frame == 62) {
            PlayerDriver::Release(kKeyE);
            failedTails = Count("Failed_Possession_Tail");
        }
        if (frame > 62 && frame < 100) {
            bursts = std::max(bursts, Count("posses_fail_end_particles"));
            for (const auto& tail : Factory::FindObjects("Failed_Possession_Tail"))
                if (tail->GetComponent<PossessionFeedbackComponent>()->HasArrived() &&
                    tailEnds.size() < failedTails)
                    tailEnds.push_back(tail->GetComponent<TransformComponent>()->transform.get().translation);
        }
        if (frame == 100) {
            PlayerDriver::Quit();
        }
    };
    driver.Run();
    EXPECT_TRUE(cancelled.expired());
    EXPECT_EQ(manaAfterCancel, 65);
    EXPECT_TRUE(cancelEffect);
    EXPECT_EQ(failedTails, 2u);
    EXPECT_EQ(bursts, 2u);
    const Vector2 hero(0, PlayerDriver::kFloorY);
    for (const Vector2& end : tailEnds)
        EXPECT_NEAR((end - hero).Length(), 150.0f, 0.5f);
    EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
}

TEST(PlayerPossessionTest, SpikesAtAStickColliderKillThePossessingHeroAndABulletTakesTheArrow) {
    Focused focus;
    DeathCount deaths;
    PlayerDriver driver;
    std::weak_ptr<Entity> ridden, shotByBullet;
    std::shared_ptr<Entity> bullet;
    int dieFrame = -1;
    bool bulletGone = false;
    driver.script = [&](int frame) {
        const auto control = PlayerDriver::Control();
        if (frame == 1) {
            PlayerDriver::Place({0, PlayerDriver::kFloorY});
            Unlock();
            Mana()->mana = 100;
        }
        if (frame == 3) {
            ridden = Shoot({150, -150}, {900, 0});
            shotByBullet = Shoot({150, -80}, {900, 0});
        }
        if (frame == 30) {
            // The far one waits out of reach for the bullet.
            shotByBullet.lock()->GetComponent<TransformComponent>()->transform.get().translation = {-600, 200};
            PlayerDriver::Press(kKeyE);
        }
        if (frame == 32)
            PlayerDriver::Release(kKeyE);
        if (frame == 60 && control->IsCurrentState("Travel")) {
            CollisionStartedEvent spikes;
            spikes.contactKind = 2;
            Guard(ridden.lock(), "stick_collider_front")->getOwner()->SendEvent(spikes);
            const auto shot = std::make_shared<Entity>();
            shot->setName("bullet");
            CollisionStartedEvent hit;
            hit.other = shot;
            bullet = shot;
            Guard(shotByBullet.lock(), "stick_collider_back")->getOwner()->SendEvent(hit);
        }
        if (dieFrame < 0 && control->IsCurrentState("Die"))
            dieFrame = frame;
        if (frame == 62)
            bulletGone = bullet && !bullet->isAlive();
        if (frame == 70)
            PlayerDriver::Quit();
    };
    driver.Run();
    EXPECT_GT(dieFrame, 60);
    EXPECT_EQ(deaths.deaths, 1);
    EXPECT_TRUE(ridden.expired());
    EXPECT_TRUE(shotByBullet.expired());
    EXPECT_TRUE(bulletGone);
    EXPECT_EQ(Occurrences(driver.log, "ERROR"), 0u) << driver.log;
}

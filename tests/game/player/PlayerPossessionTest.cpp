// The sticky arrow and possession end to end on the fixture level: an arrow sticks in the wall,
// the nearest stuck one is marked, "E" sends a tail and the hero rides the arrow while mana
// drains, "S" lets go, "Q" removes it with a refund; failed tails, the tails' flight, and the
// stick colliders' spikes and bullets.
#include "engine/Engine.h"
#include "game/player/ManaComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "game/player/PlayerDiesEvent.h"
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
#include "sound/SoundComponent.h"
#include "sound/Voice.h"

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

// The tests here that press keys hold one of these for the whole run, declared before the driver
// so that it outlives it.
class Focused {
public:
    Focused() { platform::SetKeyboardFocusForTesting(1); }
    ~Focused() { platform::SetKeyboardFocusForTesting(-1); }
};

// Looked up by name at each call, so the level with its mana bar must be loaded: call it from the
// script, not before or after the run.
std::shared_ptr<ManaComponent> Mana() {
    return Factory::FindObject("ManaBar")->GetComponent<ManaComponent>();
}

// A sticky arrow as the bow leaves it: placed, flying, on the hero's list.
std::shared_ptr<Entity> Shoot(const Vector2& at, const Vector2& velocity,
                              const char* archetype = "sticky_arrow") {
    // The tests keep the returned arrow in a weak_ptr. A strong one held by the test would keep
    // the arrow in existence, and expired() could never report that it went.
    const std::shared_ptr<Entity> arrow = Factory::CreateArchetype(archetype, true);
    arrow->GetComponent<TransformComponent>()->transform.get().translation = at;
    arrow->GetComponent<PhysicsComponent>()->velocity = velocity;
    // No bow is drawn here, so the arrow is put on the hero's list by hand. No mana is taken
    // either, which the tests' mana sums rely on.
    PlayerDriver::Control()->shotArrows.push_back(arrow);
    return arrow;
}

// A null arrow gives null back. Callers that use the result directly after lock() therefore depend
// on the arrow still existing in that frame.
std::shared_ptr<StickyArrowComponent> Sticky(const std::shared_ptr<Entity>& arrow) {
    return arrow ? arrow->GetComponent<StickyArrowComponent>() : nullptr;
}

// Finds one of the arrow's two child colliders by the child's name; the child must be there, as
// nothing is checked on the way.
std::shared_ptr<CollisionComponent> Guard(const std::shared_ptr<Entity>& arrow, const char* name) {
    return arrow->GetComponent<ObjectHierarchyComponent>()
        ->FindChild(name)
        ->GetComponent<CollisionComponent>();
}

// Compares pointers, so it answers for this very collider and not for another one of equal shape.
bool Listed(int list, const std::shared_ptr<CollisionComponent>& collider) {
    const auto& colliders = Engine::find<CollisionSystem>()->getList(list);
    return std::find(colliders.begin(), colliders.end(), collider) != colliders.end();
}

std::size_t Count(const char* name) {
    return Factory::FindObjects(name).size();
}

// The search resumes one character after each find, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Counts from its construction on, so a test creates it before the driver runs.
struct DeathCount : kesh::ListenerHandler {
    DeathCount() { Subscribe<DeathCount, const PlayerDiesEvent>(this, &DeathCount::OnDies); }
    void OnDies(const PlayerDiesEvent&) { ++deaths; }
    int deaths = 0;
};

// The lock is cleared first, so that the selection is made on an item that is already unlocked.
void Unlock() {
    const auto control = PlayerDriver::Control();
    control->lockedItems["sticky_arrow"] = false;
    control->SetSelectedArrow("sticky_arrow");
}

// The hero at rest at x 0 with the sticky arrow chosen, and this much mana when given.
void Ready(int mana = -1) {
    PlayerDriver::Place({0, PlayerDriver::kFloorY});
    Unlock();
    // The default of -1 leaves the level's own amount alone, while 0 is a real amount that empties
    // the bar.
    if (mana >= 0)
        Mana()->mana = mana;
}

} // namespace

// The arrow is shot at frame 3, its stuck state is read at frame 30, and frame 200 looks once more
// to see that it has outlived its trail.
TEST(PlayerPossessionTest, AnArrowSticksInTheWallAndItsLandingPointStopsAtTheCells) {
    PlayerDriver driver;
    std::weak_ptr<Entity> arrow;
    Vector2 landing;
    bool hit = false, guardsOn = false, bodyOff = false, inListZeroOnly = false, dust = false;
    bool alive = false, trailEmitting = true;
    driver.script = [&](int frame) {
        if (frame == 1) {
            Ready();
        }
        // At 900 units a second the arrow moves 15 a frame, so the 106 units from x 150 to the
        // wall at 256 take about 7 frames. Height -110 lies within the wall's cells.
        if (frame == 3)
            arrow = Shoot({150, -110}, {900, 0});
        if (frame == 30) {
            const auto held = arrow.lock();
            const auto sticky = Sticky(held);
            hit = sticky->hit;
            landing = sticky->landingPoint;
            guardsOn = Guard(held, "stick_collider_front")->isActive() &&
                       Guard(held, "stick_collider_back")->isActive();
            // Once stuck, the arrow's own body and collider are off and the two stick colliders
            // take over, so both halves of the exchange are recorded.
            bodyOff = !held->GetComponent<PhysicsComponent>()->isActive() &&
                      !held->GetComponent<CollisionComponent>()->isActive();
            const auto collider = held->GetComponent<CollisionComponent>();
            // Being in list 0 is not enough: the collider must also be absent from list 1.
            inListZeroOnly = Listed(0, collider) && !Listed(1, collider);
            dust = Count("arrow_collision_particles") > 0;
            const auto trail =
                held->GetComponent<ObjectHierarchyComponent>()->GetChildComponent<ParticleSystemComponent>(
                    "particles");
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
    // Together with the check above, this puts the landing point between x 192 and 256, close to
    // the wall rather than back at the shot's start.
    EXPECT_GT(landing.x, kWallLeft - 64.0f);
    EXPECT_LE(landing.y, -109.0f);
    EXPECT_GE(landing.y, PlayerDriver::kFloorY - 1.0f) << "the floor stops the box too";
    EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
}

// The script follows the hero's states instead of fixed frames: the first frame seen in "Travel"
// sets when S is pressed, and the first "Fall" after that sets when the run ends.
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
            Ready(100);
        }
        if (frame == 3) {
            // The two heights, -80 and -150, both meet the wall's cells, so both arrows stick
            // before they are moved at frame 40.
            far = Shoot({150, -80}, {900, 0});
            near = Shoot({150, -150}, {900, 0});
        }
        if (frame == 40) {
            // Arrows at 300 and 200 from the hero, range 400: only the far one is out of reach.
            near.lock()->GetComponent<TransformComponent>()->transform.get().translation = {
                200, PlayerDriver::kFloorY};
            far.lock()->GetComponent<TransformComponent>()->transform.get().translation = {
                0, PlayerDriver::kFloorY + 300};
        }
        // The marker is read before the key goes down. The landing point is read only now because
        // it follows an arrow that is moved, and the hero's place in travel is compared with it
        // later.
        if (frame == 45) {
            const auto marker = control->possessMarker.markers.front().lock();
            const Vector2 at = marker->GetComponent<TransformComponent>()->transform.get().translation;
            markedNear = control->possessMarker.visible && std::fabs(at.x - 200) < 0.01f;
            landing = Sticky(near.lock())->landingPoint;
            PlayerDriver::Press(kKeyE);
        }
        if (frame == 47)
            PlayerDriver::Release(kKeyE);
        // The tail sent to an arrow within reach has this name as well, so one is expected
        // although the possession succeeds.
        if (frame == 47)
            tailsAfterPress = Count("Failed_Possession_Tail");
        // The negative start value makes this run once, on the first frame seen in "Travel". The
        // mana is read there so that the cost of possession shows before the ride has drained
        // much.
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
        // Counts only after the ride has begun, so a fall from being placed at the start cannot be
        // taken for letting go.
        if (fallFrame < 0 && travelFrame > 0 && control->IsCurrentState("Fall")) {
            fallFrame = frame;
            nearGone = near.expired();
            farKept = !far.expired();
        }
        if (fallFrame > 0 && frame == fallFrame + 2)
            PlayerDriver::Quit();
        // A limit for runs in which a state never comes; the assertions on the recorded frames
        // then fail.
        if (frame > 400)
            PlayerDriver::Quit();
    };
    driver.Run();
    EXPECT_TRUE(markedNear);
    EXPECT_EQ(tailsAfterPress, 1u);
    // The checks below index the driver's frames by travelFrame, which is still -1 if the ride
    // never began, so the test must stop here.
    ASSERT_GT(travelFrame, 0);
    // The hero started with 100, so the possession itself took 10.
    EXPECT_EQ(manaAtTravel, 90);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(bodyOff);
    EXPECT_NEAR(atTravel.x, landing.x, 0.01f);
    EXPECT_NEAR(atTravel.y, landing.y, 0.01f);
    EXPECT_TRUE(particlesRiding);
    // The switch happened in the previous frame's update.
    EXPECT_TRUE(driver.At(travelFrame - 1).Started("possess"));
    ASSERT_GT(fallFrame, 0);
    // Letting go uses up the arrow that was ridden and leaves the other one alone.
    EXPECT_TRUE(nearGone);
    EXPECT_TRUE(farKept);
    // Let go at the landing point, the hero faces back along the flight (it flew right).
    EXPECT_NEAR(driver.At(fallFrame - 1).position.x, landing.x, 1.0f);
    EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
}

// Two scenes share one run: up to frame 33 a single arrow is cancelled, then the ranges are
// narrowed and two new arrows are shot, so the refund and the failed tails do not mix.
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
            Ready(40);
            // Fixes the cost at a known number, which makes the refund exact: 40 mana plus the
            // full 25 gives 65.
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
            // This range is kept squared, unlike the one above it. Arrows stuck near x 256 lie
            // beyond 150 from the hero at x 0 but within 350, so they draw failed tails and cannot
            // be possessed.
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
        // Starts after frame 62, when the number of tails is known, because that number caps the
        // list of ends: a tail that stays arrived for several frames would otherwise be added
        // again and again. The largest burst count is kept, as the effects need not last to the
        // end.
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
    // A failed tail stops at the edge of the possession range, 150 from the hero, and not at the
    // arrow it was heading for.
    for (const Vector2& end : tailEnds)
        EXPECT_NEAR((end - hero).Length(), 150.0f, 0.5f);
    EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
}

// Both events are sent by hand in frame 60, one to the arrow being ridden and one to an arrow far
// away, so one run shows what each does to its own arrow.
TEST(PlayerPossessionTest, SpikesAtAStickColliderKillThePossessingHeroAndABulletTakesTheArrow) {
    Focused focus;
    DeathCount deaths;
    PlayerDriver driver;
    std::weak_ptr<Entity> ridden, shotByBullet;
    // Held by a strong pointer, so that the entity can still be asked at frame 62 whether it is
    // alive.
    std::shared_ptr<Entity> bullet;
    int dieFrame = -1;
    bool bulletGone = false;
    driver.script = [&](int frame) {
        const auto control = PlayerDriver::Control();
        if (frame == 1) {
            Ready(100);
        }
        if (frame == 3) {
            ridden = Shoot({150, -150}, {900, 0});
            shotByBullet = Shoot({150, -80}, {900, 0});
        }
        if (frame == 30) {
            // The far one waits out of reach for the bullet.
            shotByBullet.lock()->GetComponent<TransformComponent>()->transform.get().translation = {-600,
                                                                                                    200};
            PlayerDriver::Press(kKeyE);
        }
        if (frame == 32)
            PlayerDriver::Release(kKeyE);
        // If the hero is not riding by now, nothing is sent and the bullet stays null, so the
        // death and bullet checks fail instead of reading through a null pointer.
        if (frame == 60 && control->IsCurrentState("Travel")) {
            CollisionStartedEvent spikes;
            spikes.contactKind = 2;
            // The event goes to the child entity that owns the collider, not to the arrow, so the
            // path from child to arrow to hero is covered too.
            Guard(ridden.lock(), "stick_collider_front")->getOwner()->SendEvent(spikes);
            const auto shot = std::make_shared<Entity>();
            // A bare entity with no components; its name is all that marks it as a bullet here.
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
    // The state is also asked for in frame 60, right after the events are sent. A value above 60
    // means that the change to "Die" came in a later frame.
    EXPECT_GT(dieFrame, 60);
    EXPECT_EQ(deaths.deaths, 1);
    EXPECT_TRUE(ridden.expired());
    EXPECT_TRUE(shotByBullet.expired());
    EXPECT_TRUE(bulletGone);
    EXPECT_EQ(Occurrences(driver.log, "ERROR"), 0u) << driver.log;
}

// Eight arrows hang in a row and each gets a contact made by hand at frame 7. The landing point is
// read at once, again a frame later, and once more after the arrow has been moved.
TEST(PlayerPossessionTest, WhereAnArrowSticksDecidesWhereTheHeroWillLand) {
    struct Case {
        const char* what;
        const char* other; // nullptr: a cell of the tile map
        bool ghost;
        Vector2 step; // the arrow's last step
        Vector2 normal;
        bool beforeFirstUpdate;
        int kind;
    };
    const std::vector<Case> cases = {
        {"a door, flying right", "door", false, {12, 0}, {-1, 0}, false, 1},
        {"a door, flying left", "door", false, {-12, 0}, {1, 0}, false, 1},
        {"a platform from above", "moving_platform", false, {3, -10}, {0, 1}, false, 1},
        {"a platform from below", "moving_platform", false, {3, 10}, {0, -1}, false, 1},
        {"a solid body", "crate", false, {10, -2}, {0.6f, -0.8f}, false, 1},
        {"a ghost", "mist", true, {10, -2}, {0.6f, -0.8f}, false, 1},
        {"a cell before its first update", nullptr, false, {10, 0}, {-1, 0}, true, 1},
        {"a deadly cell", nullptr, false, {10, 0}, {-1, 0}, false, 2},
    };
    struct Seen {
        std::weak_ptr<Entity> arrow;
        Vector2 at, expected, landing, landingNextFrame, landingAfterMove;
        bool stuck = false, flying = false, visible = false;
    };
    std::vector<Seen> seen(cases.size());
    std::vector<std::shared_ptr<Entity>> others;
    Vector2 hero, heroScale;
    bool breakSound = false, splinters = false, marked = false, brokenGone = false;
    PlayerDriver driver;
    driver.script = [&](int frame) {
        if (frame == 1) {
            PlayerDriver::Place({-800, PlayerDriver::kFloorY});
            Unlock();
        }
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            Seen& s = seen[i];
            // The arrows stand 150 apart, from x -500 to x 550, which keeps them clear of each
            // other and away from the hero at x -800.
            const float x = -500.0f + 150.0f * static_cast<float>(i);
            // The first-update case is made in the frame of its contact.
            if (frame == (c.beforeFirstUpdate ? 7 : 5))
                s.arrow = Shoot({x, 200}, {0, 0});
            if (frame != 7)
                continue;
            const auto arrow = s.arrow.lock();
            const auto body = arrow->GetComponent<PhysicsComponent>();
            s.at = arrow->GetComponent<TransformComponent>()->transform.get().translation;
            // Makes up the last step: with the previous position set back by the case's step, the
            // arrow seems to have just flown it. For {12, 0} it came from 12 units to the left.
            body->previousPosition = body->position - c.step;
            // The landing points depend on the hero's size and, for the arrow not yet updated, on
            // its place, so both are taken in the frame of the contact.
            const auto player = PlayerDriver::Player()->GetComponent<TransformComponent>()->transform.get();
            hero = player.translation;
            heroScale = player.scale;
            CollisionStartedEvent contact;
            contact.normal = c.normal;
            contact.contactKind = c.kind;
            // For a tile cell the contact is left without another entity.
            if (c.other) {
                // Far above, so only the fed contact touches it.
                const auto other = Factory::CreateArchetypeAt("Wall", Vector2(x, 2000.0f));
                // All the obstacles are the same archetype; the name and the ghost flag tell the
                // cases apart. The vector keeps them for later frames, when landing points that
                // follow an entity are read again.
                other->setName(c.other);
                other->GetComponent<CollisionComponent>()->ghost.value = c.ghost;
                others.push_back(other);
                contact.other = other;
            }
            // The contact counts as handled in every case, also for the ghost and the deadly cell,
            // where the arrow does not stick.
            EXPECT_TRUE(Sticky(arrow)->OnCollisionStarted(contact)) << c.what;
            s.landing = Sticky(arrow)->landingPoint;
            s.stuck = Sticky(arrow)->hit;
            s.flying = arrow->GetComponent<PhysicsComponent>()->isActive();
            s.visible = arrow->GetComponent<RenderableComponent>()->visible.get();
            if (c.kind == 2) {
                // The voice is checked in the frame of the contact, before it can run out; no
                // voice at all counts as not playing.
                const auto voice = arrow->GetComponent<SoundComponent>()->getVoice("arrow_break");
                breakSound = voice && voice->IsPlaying();
            }
        }
        if (frame == 7)
            splinters = Count("arrow_break_particles") == 1;
        if (frame == 8) {
            // The point is read before the arrow is moved by (10, 5), so this reading shows that
            // it holds still and the one at frame 10 shows that it follows. The move reaches the
            // cell and ghost arrows too, but their later points are not compared.
            for (Seen& s : seen)
                if (const auto arrow = s.arrow.lock()) {
                    s.landingNextFrame = Sticky(arrow)->landingPoint;
                    arrow->GetComponent<TransformComponent>()->transform.get().translation += Vector2(10, 5);
                }
        }
        if (frame == 10)
            for (Seen& s : seen)
                if (const auto arrow = s.arrow.lock())
                    s.landingAfterMove = Sticky(arrow)->landingPoint;
        if (frame > 10 && PlayerDriver::Control()->possessMarker.visible)
            marked = true;
        // Late enough for the broken arrow's trail to run out, since the arrow is expected to last
        // until then.
        if (frame == 150) {
            brokenGone = seen.back().arrow.expired();
            PlayerDriver::Quit();
        }
    };
    driver.Run();
    // For a hero 60 wide and 100 high the halves are 30 and 50. A normal of (0.6, -0.8) then
    // shifts the landing point by (18, -40), while a platform holds the hero 100 / 1.8 = 55.6 from
    // the arrow, a little more than half its height.
    const float halfWidth = 0.5f * heroScale.x;
    const float halfHeight = 0.5f * heroScale.y;
    const float platformHold = heroScale.y / 1.8f;
    // A door gives its own height, 2000, and the arrow gives only x. In these cases the side is
    // opposite to the flight: flying right lands the hero on the left. The last entry is the
    // hero's own place, for the arrow hit before its first update; the deadly cell has none.
    const std::vector<Vector2> expected = {
        {seen[0].at.x - halfWidth, 2000.0f},
        {seen[1].at.x + halfWidth, 2000.0f},
        {seen[2].at.x, seen[2].at.y + platformHold},
        {seen[3].at.x, seen[3].at.y - platformHold},
        {seen[4].at.x - 0.6f * halfWidth, seen[4].at.y - 0.8f * halfHeight},
        {seen[5].at.x - 0.6f * halfWidth, seen[5].at.y - 0.8f * halfHeight},
        hero,
    };
    // Runs over the seven expected points, not the eight cases.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_NEAR(seen[i].landing.x, expected[i].x, 0.01f);
        EXPECT_NEAR(seen[i].landing.y, expected[i].y, 0.01f);
    }
    // Entities: the point holds a frame later and follows the arrow when it moves.
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_TRUE(seen[i].stuck);
        EXPECT_FALSE(seen[i].flying);
        EXPECT_NEAR(seen[i].landingNextFrame.x, seen[i].landing.x, 0.01f);
        EXPECT_NEAR(seen[i].landingNextFrame.y, seen[i].landing.y, 0.01f);
        EXPECT_NEAR(seen[i].landingAfterMove.x, seen[i].landing.x + 10.0f, 0.01f);
        EXPECT_NEAR(seen[i].landingAfterMove.y, seen[i].landing.y + 5.0f, 0.01f);
    }
    // The ghost's landing point was compared above like the crate's, so a point is worked out even
    // though the arrow flies on.
    EXPECT_FALSE(seen[5].stuck) << "a ghost is flown through";
    EXPECT_TRUE(seen[5].flying);
    EXPECT_TRUE(seen[6].stuck);
    // A deadly cell breaks the arrow: hidden, splinters and its voice, never marked, gone after its trail.
    EXPECT_FALSE(seen[7].stuck);
    EXPECT_FALSE(seen[7].visible);
    EXPECT_TRUE(splinters);
    EXPECT_TRUE(breakSound);
    EXPECT_TRUE(brokenGone);
    EXPECT_FALSE(marked) << "every arrow is out of reach or broken";
    EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
}

// Mana is recorded in each frame of the ride, up to the frame in which the arrow is found gone.
// Five drains bring 5 down to 0, and the sixth finds nothing left to take and ends the ride.
TEST(PlayerPossessionTest, TheManaDrainsAUnitAPeriodAndTheSixthDrainOfFiveEndsTheRide) {
    Focused focus;
    PlayerDriver driver;
    // A short period keeps the run within the driver's frames; the count is what matters.
    constexpr float kPeriod = 0.25f;
    std::weak_ptr<Entity> ridden;
    int travelFrame = -1, goneFrame = -1;
    std::vector<int> manaByFrame;
    bool endEffect = false;
    driver.script = [&](int frame) {
        const auto control = PlayerDriver::Control();
        if (frame == 1) {
            Ready();
        }
        if (frame == 3)
            ridden = Shoot({150, -150}, {900, 0});
        if (frame == 30) {
            // The timer belongs to this one arrow, so it is shortened on the arrow itself, before
            // the ride starts.
            Sticky(ridden.lock())->consumptionTimer.duration = kPeriod;
            PlayerDriver::Press(kKeyE);
        }
        if (frame == 32)
            PlayerDriver::Release(kKeyE);
        // Set after the possession has been paid for, so the cost does not eat into the five
        // units. The recording below starts in the same frame and so begins with 5.
        if (travelFrame < 0 && control->IsCurrentState("Travel")) {
            travelFrame = frame;
            Mana()->mana = 5;
        }
        if (travelFrame > 0 && goneFrame < 0) {
            manaByFrame.push_back(Mana()->mana);
            if (ridden.expired()) {
                goneFrame = frame;
                endEffect = Count("arrow_possessing_end_particles") == 1;
            }
        }
        // The extra frames are needed because the hero's state is looked up one frame after the
        // arrow went.
        if (goneFrame > 0 && frame == goneFrame + 3)
            PlayerDriver::Quit();
        if (frame > 400)
            PlayerDriver::Quit();
    };
    driver.Run();
    ASSERT_GT(travelFrame, 0);
    ASSERT_GT(goneFrame, travelFrame);
    // Repeated values are folded into one, so 5, 5, 4, 4 becomes 5, 4. A drain of two units at
    // once would leave a gap in the list and fail.
    std::vector<int> steps;
    for (int mana : manaByFrame)
        if (steps.empty() || steps.back() != mana)
            steps.push_back(mana);
    EXPECT_EQ(steps, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    // A quarter of a second is 15 frames, so six periods take 90, give or take 3 for the frames in
    // which the start and the end are noticed.
    const int periodFrames = static_cast<int>(std::lround(kPeriod * 60.0f));
    EXPECT_NEAR(goneFrame - travelFrame, 6 * periodFrames, 3);
    EXPECT_TRUE(endEffect);
    EXPECT_EQ(driver.At(goneFrame + 1).state, "Fall");
    EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
}

// In each case a tail is sent and the possession must come to nothing: no voice, no particles, no
// mana taken, and the hero visible at the end.
TEST(PlayerPossessionTest, APossessionThatCannotCompleteLeavesTheHeroWhereItWas) {
    enum class Drop { TargetGone, TooLittleMana, TooLittleManaInTravel };
    struct Case {
        const char* what;
        Drop drop;
    };
    const std::vector<Case> cases = {
        {"the target goes while the tail flies", Drop::TargetGone},
        {"15 mana for a cost of 20", Drop::TooLittleMana},
        {"15 mana for 20 while riding another arrow", Drop::TooLittleManaInTravel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Focused focus;
        PlayerDriver driver;
        std::weak_ptr<Entity> first, second;
        // pressFrame is the key press under test. In the travel case the press at frame 30 only
        // starts the first ride, and the variable is then moved to the second press.
        int pressFrame = 30, travelFrame = -1, fallFrame = -1, possessAfterPress = 0;
        int manaAtEnd = -1;
        bool everTravelled = false, strayParticles = false, visibleAtEnd = false;
        bool firstKept = false, secondKept = false;
        driver.script = [&](int frame) {
            const auto control = PlayerDriver::Control();
            if (frame == 1) {
                Ready(100);
            }
            if (frame == 3) {
                first = Shoot({150, -150}, {900, 0});
                second = Shoot({150, -80}, {900, 0});
            }
            // The second waits in reach of the hero and of the first arrow's landing point.
            if (frame == 28)
                second.lock()->GetComponent<TransformComponent>()->transform.get().translation = {100, 115};
            const bool inTravelCase = c.drop == Drop::TooLittleManaInTravel;
            if (frame == 29 && !inTravelCase) {
                // Only one arrow in play: the first goes, the second is the target.
                first.lock()->Destroy(false);
                if (c.drop == Drop::TooLittleMana) {
                    Mana()->mana = 15;
                    control->possessionCost = 20;
                }
            }
            // The second press comes 5 frames into the ride, and the release and the final
            // readings move along with it.
            if (inTravelCase && travelFrame < 0 && control->IsCurrentState("Travel")) {
                travelFrame = frame;
                pressFrame = frame + 5;
            }
            // The shortage is made in the frame of the second press, so the first ride is still
            // paid for out of 100.
            if (inTravelCase && travelFrame > 0 && frame == pressFrame) {
                Mana()->mana = 15;
                control->possessionCost = 20;
            }
            if (frame == pressFrame)
                PlayerDriver::Press(kKeyE);
            if (frame == pressFrame + 2)
                PlayerDriver::Release(kKeyE);
            // Three frames after the press the tail is still on its way, so the target vanishes
            // between the choice and the arrival.
            if (c.drop == Drop::TargetGone && frame == pressFrame + 3)
                second.lock()->Destroy(false);
            // Counting starts after the press under test. In the travel case that leaves out the
            // voice of the first possession, which is meant to sound.
            if (frame > pressFrame && (!inTravelCase || travelFrame > 0)) {
                // Up to the fall: a landing's voice may reuse the old "possess" one.
                if (driver.At(frame - 1).Started("possess") && (fallFrame < 0 || frame <= fallFrame + 1))
                    ++possessAfterPress;
                // The travel case is left out because its hero is rightly in "Travel" from the
                // first ride.
                if (!inTravelCase && control->IsCurrentState("Travel"))
                    everTravelled = true;
                if (fallFrame < 0 && control->IsCurrentState("Fall"))
                    fallFrame = frame;
            }
            // If the first ride never begins, pressFrame is still 30, so the run ends at frame 120
            // and the assertion on travelFrame reports it.
            if (frame == pressFrame + 90) {
                manaAtEnd = Mana()->mana;
                strayParticles = Count("arrow_possessing_particles") > 0;
                visibleAtEnd = PlayerDriver::Player()->GetComponent<RenderableComponent>()->visible.get();
                firstKept = !first.expired();
                secondKept = !second.expired();
                PlayerDriver::Quit();
            }
        };
        driver.Run();
        EXPECT_EQ(possessAfterPress, 0);
        EXPECT_FALSE(everTravelled);
        EXPECT_FALSE(strayParticles);
        EXPECT_TRUE(visibleAtEnd);
        if (c.drop == Drop::TargetGone) {
            // Nothing is charged when the key is pressed: with the target gone before the tail
            // arrives, the full 100 remains.
            EXPECT_EQ(manaAtEnd, 100);
        } else {
            EXPECT_EQ(manaAtEnd, 15);
            EXPECT_TRUE(secondKept) << "the arrow that could not be paid stays";
        }
        if (c.drop == Drop::TooLittleManaInTravel) {
            // A failed assertion leaves the whole test, so the cases after it would not run.
            ASSERT_GT(travelFrame, 0);
            EXPECT_GT(fallFrame, pressFrame) << "the arrow it rode went: the hero falls";
            EXPECT_FALSE(firstKept);
        }
        EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
    }
}

// One arrow is asked twice for its collider positions and then destroyed, to show that neither the
// warning nor the ended count is repeated for it.
TEST(PlayerPossessionTest, AnArrowWithoutItsBackGuardWarnsOnceAndCountsOnceAsEnded) {
    PlayerDriver driver;
    std::weak_ptr<Entity> arrow;
    unsigned endedBefore = 0, endedAfter = 0;
    bool gone = false;
    driver.script = [&](int frame) {
        const auto control = PlayerDriver::Control();
        if (frame == 1) {
            Ready();
        }
        if (frame == 3) {
            // Made without being initialised, so that the child can be renamed first and
            // initialisation already finds no back collider by its name.
            const std::shared_ptr<Entity> made = Factory::CreateArchetype("sticky_arrow", false);
            made->GetComponent<ObjectHierarchyComponent>()
                ->FindChild("stick_collider_back")
                ->setName("spare");
            made->RegisterAndInitialize();
            made->GetComponent<TransformComponent>()->transform.get().translation = {150, -150};
            made->GetComponent<PhysicsComponent>()->velocity = {900, 0};
            // Kept off the hero's list, whose purge takes ended arrows off the count.
            arrow = made;
        }
        if (frame == 30) {
            Vector2 front, back;
            // Asked twice on purpose: the log must still hold a single warning.
            Sticky(arrow.lock())->GetStickColliderPositions(front, back);
            Sticky(arrow.lock())->GetStickColliderPositions(front, back);
            // Read just before the arrow is destroyed, so the difference at frame 40 belongs to
            // this arrow.
            endedBefore = control->endedArrowsCount;
            arrow.lock()->Destroy(false);
        }
        if (frame == 40) {
            endedAfter = control->endedArrowsCount;
            gone = arrow.expired();
            PlayerDriver::Quit();
        }
    };
    driver.Run();
    EXPECT_TRUE(gone);
    // Exactly one more: an arrow counted twice on its way out would give two.
    EXPECT_EQ(endedAfter, endedBefore + 1);
    EXPECT_EQ(Occurrences(driver.log, "WARNING StickyArrowComponent"), 1u) << driver.log;
    EXPECT_EQ(Occurrences(driver.log, "ERROR"), 0u) << driver.log;
}

// The collectible and the bullseyes end to end on the pick-ups' fixture level, and what a
// checkpoint keeps of the pick-ups across the hero's death.
#include "foundation/Utils.h"
#include "foundation/events/EventDispatcher.h"
#include "game/level/CheckpointEvents.h"
#include "game/level/BullseyeComponent.h"
#include "game/level/CheckpointComponent.h"
#include "game/level/CollectibleComponent.h"
#include "game/level/ItemUnlockerComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "game/ui/ControlExplainComponent.h"
#include "graphics/FadingComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleSystemComponent.h"
#include "graphics/RenderableComponent.h"
#include "graphics/SpriteTextComponent.h"
#include "objects/ObjectHierarchyComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/PhysicsComponent.h"

#include "../player/PlayerDriver.h"
#include "PickupFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

using namespace pickups;

namespace {

// Ids of entities in the fixture level, looked up with ById. The checkpoint payloads at the end of
// the file repeat 32 and 36 as text, so they must change along with these.
constexpr std::int32_t kUnlocker = 32;
constexpr std::int32_t kExplanation = 33;
constexpr std::int32_t kCollectible = 35;
constexpr std::int32_t kBullseye = 36;
constexpr std::int32_t kOtherBullseye = 37;

// The callers use the result unchecked, so the name has to be that of a child the entity really
// has.
std::shared_ptr<Entity> Child(const std::shared_ptr<Entity>& entity, const char* name) {
    return entity->GetComponent<ObjectHierarchyComponent>()->FindChild(name);
}

// The rocks are children of the dummy that spins, not of the collectible itself.
std::vector<std::shared_ptr<Entity>> Rocks(const std::shared_ptr<Entity>& collectible) {
    std::vector<std::shared_ptr<Entity>> rocks;
    Child(collectible, "CollectibleDummy")
        ->GetComponent<ObjectHierarchyComponent>()
        ->ForEachChild([&](const std::shared_ptr<Entity>& rock) { rocks.push_back(rock); }, true);
    return rocks;
}

std::string ProgressText() {
    const auto menu = Factory::FindObject("Menu_pause");
    const auto text = menu->GetComponent<ObjectHierarchyComponent>()->GetChildComponent<SpriteTextComponent>(
        "BullseyesTaken");
    return text->text.get();
}

// An arrow flying into the entity, as the bow would shoot it.
std::shared_ptr<Entity> ShootAt(const std::shared_ptr<Entity>& target, const char* arrow = "arrow") {
    const Vector2 at = PositionOf(target);
    // Starts 120 units to the left of the target. At 900 units/s, 15 a frame, it gets there in
    // about 8 frames, which the frame numbers in the tests below count on.
    const auto shot = Factory::CreateArchetypeAt(arrow, at - Vector2(120.0f, 0.0f));
    shot->GetComponent<PhysicsComponent>()->velocity = Vector2(900.0f, 0.0f);
    return shot;
}

} // namespace

// The collectible bobs and spins its rocks; the hero's touch counts it once, it rises, bursts
// with its sound, and its rocks fly apart and fade to nothing.
TEST(CollectibleAndBullseyeTest, TheCollectibleIsTakenRisesBurstsAndItsRocksFadeOut) {
    PlayerDriver driver;
    float placed = 0.0f;
    // Lower than any real height, so the first frame's value replaces it.
    float bobTop = -1e9f;
    float dummyTurn = 0.0f;
    bool flagged = false;
    bool feedbackLit = false;
    std::string stateAfterTouch;
    float risen = 0.0f;
    int burstFrame = -1;
    bool burstEmitting = false;
    bool sound = false;
    bool hidden = false;
    float rockSpread = 0.0f;
    std::vector<unsigned char> rockAlphas;
    driver.script = [&](int frame) {
        const auto collectible = ById(kCollectible);
        // Read before the script moves anything in this frame, so the bob is measured on
        // undisturbed heights.
        const float y = PositionOf(collectible).y;
        if (frame == 1)
            placed = y;
        // The way up takes 2 s, 120 frames, so the highest point is passed well before 200, and
        // sampling is over before the orb is moved at frame 240.
        if (frame < 200)
            bobTop = std::max(bobTop, y);
        if (frame == 60)
            dummyTurn =
                Child(collectible, "CollectibleDummy")->GetComponent<TransformComponent>()->transform.get().orientation;
        if (frame == 240) {
            PlayerDriver::Place({PositionOf(collectible).x, PlayerDriver::kFloorY});
            // Brought down to the hero so that the touch is the real one.
            PositionOf(collectible).y = PlayerDriver::kFloorY;
        }
        // Five frames for the physics to find the overlap and for the touch to be handled.
        if (frame == 245) {
            stateAfterTouch = StateOf<CollectibleComponent>(collectible);
            flagged = PlayerDriver::Control()->collectibleTaken;
            const auto menu = Factory::FindObject("Menu_pause");
            feedbackLit = menu->GetComponent<ObjectHierarchyComponent>()
                              ->GetChildComponent<GlowRenderableComponent>("CollectibleTakenFeedback")
                              ->render_glow;
            risen = PositionOf(collectible).y;
            // The hero steps away; the rise carries the orb up.
            PlayerDriver::Place({PositionOf(collectible).x - 300.0f, PlayerDriver::kFloorY});
        }
        const auto burst = Child(collectible, "taken_particles")->GetComponent<ParticleSystemComponent>();
        // Latches the first frame in which the burst is active. The sprite is checked in that same
        // frame, so it has to be hidden by the time the burst begins.
        if (burstFrame < 0 && burst->getEmitters().at(0)->active) {
            burstFrame = frame;
            burstEmitting = true;
            hidden = !collectible->GetComponent<RenderableComponent>()->visible.get();
        }
        // Gathered over all frames, since the sound may start and end between any two chosen ones.
        sound = sound || Playing(collectible, "manaExplosion");
        if (burstFrame >= 0) {
            const auto rock = Rocks(collectible).at(0);
            // One alpha for each frame from the burst on, to judge the whole fade; the spread
            // below just keeps its latest value.
            rockAlphas.push_back(rock->GetComponent<RenderableComponent>()->color.get().a);
            rockSpread = PositionOf(rock).Length();
        }
        if (burstFrame >= 0 && frame == burstFrame + 100)
            PlayerDriver::Quit();
    };
    driver.Run(kState);
    // "distance_up" 30 over 2 s each way, "rocks_rotation_speed" 2 a frame.
    EXPECT_NEAR(bobTop, placed + 30.0f, 0.5f);
    // By frame 60 the dummy has made about 59 steps of 2, so 118, give or take two steps.
    EXPECT_NEAR(dummyTurn, 2.0f * 59.0f, 2.0f * 2.0f);
    EXPECT_EQ(stateAfterTouch, "Taken");
    EXPECT_TRUE(flagged);
    EXPECT_TRUE(feedbackLit);
    EXPECT_GT(risen, PlayerDriver::kFloorY);
    // The rise of 200 takes 1.5 s.
    EXPECT_NEAR(burstFrame, 245 + 90, 3);
    EXPECT_TRUE(burstEmitting);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(sound);
    ASSERT_FALSE(rockAlphas.empty());
    // Sorted when read backwards means that the alpha never goes up over time; equal neighbours
    // are allowed.
    EXPECT_TRUE(std::is_sorted(rockAlphas.rbegin(), rockAlphas.rend())) << "the rocks only fade";
    EXPECT_EQ(rockAlphas.back(), 0) << "down to exactly nothing";
    EXPECT_GT(rockSpread, 5.0f) << "each rock flew out by 4 % of its offset a frame";
}

// The first arrow that hits a bullseye is consumed, counted and heard; the target fades and
// vanishes a frame later, and a second arrow passes through.
TEST(CollectibleAndBullseyeTest, AnArrowHitCountsTheBullseyeWhichFadesAndLetsTheNextArrowPass) {
    PlayerDriver driver;
    // Weak, so that the test doesn't keep the arrows alive itself: an expired pointer is then
    // proof that the game let go of the arrow.
    std::weak_ptr<Entity> first;
    std::weak_ptr<Entity> second;
    int hitFrame = -1;
    bool heard = false;
    std::string text;
    std::vector<unsigned char> alphas;
    int fadedFrame = -1;
    int vanishedFrame = -1;
    bool secondPassed = false;
    driver.script = [&](int frame) {
        const auto target = ById(kBullseye);
        // Set before the shot at frame 10, because the total is the second half of the "1/3"
        // expected in the pause menu.
        if (frame == 2)
            PlayerDriver::Control()->levelBullseyeTotal = 3;
        if (frame == 10)
            first = ShootAt(target);
        const auto look = target->GetComponent<RenderableComponent>();
        if (hitFrame < 0 && target->GetComponent<BullseyeComponent>()->hit)
            hitFrame = frame;
        heard = heard || Playing(target, "BullseyeHit");
        // Collects from the hit up to and including the frame in which the sprite goes, so the
        // alphas hold the fade and nothing after it.
        if (hitFrame >= 0 && vanishedFrame < 0) {
            alphas.push_back(look->color.get().a);
            if (fadedFrame < 0 && look->color.get().a == 0)
                fadedFrame = frame;
            if (!look->visible.get())
                vanishedFrame = frame;
        }
        // Two frames after the hit the menu should show the new count. While hitFrame is still -1
        // this also matches frame 1; the reading after the real hit replaces that one.
        if (frame == hitFrame + 2)
            text = ProgressText();
        // Shot only once the target is gone, so the arrow meets a bullseye that has already been
        // hit.
        if (vanishedFrame >= 0 && frame == vanishedFrame + 1)
            second = ShootAt(target, "sticky_arrow");
        // Eleven frames after the shot, at 15 units each, the arrow has flown about 165 units:
        // some 45 beyond the target if nothing stopped it.
        if (vanishedFrame >= 0 && frame == vanishedFrame + 12) {
            const auto arrow = second.lock();
            secondPassed = arrow && arrow->isAlive() && PositionOf(arrow).x > PositionOf(target).x;
            PlayerDriver::Quit();
        }
        // Ends the run when there is no hit or no fade, so that the checks below report it.
        if (frame > 300)
            PlayerDriver::Quit();
    };
    driver.Run(kState);
    ASSERT_GE(hitFrame, 0);
    // The expired test comes first, so lock() is followed only while there may still be an arrow.
    EXPECT_TRUE(first.expired() || !first.lock()->isAlive()) << "the arrow was consumed";
    EXPECT_TRUE(heard);
    EXPECT_EQ(text, "1/3");
    ASSERT_FALSE(alphas.empty());
    EXPECT_TRUE(std::is_sorted(alphas.rbegin(), alphas.rend()));
    // "dissapearing_time" 0.5: thirty frames of fade, and the sprite goes a frame after alpha 0.
    EXPECT_NEAR(fadedFrame - hitFrame, 30, 2);
    EXPECT_EQ(vanishedFrame, fadedFrame + 1);
    EXPECT_TRUE(secondPassed);
}

// What a checkpoint recorded stays taken after the hero's death, with no slot chosen: the
// unlocker is taken again silently and the bullseyes hit before it stay gone; those hit after it
// come back.
TEST(CollectibleAndBullseyeTest, ACheckpointKeepsTakenPickupsAcrossADeath) {
    // A file left by an earlier run could otherwise bring its own records into the first life.
    Utils::RemoveFile(Utils::GetSaveFolder() + CheckpointComponent::kFileName);
    PlayerDriver driver;
    int restarts = 0;
    int lastFrame = 0;
    bool unlockerTaken = false;
    bool unlockerHidden = false;
    // The flags start at the opposite of what is expected, here true, so a second life that never
    // gets to its readings can't pass.
    bool unlockerColliding = true;
    bool stickyLocked = true;
    bool ringAgain = false;
    bool pickAgain = false;
    std::string explanationState;
    bool bullseyeGone = false;
    bool bullseyeColliding = true;
    bool otherBack = false;
    unsigned count = 0;
    driver.script = [&](int frame) {
        // The frame number begins again when the level restarts, so a number lower than the last
        // one marks a new life.
        if (frame < lastFrame)
            ++restarts;
        lastFrame = frame;
        if (restarts == 0) {
            if (frame == 2) {
                // Locked on purpose, so that finding it unlocked after the death shows the work of
                // the unlocker.
                PlayerDriver::Control()->lockedItems["sticky_arrow"] = true;
                PlayerDriver::Control()->levelBullseyeTotal = 3;
            }
            // The order of this life is the test: unlocker at 62, first bullseye shot at 64 and
            // hit around 72, checkpoint at 80, second bullseye shot at 90 and hit around 98, death
            // at 100. Moving a step across frame 80 changes what the checkpoint records.
            if (frame == 62)
                PlayerDriver::Place({PositionOf(ById(kUnlocker)).x, PlayerDriver::kFloorY});
            if (frame == 64)
                ShootAt(ById(kBullseye));
            if (frame == 80)
                PlayerDriver::Place({PositionOf(Factory::FindObject("checkpoint")).x, PlayerDriver::kFloorY});
            if (frame == 90)
                ShootAt(ById(kOtherBullseye));
            if (frame == 100) {
                // The deadly contact is handed straight to the hero's control, so the hero needn't
                // be moved to a hazard.
                CollisionStartedEvent spikes;
                spikes.contactKind = 2;
                PlayerDriver::Control()->HandleContact(spikes);
            }
            // Ends a first life that goes on although the hero should have died; the restart count
            // then fails.
            if (frame > 450)
                PlayerDriver::Quit();
            // Keeps the readings below for the life after the death.
            return;
        }
        if (frame > 3) {
            // Watched over every frame from 4 to 30, as a ring or a sound could be over by the
            // time of the single reading.
            ringAgain = ringAgain || Factory::FindObject("item_unlock_particles") != nullptr;
            pickAgain = pickAgain || Playing(ById(kUnlocker), "Pick");
        }
        if (frame == 30) {
            const auto unlocker = ById(kUnlocker);
            unlockerTaken = unlocker->GetComponent<ItemUnlockerComponent>()->taken;
            unlockerHidden = !unlocker->GetComponent<RenderableComponent>()->visible.get();
            unlockerColliding = unlocker->GetComponent<CollisionComponent>()->active;
            stickyLocked = PlayerDriver::Control()->lockedItems["sticky_arrow"];
            explanationState = StateOf<FadingComponent>(ById(kExplanation));
            const auto bullseye = ById(kBullseye);
            bullseyeGone = !bullseye->GetComponent<RenderableComponent>()->visible.get();
            bullseyeColliding = bullseye->GetComponent<CollisionComponent>()->active;
            otherBack = ById(kOtherBullseye)->GetComponent<RenderableComponent>()->visible.get() &&
                        !ById(kOtherBullseye)->GetComponent<BullseyeComponent>()->hit;
            // Two bullseyes were hit in the first life, but only the one before the checkpoint
            // should still count.
            count = PlayerDriver::Control()->bullseyesTaken;
            PlayerDriver::Quit();
        }
    };
    driver.Run(kState);
    // Without exactly one restart the readings below mean nothing, so the test stops here.
    ASSERT_EQ(restarts, 1);
    EXPECT_TRUE(unlockerTaken);
    EXPECT_TRUE(unlockerHidden);
    EXPECT_FALSE(unlockerColliding);
    EXPECT_FALSE(stickyLocked);
    EXPECT_FALSE(ringAgain) << "taken again silently";
    EXPECT_FALSE(pickAgain);
    // Both states mean that the explanation has been shown; which one it is depends on how far the
    // fade has come by frame 30.
    EXPECT_TRUE(explanationState == "FadeIn" || explanationState == "Idle") << explanationState;
    EXPECT_TRUE(bullseyeGone);
    EXPECT_FALSE(bullseyeColliding);
    EXPECT_TRUE(otherBack) << "hit after the checkpoint";
    EXPECT_EQ(count, 1u);
}

// A damaged checkpoint file is the user's: records of the wrong kind read as missing and
// nothing throws; sound records are restored.
TEST(CollectibleAndBullseyeTest, DamagedCheckpointRecordsReadAsMissing) {
    // The first three each have wrong kinds in both records, such as an array for an object or a
    // text for a number. The sound one comes last because nothing here undoes a restored pick-up:
    // sent earlier, it would make the later readings true as well.
    const char* payloads[] = {
        R"({"item_unlockers": [32], "bullseyes_taken": "36"})",
        R"({"item_unlockers": {"32": {"taken": "yes"}}, "bullseyes_taken": [-36, "36", 36.5]})",
        R"({"item_unlockers": {"32": true}, "bullseyes_taken": {"36": 36}})",
        R"({"item_unlockers": {"32": {"taken": true}}, "bullseyes_taken": [36]})",
    };
    PlayerDriver driver;
    std::vector<std::pair<bool, bool>> restored;
    driver.script = [&](int frame) {
        // One payload every second frame: frame 10 sends number 0, frame 12 number 1, up to number
        // 3 at frame 16.
        if (frame < 10 || frame % 2 != 0)
            return;
        const auto index = static_cast<std::size_t>((frame - 10) / 2);
        // Reads what the payload sent two frames before has done, so there is nothing to read yet
        // at frame 10.
        if (index > 0)
            restored.emplace_back(ById(kUnlocker)->GetComponent<ItemUnlockerComponent>()->taken,
                                  ById(kBullseye)->GetComponent<BullseyeComponent>()->hit);
        // At frame 18 the index is 4, the size of the list: the last result has been stored, and
        // returning keeps the code from reading beyond the array.
        if (index == std::size(payloads)) {
            PlayerDriver::Quit();
            return;
        }
        Json::Value payload;
        Json::Reader().parse(payloads[index], payload);
        // The event only points to the local payload, which ends with this call of the script, so
        // the pointer must not be used after that.
        CheckpointLoadEvent load(&payload);
        kesh::EventDispatcher::getInstance().SendEvent(load);
    };
    driver.Run(kState);
    // Each pair is the unlocker's taken and the bullseye's hit, in the order of the payloads.
    EXPECT_EQ(restored, (std::vector<std::pair<bool, bool>>{{false, false}, {false, false}, {false, false},
                                                             {true, true}}));
}

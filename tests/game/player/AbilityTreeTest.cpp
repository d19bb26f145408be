// The ability tree on its fixture level ("Level27"): a tree naming a breakable rock and its hidden
// explosive-arrow unlocker, and a city tree naming only its own unlocker.
#include "game/enemies/ShieldBehaviorComponent.h"
#include "game/level/CheckpointComponent.h"
#include "game/level/CheckpointEvents.h"
#include "game/level/ItemUnlockerComponent.h"
#include "game/player/AbilityTreeComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleSystemComponent.h"
#include "graphics/Texture.h"
#include "objects/ObjectHierarchyComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/PhysicsComponent.h"

#include "../CheckpointFile.h"
#include "../InGameSupport.h"
#include "../level/PickupFixture.h"
#include "PlayerDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace pickups;

namespace {

constexpr const char* kTreeLevel = "Level-27";
constexpr std::int32_t kTree = 40;
constexpr std::int32_t kRock = 41;
constexpr std::int32_t kUnlocker = 42;
constexpr std::int32_t kCityTree = 44;
const Vector2 kTreeAt(0.0f, -96.0f);

std::shared_ptr<AbilityTreeComponent> Tree(std::int32_t id = kTree) {
    const auto tree = ById(id);
    return tree ? tree->GetComponent<AbilityTreeComponent>() : nullptr;
}

std::shared_ptr<Entity> Child(std::int32_t tree, const char* name) {
    return ById(tree)->GetComponent<ObjectHierarchyComponent>()->FindChild(name);
}

// The frame at whose start the tree has asked to appear (or appears); -1 when it never does.
struct Wake {
    int firstWaiting = -1;
    int requested = -1;

    void See(int frame, std::int32_t id = kTree) {
        const auto tree = Tree(id);
        if (firstWaiting < 0 && tree->IsCurrentState("Waiting"))
            firstWaiting = frame;
        if (requested < 0 && (tree->IsNextState("Appearing") || tree->IsCurrentState("Appearing")))
            requested = frame;
    }
};

bool Emitting(const std::shared_ptr<Entity>& particles) {
    for (const auto& emitter : particles->GetComponent<ParticleSystemComponent>()->getEmitters())
        if (emitter->emit)
            return true;
    return false;
}

class TakenCounter : public kesh::ListenerHandler {
public:
    TakenCounter() { Subscribe<TakenCounter, const CheckpointTakenEvent>(this, &TakenCounter::OnTaken); }
    void OnTaken(const CheckpointTakenEvent&) { ++count; }
    int count = 0;
};

void Spikes() {
    CollisionStartedEvent spikes;
    spikes.contactKind = 2;
    PlayerDriver::Control()->HandleContact(spikes);
}

} // namespace

// Asleep while what it names lives; awake in the update after the last of it is gone. A named
// shield that is no shielded enemy, or a missing pick-up, costs its tree one warning and nothing
// else.
TEST(AbilityTreeTest, ItWakesOnceNothingItNamesIsLeft) {
    struct Case {
        const char* what;
        std::int32_t tree;
        // Frames from the first "Waiting" (or from the rock's destruction) to the request; -1: never.
        int after;
    };
    constexpr int kRockGoes = 10;
    const std::vector<Case> cases = {
        {"no references", 46, 0},      {"its rock destroyed", 48, 2},
        {"its rock alive", kTree, -1}, {"a shield that is no shielded enemy", 51, -1},
        {"nothing to show", 53, 0},
    };
    PlayerDriver driver;
    std::vector<Wake> wakes(cases.size());
    driver.script = [&](int frame) {
        if (frame == kRockGoes)
            ById(49)->Destroy();
        for (std::size_t i = 0; i < cases.size(); ++i)
            wakes[i].See(frame, cases[i].tree);
        if (frame == 40)
            PlayerDriver::Quit();
    };
    driver.Run(kTreeLevel);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Wake& wake = wakes[i];
        const int from = cases[i].tree == 48 ? kRockGoes : wake.firstWaiting;
        EXPECT_GE(wake.firstWaiting, 0) << cases[i].what;
        EXPECT_EQ(wake.requested < 0 ? -1 : wake.requested - from, cases[i].after) << cases[i].what;
    }
    const std::string warnings = ingame::LinesWith(driver.log, "WARNING AbilityTreeComponent");
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 2) << warnings;
    EXPECT_NE(warnings.find("\"Trigger shield\" has no ShieldBehaviorComponent"), std::string::npos)
        << warnings;
    EXPECT_NE(warnings.find("\"Object to show\""), std::string::npos) << warnings;
}

// Awake, the tree shows its pick-up with its hum and its collider, lights its own glow (not the
// ring's), turns both sheets to frame 1 and sparkles; a slot whose sheet is gone keeps its frame.
// The city tree only shows frame 1 of its own sheet.
TEST(AbilityTreeTest, AwakeItShowsThePickUpAndLightsUp) {
    PlayerDriver driver;
    bool asleepHidden = false;
    bool asleepDark = false;
    bool visible = false;
    bool colliding = false;
    bool humming = false;
    bool looping = false;
    bool glow = false;
    bool backGlow = true;
    int treeFrame = -1;
    int backFrame = -1;
    bool sparkling = false;
    std::string cityTexture;
    int cityFrame = -1;
    bool cityGlow = true;
    bool citySparkling = true;
    driver.script = [&](int frame) {
        const auto unlocker = ById(kUnlocker);
        if (frame == 1) {
            ById(kRock)->Destroy();
            // The back ring plays a slot it does not have: no frame to turn to.
            Child(kTree, "back")->GetComponent<AnimationComponent>()->currentAnimation = "NoSuchSlot";
        }
        if (frame == 2) {
            asleepHidden = !unlocker->GetComponent<RenderableComponent>()->visible.get() &&
                           !unlocker->GetComponent<CollisionComponent>()->active;
            asleepDark = !ById(kTree)->GetComponent<GlowRenderableComponent>()->render_glow &&
                         !Emitting(Child(kTree, "particles"));
        }
        if (frame == 20) {
            visible = unlocker->GetComponent<RenderableComponent>()->visible.get();
            colliding = unlocker->GetComponent<CollisionComponent>()->active;
            humming = Playing(unlocker, "levitate");
            const auto voice = unlocker->GetComponent<SoundComponent>()->getVoice("levitate");
            looping = voice && voice->looping;
            glow = ById(kTree)->GetComponent<GlowRenderableComponent>()->render_glow;
            backGlow = Child(kTree, "back")->GetComponent<GlowRenderableComponent>()->render_glow;
            treeFrame = ById(kTree)->GetComponent<AnimationComponent>()->getCurrFrame();
            backFrame = Child(kTree, "back")->GetComponent<AnimationComponent>()->getCurrFrame();
            sparkling = Emitting(Child(kTree, "particles"));
            const auto city = ById(kCityTree);
            const auto texture = city->GetComponent<RenderableComponent>()->getTexture();
            cityTexture = texture ? texture->GetName() : "";
            cityFrame = city->GetComponent<AnimationComponent>()->getCurrFrame();
            cityGlow = city->GetComponent<GlowRenderableComponent>()->render_glow ||
                       Child(kCityTree, "back")->GetComponent<GlowRenderableComponent>()->render_glow;
            citySparkling = Emitting(Child(kCityTree, "particles"));
            PlayerDriver::Quit();
        }
    };
    driver.Run(kTreeLevel);
    EXPECT_TRUE(asleepHidden);
    EXPECT_TRUE(asleepDark);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(colliding);
    EXPECT_TRUE(humming);
    EXPECT_TRUE(looping);
    EXPECT_TRUE(glow);
    EXPECT_FALSE(backGlow);
    EXPECT_EQ(treeFrame, 1);
    EXPECT_EQ(backFrame, 0);
    EXPECT_TRUE(sparkling);
    EXPECT_EQ(cityTexture, "city_ability_tree");
    EXPECT_EQ(cityFrame, 1);
    EXPECT_FALSE(cityGlow);
    EXPECT_FALSE(citySparkling);
}

// Before the take the hero at the tree changes nothing; after it, and after frame 60, standing at
// the tree writes the file once, with the hero at the tree. A death brings him back there, and the
// tree, its pick-up restored as taken, wakes at once though its rock is back.
TEST(AbilityTreeTest, AfterTheTakeTheTreeIsACheckpoint) {
    Utils::RemoveFile(CheckpointPath());
    PlayerDriver driver;
    TakenCounter counter;
    bool takenBefore = true;
    Json::Value before;
    int takenEvents = -1;
    Json::Value written;
    Vector2 restartedAt;
    Wake wake;
    bool restoredHidden = false;
    bool restoredActive = false;
    driver.script = [&](int frame) {
        if (driver.restarts == 0) {
            if (frame == 1)
                Tree()->triggererObject.value = Factory::CogPath();
            if (frame == 70)
                PlayerDriver::Place(Vector2(kTreeAt.x, PlayerDriver::kFloorY));
            if (frame == 80) {
                takenBefore = Tree()->GetOwnerComponent<CheckpointComponent>()->taken;
                before = CheckpointFile();
                PlayerDriver::Place(Vector2(PositionOf(ById(kUnlocker)).x, PlayerDriver::kFloorY));
            }
            if (frame == 90)
                PlayerDriver::Place(Vector2(kTreeAt.x, PlayerDriver::kFloorY));
            if (frame == 150) {
                takenEvents = counter.count;
                written = CheckpointFile();
                Spikes();
            }
            if (frame > 400)
                PlayerDriver::Quit();
            return;
        }
        wake.See(frame);
        if (frame == 2)
            restartedAt = PositionOf(PlayerDriver::Player());
        if (frame == 10) {
            const auto unlocker = ById(kUnlocker);
            restoredHidden = !unlocker->GetComponent<RenderableComponent>()->visible.get() &&
                             !unlocker->GetComponent<CollisionComponent>()->active;
            restoredActive = unlocker->GetComponent<ItemUnlockerComponent>()->isActive();
            PlayerDriver::Quit();
        }
    };
    driver.Run(kTreeLevel);
    EXPECT_FALSE(takenBefore);
    EXPECT_EQ(before, Json::Value("missing"));
    EXPECT_EQ(takenEvents, 1);
    ASSERT_TRUE(written.isObject());
    EXPECT_EQ(written["level"], kTreeLevel);
    EXPECT_EQ(written["Player"]["position"][0].asFloat(), kTreeAt.x);
    EXPECT_EQ(written["Player"]["position"][1].asFloat(), kTreeAt.y);
    EXPECT_TRUE(written["item_unlockers"][std::to_string(kUnlocker)]["taken"].asBool());
    EXPECT_EQ(driver.restarts, 1);
    EXPECT_EQ(restartedAt.x, kTreeAt.x);
    EXPECT_GE(wake.firstWaiting, 0);
    EXPECT_EQ(wake.requested, wake.firstWaiting);
    EXPECT_TRUE(restoredHidden);
    EXPECT_TRUE(restoredActive);
}

namespace {

std::shared_ptr<ShieldBehaviorComponent> Shield() {
    const auto shield = ById(31);
    return shield ? shield->GetComponent<ShieldBehaviorComponent>() : nullptr;
}

// An arrow into the shield's back, delivered as the collision pass delivers it.
void ArrowInTheBack() {
    const auto arrow = Factory::CreateArchetype("arrow", true);
    arrow->GetComponent<PhysicsComponent>()->velocity.x = Shield()->isFacingRight() ? 1000.0f : -1000.0f;
    Touch(ById(31), arrow);
}

} // namespace

// On the shield's fixture ("Level-27b"): a living shield keeps both trees asleep, the one whose
// rock is gone too; killed by arrows in its back, it wakes both, the one whose rock lives too.
TEST(AbilityTreeTest, AShieldKeepsItAsleepUntilItIsDead) {
    PlayerDriver driver;
    Wake rockAlive;
    Wake rockGone;
    int arrows = 0;
    int dead = -1;
    driver.script = [&](int frame) {
        if (frame == 5)
            ById(65)->Destroy();
        if (frame >= 10 && !Shield()->IsDyingOrDead()) {
            ArrowInTheBack();
            ++arrows;
        }
        if (dead < 0 && Shield()->IsCurrentState("Dead"))
            dead = frame;
        rockAlive.See(frame, 60);
        rockGone.See(frame, 64);
        if (frame == 300 || (dead > 0 && frame == dead + 3))
            PlayerDriver::Quit();
    };
    driver.Run("Level-27b");
    EXPECT_GT(arrows, 1);
    ASSERT_GT(dead, 10);
    // The shield's machine runs before the trees': they ask in the update it dies in.
    EXPECT_EQ(rockAlive.requested, dead);
    EXPECT_EQ(rockGone.requested, dead);
}

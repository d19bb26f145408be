// Glass barriers and the invisible rock end to end on the puzzle fixture's "Level25".
#include "foundation/Utils.h"
#include "foundation/events/EventDispatcher.h"
#include "game/level/CheckpointComponent.h"
#include "game/level/CheckpointEvents.h"
#include "game/level/DestructibleComponent.h"
#include "game/level/ExplosionDestructibleComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/RenderableComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"

#include "../InGameSupport.h"
#include "../player/PlayerDriver.h"
#include "PuzzleFixture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

using namespace puzzle;

namespace {

constexpr std::int32_t kCrate = 15;
constexpr std::int32_t kGlass = 16;
constexpr std::int32_t kOtherGlass = 17;
constexpr std::int32_t kRock = 18;

std::shared_ptr<ExplosionDestructibleComponent> Barrier(std::int32_t id) {
    return ById(id)->GetComponent<ExplosionDestructibleComponent>();
}

bool GlassShown(std::int32_t id) {
    return Child(ById(id), "glass")->GetComponent<RenderableComponent>()->visible.get();
}

bool Colliding(std::int32_t id) {
    return ById(id)->GetComponent<CollisionComponent>()->active;
}

} // namespace

// Two sticky arrows stick in the glass (one touching it twice, listed once); an explosive arrow
// breaks it at the next update: the glass hidden, no collider, the crate it held gone at the
// frame's end, shards and the sound, and the stuck arrows gone with it. The view shows the crate
// and the glass before and only the floor's backdrop after.
TEST(GlassBarrierTest, AnExplosiveArrowShattersTheGlassAndTakesWhatItHolds) {
    PlayerDriver driver;
    driver.settings = kSettings;
    std::vector<std::weak_ptr<Entity>> sticky;
    std::size_t listed = 0;
    int contactFrame = -1;
    std::string stateAtContact;
    bool glassAtBreak = true;
    bool collidingAtBreak = true;
    std::weak_ptr<Entity> crate;
    bool crateDestroyedAtBreak = false;
    bool crateListedAtBreak = false;
    bool crateFoundAfter = true;
    bool stuckGone = false;
    bool sound = false;
    Arrivals shards("glass_break_particles");
    Vector2 glassAt;
    ingame::Rgba before{};
    ingame::Rgba after{};
    driver.script = [&](int frame) {
        if (frame == 2) {
            PlayerDriver::Place({-500.0f, kFloorTop + 60.0f});
            glassAt = PositionOf(ById(kGlass));
            crate = ById(kCrate);
        }
        if (frame == 5 || frame == 10)
            sticky.push_back(ShootAt(ById(kGlass), "sticky_arrow", frame == 5 ? 60.0f : -60.0f));
        if (frame == 30) {
            // The same arrow again: a second contact of one stuck arrow.
            Touch(ById(kGlass), sticky.front().lock());
            listed = Barrier(kGlass)->stuckArrows.size();
            ShootAt(ById(kGlass), "explosive_arrow");
        }
        if (contactFrame > 0 && frame == contactFrame + 1) {
            crateFoundAfter = Factory::FindObject("held_crate") != nullptr;
            stuckGone = true;
            for (const std::weak_ptr<Entity>& arrow : sticky)
                stuckGone = stuckGone && (arrow.expired() || !arrow.lock()->isAlive());
        }
        if (contactFrame > 0)
            sound = sound || Playing(ById(kGlass), "Glass_Break");
        shards.Count();
        if (frame == 120 || (contactFrame > 0 && frame == contactFrame + 90))
            PlayerDriver::Quit();
    };
    driver.drawn = [&](int frame) {
        // Drawn after the frame's updates: the break's own frame.
        if (frame > 30 && contactFrame < 0 && Barrier(kGlass)->destroyed) {
            contactFrame = frame;
            glassAtBreak = GlassShown(kGlass);
            collidingAtBreak = Colliding(kGlass);
            crateDestroyedAtBreak = !crate.lock()->isAlive();
            crateListedAtBreak = Factory::FindObject("held_crate") != nullptr;
            stateAtContact = StateOf<ExplosionDestructibleComponent>(ById(kGlass));
        }
        const auto camera = ingame::LayerCamera("ObjectsLayer");
        if (!camera)
            return;
        const Vector2 centre = camera->getPosition();
        // Between the glass and the crate's middle, low on the glass.
        const Vector2 view = glassAt + Vector2(0.0f, -60.0f) - centre;
        if (frame == 25)
            before = PlayerDriver::PixelAt(view);
        if (contactFrame > 0 && frame == contactFrame + 80)
            after = PlayerDriver::PixelAt(view);
    };
    driver.Run("Level4");
    EXPECT_EQ(listed, 2u) << "each stuck arrow once";
    ASSERT_GT(contactFrame, 30);
    EXPECT_EQ(stateAtContact, "Explote");
    EXPECT_FALSE(glassAtBreak);
    EXPECT_FALSE(collidingAtBreak);
    EXPECT_TRUE(crateDestroyedAtBreak);
    EXPECT_TRUE(crateListedAtBreak) << "gone only at the frame's end";
    EXPECT_FALSE(crateFoundAfter);
    EXPECT_TRUE(stuckGone);
    EXPECT_TRUE(sound);
    ASSERT_EQ(shards.Count(), 1);
    EXPECT_NEAR(shards.places.at(0).x, glassAt.x, 0.5f);
    EXPECT_NE(ingame::Rgb(before), ingame::Rgb(after)) << "the glass is gone from the picture";
}

// A plain arrow, a mana arrow and the hero leave the glass whole; the mirrored barrier's glass is
// mirrored like its frame, and the other barrier shows the other frame from its first frame.
TEST(GlassBarrierTest, OtherContactsChangeNothingAndTheLookIsSetAtTheStart) {
    PlayerDriver driver;
    driver.settings = kSettings;
    int glassFlip = -1;
    std::string otherTexture;
    std::string ownTexture;
    std::string state;
    bool whole = false;
    bool shards = true;
    driver.script = [&](int frame) {
        if (frame == 1) {
            glassFlip = Child(ById(kGlass), "glass")->GetComponent<RenderableComponent>()->flip_axis.get();
            otherTexture = ById(kOtherGlass)->GetComponent<RenderableComponent>()->texture_name.get();
            ownTexture = ById(kGlass)->GetComponent<RenderableComponent>()->texture_name.get();
        }
        if (frame == 5)
            ShootAt(ById(kGlass), "arrow");
        if (frame == 10)
            ShootAt(ById(kGlass), "mana_arrow");
        if (frame == 15)
            Touch(ById(kGlass), PlayerDriver::Player());
        if (frame == 60) {
            state = StateOf<ExplosionDestructibleComponent>(ById(kGlass));
            whole = GlassShown(kGlass) && Colliding(kGlass) && ById(kCrate) && !Barrier(kGlass)->destroyed;
            shards = Factory::FindObject("glass_break_particles") != nullptr;
            PlayerDriver::Quit();
        }
    };
    driver.Run("Level4");
    EXPECT_EQ(state, "Idle");
    EXPECT_TRUE(whole);
    EXPECT_FALSE(shards);
    EXPECT_EQ(glassFlip, 3);
    EXPECT_EQ(otherTexture, "Break_Prop_2");
    EXPECT_EQ(ownTexture, "Break_Prop_1");
}

// Glass broken before a checkpoint is broken again after the hero's death, silently: no shards,
// no sound; the other barrier stays whole.
TEST(GlassBarrierTest, BrokenGlassStaysBrokenAfterARestart) {
    Utils::RemoveFile(Utils::GetSaveFolder() + CheckpointComponent::kFileName);
    PlayerDriver driver;
    driver.settings = kSettings;
    driver.mostFrames = 400;
    bool broken = false;
    bool glassShown = true;
    bool colliding = true;
    bool crateBack = true;
    bool otherWhole = false;
    bool shards = false;
    bool sound = false;
    driver.script = [&](int frame) {
        if (driver.restarts == 0) {
            if (frame == 5)
                ShootAt(ById(kGlass), "explosive_arrow");
            if (frame == 70)
                PlayerDriver::Place({PositionOf(Factory::FindObject("checkpoint")).x, kFloorTop + 60.0f});
            if (frame == 90) {
                CollisionStartedEvent spikes;
                spikes.contactKind = 2;
                PlayerDriver::Control()->HandleContact(spikes);
            }
            return;
        }
        if (frame > 1) {
            shards = shards || Factory::FindObject("glass_break_particles") != nullptr;
            sound = sound || Playing(ById(kGlass), "Glass_Break");
        }
        if (frame == 20) {
            broken = Barrier(kGlass)->destroyed;
            glassShown = GlassShown(kGlass);
            colliding = Colliding(kGlass);
            crateBack = Factory::FindObject("held_crate") != nullptr;
            otherWhole = GlassShown(kOtherGlass) && !Barrier(kOtherGlass)->destroyed;
            PlayerDriver::Quit();
        }
    };
    driver.Run("Level4");
    ASSERT_EQ(driver.restarts, 1);
    EXPECT_TRUE(broken);
    EXPECT_FALSE(glassShown);
    EXPECT_FALSE(colliding);
    EXPECT_FALSE(crateBack);
    EXPECT_TRUE(otherWhole);
    EXPECT_FALSE(shards);
    EXPECT_FALSE(sound);
}

// The invisible rock: hidden from the start, deaf to everything but the hero, and gone at the end
// of the frame the hero walks into it.
TEST(GlassBarrierTest, TheHiddenRockGoesAtTheHerosFirstTouch) {
    PlayerDriver driver;
    driver.settings = kSettings;
    bool hidden = false;
    bool afterOthers = false;
    int touchFrame = -1;
    bool listedAtTouch = false;
    bool gone = false;
    std::weak_ptr<Entity> rock;
    driver.script = [&](int frame) {
        if (frame == 1) {
            rock = ById(kRock);
            hidden = !rock.lock()->GetComponent<RenderableComponent>()->visible.get();
        }
        if (frame == 3) {
            Touch(rock.lock(), Factory::CreateArchetypeAt("arrow", {0.0f, 400.0f}));
            Touch(rock.lock(), nullptr);
        }
        if (frame == 5) {
            afterOthers = rock.lock() && rock.lock()->isAlive();
            PlayerDriver::Place({PositionOf(rock.lock()).x - 20.0f, kFloorTop + 60.0f});
        }
        if (touchFrame > 0 && frame == touchFrame + 1) {
            gone = Factory::FindObject("breakable_rock") == nullptr;
            PlayerDriver::Quit();
        }
        if (frame == 60)
            PlayerDriver::Quit();
    };
    driver.drawn = [&](int frame) {
        const auto held = rock.lock();
        if (touchFrame < 0 && held && !held->isAlive()) {
            touchFrame = frame;
            listedAtTouch = Factory::FindObject("breakable_rock") != nullptr;
        }
    };
    driver.Run("Level4");
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(afterOthers);
    EXPECT_EQ(touchFrame, 5) << "placed on it at the frame's start";
    EXPECT_TRUE(listedAtTouch);
    EXPECT_TRUE(gone);
}

// A damaged checkpoint file is the user's: a record of the wrong kind reads as missing and nothing
// throws; a sound record breaks the glass.
TEST(GlassBarrierTest, DamagedCheckpointRecordsReadAsMissing) {
    const char* payloads[] = {
        R"({"explosion_destructible": [16]})",
        R"({"explosion_destructible": {"16": "true"}})",
        R"({"explosion_destructible": {"16": 1}})",
        R"({"explosion_destructible": {"16": true}})",
    };
    PlayerDriver driver;
    driver.settings = kSettings;
    std::vector<bool> restored;
    driver.script = [&](int frame) {
        if (frame < 10 || frame % 2 != 0)
            return;
        const auto index = static_cast<std::size_t>((frame - 10) / 2);
        if (index > 0)
            restored.push_back(Barrier(kGlass)->destroyed && !GlassShown(kGlass));
        if (index == std::size(payloads)) {
            PlayerDriver::Quit();
            return;
        }
        Json::Value payload;
        Json::Reader().parse(payloads[index], payload);
        CheckpointLoadEvent load(&payload);
        kesh::EventDispatcher::getInstance().SendEvent(load);
    };
    driver.Run("Level4");
    EXPECT_EQ(restored, (std::vector<bool>{false, false, false, true}));
}

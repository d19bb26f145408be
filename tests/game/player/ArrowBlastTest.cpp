// The explosive and mana arrows in the running game: which contacts blast, what a blast sends and
// shows, the pad's shake by the hero's height, and the flash that removes the arrow.
#include "app/Input.h"
#include "foundation/events/ListenerHandler.h"
#include "game/player/ExplosionEvents.h"
#include "game/player/ExplosiveArrowComponent.h"
#include "game/player/ManaArrowComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"
#include "support/VirtualPad.h"

#include "PlayerDriver.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds made-up contacts straight to the logic of explosive and mana arrows in a running level and
// records what follows. Contact and Body build the input, ArrowAt makes an arrow whose physics is
// switched off, and BlastWatch turns both kinds of explosion event into one list of Blast records.
// That list grows with each blast, so tests clear or copy it between contacts. What takes time,
// such as the flash, the shake's countdown and the arrow's removal, is sampled in later frames of
// the driver's script.
struct Blast {
    bool mana = false;
    float radius = 0.0f;
    float radiusSquared = 0.0f;
    Vector2 position;
};

// Subscribes to both events on construction, so it has to exist before the first contact. The
// handlers differ in the mana flag they store, which lets a test tell which kind of event was
// sent.
struct BlastWatch : kesh::ListenerHandler {
    BlastWatch() {
        Subscribe<BlastWatch, const ArrowExplosionEvent>(this, &BlastWatch::OnArrow);
        Subscribe<BlastWatch, const ManaExplosionEvent>(this, &BlastWatch::OnMana);
    }
    void OnArrow(const ArrowExplosionEvent& e) {
        blasts.push_back({false, e.radius, e.radiusSquared, e.position});
    }
    void OnMana(const ManaExplosionEvent& e) {
        blasts.push_back({true, e.radius, e.radiusSquared, e.position});
    }
    std::vector<Blast> blasts;
};

// An object of that name somewhere out of the way, solid or a ghost.
std::shared_ptr<Entity> Body(const std::string& name, bool ghost) {
    // A Wall object serves for every kind of body; its name and ghost flag are then set, and these
    // are what the cases vary.
    const std::shared_ptr<Entity> body = Factory::CreateArchetypeAt("Wall", Vector2(0.0f, 2000.0f));
    body->setName(name);
    body->GetComponent<CollisionComponent>()->ghost.value = ghost;
    return body;
}

// A null other means a hit on the tile map; kind then tells a wall cell, 1, from a deadly one, 2,
// as in the table of the first test.
CollisionStartedEvent Contact(const std::shared_ptr<Entity>& other, int kind = 1) {
    CollisionStartedEvent event;
    event.other = other;
    event.contactKind = kind;
    return event;
}

std::shared_ptr<Entity> ArrowAt(const char* archetype, const Vector2& at) {
    const std::shared_ptr<Entity> arrow = Factory::CreateArchetypeAt(archetype, at);
    // Held in place: only the contacts matter here.
    arrow->GetComponent<PhysicsComponent>()->SetActive(false);
    return arrow;
}

std::shared_ptr<Entity> Light(const std::shared_ptr<Entity>& arrow) {
    return arrow->GetComponent<ObjectHierarchyComponent>()->FindChild("explosion_light");
}

TEST(ArrowBlastTest, AnExplosiveArrowBurstsOnSolidContactsAndEnemiesOnly) {
    struct Case {
        const char* what;
        const char* other; // nullptr: the tile map
        bool ghost;
        int kind;
        bool bursts;
    };
    // Pairs of rows single out what decides: crate and red_davide are both solid Wall objects, and
    // enemy_a and mist are both ghosts, so their different outcomes come from the name alone.
    const std::vector<Case> cases = {
        {"a wall cell", nullptr, false, 1, true},    {"a deadly cell", nullptr, false, 2, true},
        {"a solid body", "crate", false, 1, true},   {"a ghost enemy", "enemy_a", true, 1, true},
        {"the hero", "red_davide", false, 1, false}, {"a plain ghost", "mist", true, 1, false},
    };
    PlayerDriver driver;
    BlastWatch watch;
    const Vector2 at(300.0f, 50.0f);
    driver.script = [&](int frame) {
        if (frame == 5) {
            for (const Case& c : cases) {
                SCOPED_TRACE(c.what);
                watch.blasts.clear();
                const auto arrow = ArrowAt("explosive_arrow", at);
                const auto logic = arrow->GetComponent<ExplosiveArrowComponent>();
                const bool handled =
                    logic->OnCollisionStarted(Contact(c.other ? Body(c.other, c.ghost) : nullptr, c.kind));
                EXPECT_EQ(handled, c.bursts);
                EXPECT_EQ(logic->hit, c.bursts);
                EXPECT_EQ(arrow->GetComponent<RenderableComponent>()->visible.get(), !c.bursts);
                EXPECT_EQ(arrow->GetComponent<CollisionComponent>()->isActive(), !c.bursts);
                EXPECT_EQ(Light(arrow)->GetComponent<RenderableComponent>()->visible.get(), c.bursts);
                // Guards the use of blasts[0]. A failure leaves only this call of the script, so
                // the run still reaches the Quit at frame 8.
                ASSERT_EQ(watch.blasts.size(), c.bursts ? 1u : 0u);
                if (c.bursts) {
                    EXPECT_FALSE(watch.blasts[0].mana);
                    EXPECT_FLOAT_EQ(watch.blasts[0].radius, 150.0f);
                    EXPECT_FLOAT_EQ(watch.blasts[0].radiusSquared, 22500.0f);
                    EXPECT_FLOAT_EQ(watch.blasts[0].position.x, at.x);
                    EXPECT_FLOAT_EQ(watch.blasts[0].position.y, at.y);
                }
                arrow->Destroy();
            }
            // The burst object at the blast, with its own sound.
            EXPECT_EQ(Factory::FindObjects("arrow_explosion").size(), 4u);
        }
        if (frame == 8)
            PlayerDriver::Quit();
    };
    driver.Run();
}

TEST(ArrowBlastTest, ThePadShakesByTheHerosHeightBelowTheBlast) {
    // The values fit a linear fall over 640 units of height: at 320, half of 65535 is 32767.5, cut
    // to 32767, and from 640 on nothing is left.
    const std::vector<std::pair<float, int>> cases = {
        {0.0f, 65535}, {320.0f, 32767}, {640.0f, 0}, {1000.0f, 0}};
    // The shake counts down while a pad is there to shake.
    VirtualPad pad;
    ASSERT_TRUE(pad.Plug()) << SDL_GetError();
    PlayerDriver driver;
    std::vector<GamepadVibration> shakes;
    float later = -1.0f;
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Place({-100.0f, PlayerDriver::kFloorY});
        if (frame == 5) {
            for (const auto& [dy, strength] : cases) {
                // The arrow is 500 units to the side of the hero in each case, yet the first case
                // expects full strength: the sideways distance does not weaken the shake.
                const auto arrow = ArrowAt("explosive_arrow", Vector2(400.0f, PlayerDriver::kFloorY + dy));
                arrow->GetComponent<ExplosiveArrowComponent>()->OnCollisionStarted(Contact(nullptr));
                // Read right after its own contact, since the next blast sets the shake again.
                shakes.push_back(GetGamepadVibration());
            }
        }
        if (frame == 8) {
            // Three updates after the last blast, 0.15 - 0.05 leaves 0.10 s. That blast had
            // strength 0, and its time runs down all the same.
            later = GetGamepadVibration().secondsLeft;
            PlayerDriver::Quit();
        }
    };
    driver.Run();
    ASSERT_EQ(shakes.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        EXPECT_FLOAT_EQ(shakes[i].secondsLeft, 0.15f);
        EXPECT_EQ(shakes[i].leftSpeed, cases[i].second);
        EXPECT_EQ(shakes[i].rightSpeed, cases[i].second);
    }
    EXPECT_NEAR(later, 0.15f - 3.0f / 60.0f, 0.002f) << "the shake counts down in frame time";
}

// The script samples from frame 6 on, so index i of both lists is frame 6 + i. At 60 updates a
// second the growth takes 9 of them: index 3 falls within it, 10 after it and 12 into the fade.
TEST(ArrowBlastTest, TheFlashGrowsThenFadesAndTheArrowGoesWhenBothAreOver) {
    PlayerDriver driver;
    // Held weakly, so that the test does not keep the arrow alive; a failed lock is the sign that
    // it has been removed.
    std::weak_ptr<Entity> shot;
    Vector2 fullScale;
    std::vector<Vector2> scales;
    std::vector<int> alphas;
    int gone = -1;
    driver.script = [&](int frame) {
        if (frame == 5) {
            const auto arrow = ArrowAt("explosive_arrow", Vector2(300.0f, 50.0f));
            shot = arrow;
            // Taken before the contact, because the contact makes the light grow from a smaller
            // scale.
            fullScale = Light(arrow)->GetComponent<TransformComponent>()->transform.get().scale;
            arrow->GetComponent<ExplosiveArrowComponent>()->OnCollisionStarted(Contact(nullptr));
        }
        if (frame > 5) {
            if (const auto arrow = shot.lock()) {
                const auto light = Light(arrow);
                scales.push_back(light->GetComponent<TransformComponent>()->transform.get().scale);
                alphas.push_back(light->GetComponent<RenderableComponent>()->color.get().a);
            } else if (gone < 0) {
                gone = frame;
            }
        }
        if (frame == 80)
            PlayerDriver::Quit();
    };
    driver.Run();
    ASSERT_GT(scales.size(), 12u);
    // 0.15 s of growth at 1/60 s, then the fade starts from the next update.
    EXPECT_GT(scales[3].x, 0.0f);
    EXPECT_LT(scales[3].x, fullScale.x);
    EXPECT_EQ(alphas[3], alphas[0]) << "no fade while the light grows";
    EXPECT_FLOAT_EQ(scales[10].x, fullScale.x);
    EXPECT_LT(alphas[12], alphas[0]);
    // Growth and 0.6 s of fade: about 45 updates.
    EXPECT_GT(gone, 5 + 40);
    // 0.15 s and 0.6 s make 45 updates, so removal is expected around frame 50; the two bounds
    // accept 46 to 56.
    EXPECT_LT(gone, 5 + 52);
}

// Three arrows in one frame cover three outcomes: the tile map stops the arrow and makes it blast
// once, each wall_enemy sets off a blast without stopping it, and the hero sets off nothing.
TEST(ArrowBlastTest, AManaArrowHitsLikeAPlainOneThenBlastsAndAtEachWallCrawler) {
    PlayerDriver driver;
    BlastWatch watch;
    std::vector<Blast> fromTile;
    std::vector<Blast> fromCrawlers;
    // Starts at 9 so that the expected 0 can only come from the script.
    std::size_t fromHero = 9;
    bool flyingOn = false;
    bool stoppedByTile = false;
    std::size_t bursts = 0;
    std::weak_ptr<Entity> tileArrow;
    int gone = -1;
    driver.script = [&](int frame) {
        if (frame == 5) {
            const Vector2 at(300.0f, 50.0f);
            const auto arrow = ArrowAt("mana_arrow", at);
            // ArrowAt turned the physics off; it is on again here so that being inactive
            // afterwards is the work of the contact.
            arrow->GetComponent<PhysicsComponent>()->SetActive(true);
            tileArrow = arrow;
            const auto logic = arrow->GetComponent<ManaArrowComponent>();
            EXPECT_TRUE(logic->OnCollisionStarted(Contact(nullptr)));
            stoppedByTile = !arrow->GetComponent<PhysicsComponent>()->isActive() &&
                            !arrow->GetComponent<RenderableComponent>()->visible.get();
            // Copied and then cleared, so the crawlers' blasts are counted apart from this one.
            fromTile = watch.blasts;
            bursts = Factory::FindObjects("arrow_mana_explosion").size();
            watch.blasts.clear();

            const auto crawler = ArrowAt("mana_arrow", Vector2(500.0f, 50.0f));
            crawler->GetComponent<PhysicsComponent>()->SetActive(true);
            const auto crawling = crawler->GetComponent<ManaArrowComponent>();
            EXPECT_TRUE(crawling->OnCollisionStarted(Contact(Body("wall_enemy", true))));
            // A second contact of the same arrow has to be handled too, which shows that the first
            // one has not used it up.
            EXPECT_TRUE(crawling->OnCollisionStarted(Contact(Body("wall_enemy", true))));
            flyingOn = crawler->GetComponent<PhysicsComponent>()->isActive() &&
                       crawler->GetComponent<CollisionComponent>()->isActive();
            fromCrawlers = watch.blasts;
            watch.blasts.clear();

            const auto passing = ArrowAt("mana_arrow", Vector2(600.0f, 50.0f));
            EXPECT_FALSE(passing->GetComponent<ManaArrowComponent>()->OnCollisionStarted(
                Contact(PlayerDriver::Player())));
            fromHero = watch.blasts.size();
            passing->Destroy();
        }
        if (frame > 5 && gone < 0 && tileArrow.expired())
            gone = frame;
        if (frame == 80)
            PlayerDriver::Quit();
    };
    driver.Run();
    EXPECT_TRUE(stoppedByTile);
    ASSERT_EQ(fromTile.size(), 1u);
    EXPECT_TRUE(fromTile[0].mana);
    EXPECT_FLOAT_EQ(fromTile[0].radius, 200.0f);
    EXPECT_FLOAT_EQ(fromTile[0].radiusSquared, 40000.0f);
    EXPECT_FLOAT_EQ(fromTile[0].position.x, 300.0f);
    EXPECT_EQ(bursts, 1u);
    EXPECT_TRUE(driver.log.find("ERROR") == std::string::npos);
    ASSERT_EQ(fromCrawlers.size(), 2u) << "one blast at each crawler, in flight";
    EXPECT_TRUE(flyingOn);
    EXPECT_EQ(fromHero, 0u);
    EXPECT_GT(gone, 5 + 40) << "the stopped arrow goes after its flash";
    EXPECT_LT(gone, 5 + 52);
}

} // namespace

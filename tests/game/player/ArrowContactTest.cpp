// What a plain arrow does at each kind of contact, in the open and in the city; the way it turns
// along its path; and how its splinters turn with it.
#include "game/player/ArrowLogicComponent.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleSystemComponent.h"
#include "graphics/RenderableComponent.h"
#include "graphics/Texture.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"
#include "sound/SoundComponent.h"
#include "sound/Voice.h"

#include "PlayerDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Checks the plain arrow's answer to a contact by calling its logic directly and reading back its
// state, voices and particles. Touch runs one level per call and feeds each contact to a new
// arrow, giving Outcome records in the order of the contacts, so the first test can compare them
// by index for two levels. The second test lets arrows fly for some frames to read their
// orientation, and separately spawns splinters from arrows whose orientation it has set.
bool Playing(const std::shared_ptr<Entity>& arrow, const char* sound) {
    const auto voice = arrow->GetComponent<SoundComponent>()->getVoice(sound);
    return voice && voice->IsPlaying();
}

// Objects left by earlier contacts may still be found by name, so Touch takes the difference
// between the counts before and after a contact.
std::size_t Count(const char* name) {
    return Factory::FindObjects(name).size();
}

// One row of the table: the contact to make and what it should lead to. handled also stands for
// the arrow being stopped and hidden.
struct Contact {
    const char* what;
    const char* other; // nullptr: a cell of the tile map
    bool ghost;
    int kind;
    bool handled;
    const char* effect; // the particles made, or nullptr
    const char* sound;  // the arrow's voice, or nullptr
};

struct Outcome {
    bool handled = false, stopped = false, hidden = false;
    std::size_t dust = 0, splinters = 0;
    bool dirt = false, metal = false, broke = false;
    std::string dustTexture; // the first emitter's texture of the dust made, if any
};

// An empty string comes back when the particles, their system, a first emitter or its texture is
// missing, so the name check fails instead of the test crashing.
std::string FirstEmitterTexture(const std::shared_ptr<Entity>& particles) {
    const auto system = particles ? particles->GetComponent<ParticleSystemComponent>() : nullptr;
    if (!system || system->getEmitters().empty() || !system->getEmitters().front()->getTexture())
        return std::string();
    return system->getEmitters().front()->getTexture()->GetName();
}

// Every contact fed to a fresh arrow in flight, in the given game state.
std::vector<Outcome> Touch(const std::vector<Contact>& contacts, const std::string& state) {
    std::vector<Outcome> outcomes;
    PlayerDriver driver;
    driver.script = [&](int frame) {
        if (frame != 5) {
            if (frame == 7)
                PlayerDriver::Quit();
            return;
        }
        for (const Contact& c : contacts) {
            const std::shared_ptr<Entity> arrow = Factory::CreateArchetypeAt("arrow", Vector2(0.0f, 300.0f));
            std::shared_ptr<Entity> other;
            // The level's own hero is used for this name; any other name goes onto a Wall object
            // kept far from the arrow, at y 2000.
            if (c.other && std::string(c.other) == "red_davide") {
                other = PlayerDriver::Player();
            } else if (c.other) {
                other = Factory::CreateArchetypeAt("Wall", Vector2(0.0f, 2000.0f));
                other->setName(c.other);
                other->GetComponent<CollisionComponent>()->ghost.value = c.ghost;
            }
            // The dust present beforehand is kept as a list, not as a number, because the new
            // object itself is needed to read its texture.
            const Factory::EntityList dustBefore = Factory::FindObjects("arrow_collision_particles");
            const std::size_t splintersBefore = Count("arrow_break_particles");
            CollisionStartedEvent contact;
            contact.other = other;
            contact.contactKind = c.kind;
            Outcome o;
            o.handled = arrow->GetComponent<ArrowLogicComponent>()->OnCollisionStarted(contact);
            o.stopped = !arrow->GetComponent<CollisionComponent>()->isActive() &&
                        !arrow->GetComponent<PhysicsComponent>()->isActive();
            o.hidden = !arrow->GetComponent<RenderableComponent>()->visible.get();
            for (const auto& dust : Factory::FindObjects("arrow_collision_particles")) {
                if (std::find(dustBefore.begin(), dustBefore.end(), dust) != dustBefore.end())
                    continue;
                ++o.dust;
                o.dustTexture = FirstEmitterTexture(dust);
            }
            o.splinters = Count("arrow_break_particles") - splintersBefore;
            o.dirt = Playing(arrow, "hit_dirt");
            o.metal = Playing(arrow, "hit_metal");
            o.broke = Playing(arrow, "arrow_break");
            outcomes.push_back(o);
            arrow->Destroy();
            // The hero has to outlive the loop; the other bodies were made for this contact alone.
            if (other && other != PlayerDriver::Player())
                other->Destroy();
        }
    };
    driver.Run(state);
    return outcomes;
}

TEST(ArrowContactTest, EachContactStopsBreaksOrPassesThePlainArrow) {
    // "hit" is not a voice name: it stands for hit_dirt in Level1 and hit_metal in Level5. The
    // ghost moving_platform and mist have the same flag and contact kind, yet just the platform
    // stops the arrow, so the name decides there.
    const std::vector<Contact> contacts = {
        {"a wall cell", nullptr, false, 1, true, "dust", "hit"},
        {"a deadly cell", nullptr, false, 2, true, "splinters", "arrow_break"},
        {"the hero", "red_davide", false, 1, false, nullptr, nullptr},
        {"a solid platform", "moving_platform", false, 1, true, "dust", "hit"},
        {"a ghost platform", "moving_platform", true, 1, true, "dust", "hit"},
        {"a door", "door", false, 1, true, nullptr, nullptr},
        {"a solid body", "crate", false, 1, true, nullptr, nullptr},
        {"a ghost", "mist", true, 1, false, nullptr, nullptr},
    };
    for (const char* state : {"Level1", "Level5"}) {
        const bool city = std::string(state) == "Level5";
        SCOPED_TRACE(city ? "in the city" : "in the open");
        const std::vector<Outcome> outcomes = Touch(contacts, state);
        ASSERT_EQ(outcomes.size(), contacts.size());
        for (std::size_t i = 0; i < contacts.size(); ++i) {
            const Contact& c = contacts[i];
            const Outcome& o = outcomes[i];
            SCOPED_TRACE(c.what);
            // A std::string must not be built from a null pointer, so null becomes an empty
            // string, which matches neither dust nor splinters.
            const std::string effect = c.effect ? c.effect : "";
            const std::string sound = c.sound ? c.sound : "";
            EXPECT_EQ(o.handled, c.handled);
            // Stopping and hiding go with handled in each row: a contact that returns false leaves
            // the arrow flying and visible.
            EXPECT_EQ(o.stopped, c.handled);
            EXPECT_EQ(o.hidden, c.handled);
            EXPECT_EQ(o.dust, effect == "dust" ? 1u : 0u);
            EXPECT_EQ(o.splinters, effect == "splinters" ? 1u : 0u);
            EXPECT_EQ(o.dirt, sound == "hit" && !city);
            EXPECT_EQ(o.metal, sound == "hit" && city);
            if (effect == "dust") {
                EXPECT_EQ(o.dustTexture, city ? "Wall_Particle" : "fx_dot");
            }
            EXPECT_EQ(o.broke, sound == "arrow_break");
        }
    }
}

TEST(ArrowContactTest, AFlyingArrowPointsAlongItsPathAndItsSplintersTurnWithIt) {
    struct Flight {
        Vector2 velocity;
        float degrees;
    };
    // The angle is that of the velocity, counted from the positive x axis: straight down gives
    // -90, straight to the left 180.
    const std::vector<Flight> flights = {{{0.0f, -600.0f}, -90.0f}, {{-600.0f, 0.0f}, 180.0f}};
    std::vector<std::weak_ptr<Entity>> arrows;
    std::vector<float> orientations;
    Min_Max<float> archetypeStart, archetypeEnd;
    std::vector<Min_Max<float>> starts, ends;
    const std::vector<float> turns = {0.0f, 30.0f};
    PlayerDriver driver;
    driver.script = [&](int frame) {
        if (frame == 5) {
            float x = -300.0f;
            for (const Flight& f : flights) {
                const std::shared_ptr<Entity> arrow = Factory::CreateArchetypeAt("arrow", Vector2(x, 300.0f));
                arrow->GetComponent<PhysicsComponent>()->velocity = f.velocity;
                // Without gravity the path stays straight.
                arrow->GetComponent<PhysicsComponent>()->gravity = false;
                arrows.push_back(arrow);
                // The arrows start 400 units apart and move about 50 each by frame 10, so they do
                // not meet.
                x += 400.0f;
            }
            const auto sample = Factory::CreateArchetypeAt("arrow_break_particles", Vector2(0.0f, 2000.0f));
            const auto emitter = sample->GetComponent<ParticleSystemComponent>()->getFirstEmitter();
            archetypeStart = emitter->direction_angle_start;
            archetypeEnd = emitter->direction_angle_end;
            for (const float turn : turns) {
                const std::shared_ptr<Entity> arrow =
                    Factory::CreateArchetypeAt("arrow", Vector2(0.0f, 2000.0f));
                // The orientation is set by hand and the physics switched off, so flight does not
                // turn this arrow.
                arrow->GetComponent<TransformComponent>()->transform.get().orientation = turn;
                arrow->GetComponent<PhysicsComponent>()->SetActive(false);
                arrow->GetComponent<ArrowLogicComponent>()->SpawnBreakParticles();
                // The newest object is taken to be the last in the list; the sample made above has
                // the same name.
                const auto made = Factory::FindObjects("arrow_break_particles").back();
                const auto turned = made->GetComponent<ParticleSystemComponent>()->getFirstEmitter();
                starts.push_back(turned->direction_angle_start);
                ends.push_back(turned->direction_angle_end);
            }
        }
        if (frame == 10) {
            // Five frames of flight have gone by. The arrows must still exist here, as the result
            // of lock() is used at once.
            for (const auto& held : arrows)
                orientations.push_back(
                    held.lock()->GetComponent<TransformComponent>()->transform.get().orientation);
            PlayerDriver::Quit();
        }
    };
    driver.Run();
    ASSERT_EQ(orientations.size(), flights.size());
    for (std::size_t i = 0; i < flights.size(); ++i)
        EXPECT_NEAR(orientations[i], flights[i].degrees, 0.01f) << i;
    ASSERT_EQ(starts.size(), turns.size());
    // At 0 the ranges are the archetype's; else each min moves by o - 40h and each max by o + 40h,
    // with h = -sin(o) / 2 taken of the number of degrees as it stands.
    for (std::size_t i = 0; i < turns.size(); ++i) {
        const float o = turns[i];
        // For o = 30 the sine is that of 30 radians, about -0.988, so h is 0.494 and 40h is 19.76.
        // Each min then moves by 30 - 19.76 = 10.24 and each max by 49.76: the range turns and
        // also widens. For o = 0 both shifts are 0.
        const float h = -std::sin(o) * 0.5f;
        SCOPED_TRACE(o);
        EXPECT_NEAR(starts[i].min, archetypeStart.min + o - 40.0f * h, 1e-3f);
        EXPECT_NEAR(starts[i].max, archetypeStart.max + o + 40.0f * h, 1e-3f);
        EXPECT_NEAR(ends[i].min, archetypeEnd.min + o - 40.0f * h, 1e-3f);
        EXPECT_NEAR(ends[i].max, archetypeEnd.max + o + 40.0f * h, 1e-3f);
    }
}

} // namespace

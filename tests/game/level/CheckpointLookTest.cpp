// Checkpoints side by side in the real game: the one taken last rises and glows (a city one slides
// its top up), the one before goes back to rest; touching a taken one, or one a cinematic owns,
// does nothing.
#include "foundation/events/ListenerHandler.h"
#include "game/level/CheckpointComponent.h"
#include "game/level/CheckpointEvents.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleSystemComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionEvent.h"
#include "sound/SoundComponent.h"

#include "../player/PlayerDriver.h"

#include <gtest/gtest.h>

namespace {

struct TakenEvents : kesh::ListenerHandler {
    TakenEvents() { Subscribe<TakenEvents, const CheckpointTakenEvent>(this, &TakenEvents::OnTaken); }
    void OnTaken(const CheckpointTakenEvent&) { ++count; }
    int count = 0;
};

// What a checkpoint shows at one moment.
struct Look {
    bool taken = false;
    bool playing = false;
    // Stays -1 for a checkpoint without an AnimationComponent, which no real frame number can be
    // mistaken for.
    int frame = -1;
    bool glow = false;
    bool lightVisible = false;
    Vector2 lightScale;
    bool emitting = false;
    float topY = 0.0f;
    bool cried = false;
};

// Copies everything into plain values, so a look taken at one frame can be compared after the run.
// The animation, glow light, particles and top may be missing and then keep their defaults; the
// checkpoint, hierarchy, glow and sound components are used unchecked and must be there.
Look LookOf(const std::shared_ptr<Entity>& checkpoint) {
    Look look;
    look.taken = checkpoint->GetComponent<CheckpointComponent>()->taken;
    const auto hierarchy = checkpoint->GetComponent<ObjectHierarchyComponent>();
    if (const auto animation = checkpoint->GetComponent<AnimationComponent>()) {
        look.playing = animation->play;
        look.frame = animation->getCurrFrame();
    }
    const auto glow = checkpoint->GetComponent<GlowRenderableComponent>();
    look.glow = glow->render_glow;
    if (const auto light = glow->getGlowLight()) {
        look.lightVisible = light->GetComponent<RenderableComponent>()->visible.get();
        look.lightScale = light->GetComponent<TransformComponent>()->transform.get().scale;
    }
    if (const auto particles = hierarchy->GetChildComponent<ParticleSystemComponent>("particles"))
        look.emitting = particles->getFirstEmitter()->emit;
    if (const auto top = hierarchy->GetChildComponent<TransformComponent>("checkpoint_top"))
        look.topY = top->transform.get().translation.y;
    // Asks whether the sound has a voice at this very moment, so it tells about the cry only when
    // read right after the touch.
    const auto voice = checkpoint->GetComponent<SoundComponent>()->getVoice("Take_checkpoint");
    look.cried = voice != nullptr;
    return look;
}

// Hands the collision straight to the component with the hero as the other body. The hero doesn't
// have to move, and several checkpoints can be touched in one frame.
void Touch(const std::shared_ptr<Entity>& checkpoint) {
    CollisionStartedEvent touch;
    touch.other = PlayerDriver::Player();
    checkpoint->GetComponent<CheckpointComponent>()->OnCollisionStarted(touch);
}

TEST(CheckpointLookTest, TheLastTakenShowsItsLookAndTheOthersGoBackToRest) {
    PlayerDriver driver;
    TakenEvents events;
    std::shared_ptr<Entity> plain;
    std::shared_ptr<Entity> other;
    std::shared_ptr<Entity> city;
    std::shared_ptr<Entity> cityUntouched;
    std::shared_ptr<Entity> cinematic;
    Look plainTaken, plainGlowing, plainAfter, cityTaken, cityAfter, untouchedAfter, otherTaken;
    // A value no count can have, so a script that never got to the reading fails the check.
    int eventsAfterRetouch = -1;
    int eventsAfterCinematic = -1;
    driver.script = [&](int frame) {
        if (frame == 1) {
            // The scene's glow lights track their checkpoints; this one is handed its own.
            plain = Factory::CreateArchetypeAt("checkpoint", Vector2(200, 400));
            const auto light = Factory::CreateArchetypeAt("Sprite", Vector2(200, 400));
            // Set before the light is handed over: this is the size the glow is later expected to
            // have grown to.
            light->GetComponent<TransformComponent>()->transform.get().scale = Vector2(320, 320);
            plain->GetComponent<GlowRenderableComponent>()->setGlowLight(light);
            other = Factory::CreateArchetypeAt("checkpoint", Vector2(600, 400));
            // Same archetype as the plain one with only the name changed, so a difference in the
            // cry can come from the name alone.
            other->setName("checkpoint_b");
            city = Factory::CreateArchetypeAt("city_checkpoint", Vector2(800, 400));
            cityUntouched = Factory::CreateArchetypeAt("city_checkpoint", Vector2(1000, 400));
            cinematic = Factory::CreateArchetypeAt("checkpoint", Vector2(400, 400));
            // This name is what marks the checkpoint as belonging to a cinematic; its archetype is
            // the ordinary one.
            cinematic->setName("Level2Cinematic");
        }
        if (frame == 5) {
            Touch(plain);
            // Read in the frame of the touch, when the rise has only begun: it plays, sparkles and
            // cries, but doesn't glow yet.
            plainTaken = LookOf(plain);
            Touch(plain);
            // The count is read after each further touch, so a failure shows which of the two was
            // wrongly taken. Both readings should still be 1, from the first touch.
            eventsAfterRetouch = events.count;
            Touch(cinematic);
            eventsAfterCinematic = events.count;
        }
        // The rise is over and the glow has grown.
        if (frame == 60)
            plainGlowing = LookOf(plain);
        // Leaves the city top 39 frames to slide up before it is read at frame 100.
        if (frame == 61)
            Touch(city);
        if (frame == 100) {
            // The plain one and the city one must be read before the next touch, which takes the
            // city checkpoint's turn away and sends its top down again.
            plainAfter = LookOf(plain);
            cityTaken = LookOf(city);
            Touch(other);
            otherTaken = LookOf(other);
        }
        // Forty frames after the other was touched, time enough for the city top to be back at
        // rest.
        if (frame == 140) {
            cityAfter = LookOf(city);
            untouchedAfter = LookOf(cityUntouched);
            PlayerDriver::Quit();
        }
    };
    driver.Run("Level9");
    EXPECT_EQ(eventsAfterRetouch, 1) << "a taken checkpoint is not taken again";
    EXPECT_EQ(eventsAfterCinematic, 1) << "a cinematic's checkpoint is not taken by touch";
    EXPECT_FALSE(cinematic->GetComponent<CheckpointComponent>()->taken);

    EXPECT_TRUE(plainTaken.taken);
    EXPECT_TRUE(plainTaken.playing);
    EXPECT_TRUE(plainTaken.emitting);
    EXPECT_TRUE(plainTaken.cried);
    EXPECT_FALSE(plainTaken.glow) << "the glow waits for the end of the rise";
    EXPECT_FALSE(plainTaken.lightVisible);
    EXPECT_TRUE(plainGlowing.glow);
    EXPECT_TRUE(plainGlowing.lightVisible);
    EXPECT_EQ(plainGlowing.lightScale, Vector2(320, 320)) << "grown to its authored size";

    // Another taken: the first stops at its first frame, its glow and sparkles go out.
    EXPECT_FALSE(plainAfter.taken);
    EXPECT_FALSE(plainAfter.playing);
    EXPECT_EQ(plainAfter.frame, 0);
    EXPECT_FALSE(plainAfter.glow);
    EXPECT_FALSE(plainAfter.lightVisible);
    EXPECT_FALSE(plainAfter.emitting);

    // A city top slides up from -0.35 to 0, then back down when another is taken.
    EXPECT_TRUE(cityTaken.taken);
    EXPECT_NEAR(cityTaken.topY, 0.0f, 0.001f);
    EXPECT_FALSE(cityAfter.taken);
    EXPECT_NEAR(cityAfter.topY, -0.35f, 0.001f);
    // Compared more tightly than the slid top, which is allowed 0.001: this one should still have
    // its starting value.
    EXPECT_FLOAT_EQ(untouchedAfter.topY, -0.35f) << "never taken, it never moves";
    EXPECT_FALSE(untouchedAfter.taken);

    // Only a checkpoint named "checkpoint" cries out.
    EXPECT_TRUE(otherTaken.taken);
    EXPECT_FALSE(otherTaken.cried);
}

} // namespace

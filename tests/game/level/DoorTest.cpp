// Doors in the real game on the door fixture: the halves slide apart and together through the
// door's states, the colliders hand over, and what touched the door is dealt with as it opens.
#include "engine/Engine.h"
#include "graphics/Camera.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleSystemComponent.h"
#include "graphics/Texture.h"
#include "physics/CollisionComponent.h"
#include "physics/PhysicsComponent.h"
#include "sound/SoundComponent.h"
#include "sound/Voice.h"

#include "DoorLevel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

// One frame's reading of a door, taken while the game runs and judged only after the run has
// ended. The frame number goes with it so that a failed check can print when it happened.
struct DoorSample {
    int frame = 0;
    std::string state;
    float openness = 0.0f;
    float curveTime = 0.0f;
    float topY = 0.0f;
    float bottomY = 0.0f;
    // The collider of the door entity itself; the two below belong to its child parts. Closed,
    // only this one is active; moving, only the halves' are; fully open, none of the three.
    bool frameCollider = false;
    bool topCollider = false;
    bool bottomCollider = false;
    bool topGlow = false;
    bool closed = true;
    bool curveFinished = false;
    bool soundStarted = false;
    bool soundSilent = false;
    bool dust = false;
};

// The named door must already exist with both halves and a sound component: the lookups give null
// for what they can't find, and the results are used here unchecked. Only the particles and the
// voice may be missing, and then read as no dust and no sound.
DoorSample Sample(int frame, const std::string& name = "door") {
    const auto door = Door(name);
    DoorSample sample;
    sample.frame = frame;
    sample.state = StateName(*door);
    sample.openness = door->getOpenness();
    sample.curveTime = door->getInterpolator().time;
    sample.topY = PartOf<TransformComponent>(name, "Door_Top")->transform.get().translation.y;
    sample.bottomY = PartOf<TransformComponent>(name, "Door_Bot")->transform.get().translation.y;
    sample.frameCollider = Factory::FindObject(name)->GetComponent<CollisionComponent>()->isActive();
    sample.topCollider = PartOf<CollisionComponent>(name, "Door_Top")->isActive();
    sample.bottomCollider = PartOf<CollisionComponent>(name, "Door_Bot")->isActive();
    sample.topGlow = PartOf<GlowRenderableComponent>(name, "Door_Top")->render_glow;
    sample.closed = door->isClosed();
    const auto sounds = Factory::FindObject(name)->GetComponent<SoundComponent>();
    // The sound's name depends on the kind of door, so asking for the wrong one would look like a
    // door that never made a sound.
    const auto voice = sounds->getVoice(door->cityDoor.value ? "door_city_open" : "door_open");
    sample.curveFinished = door->getInterpolator().isFinished();
    const auto particles = PartOf<ParticleSystemComponent>(name, "particles");
    // Only the first emitter is looked at; a door with no particles part or an empty emitter list
    // counts as dustless.
    sample.dust = particles && !particles->getEmitters().empty() && particles->getEmitters().front()->emit;
    sample.soundStarted = voice != nullptr;
    // Paused by the door, or already played out and handed back to the pool (a slow run).
    sample.soundSilent = voice && (voice->paused || voice->owner.lock() != sounds);
    return sample;
}

TEST(DoorTest, OpensApartAndClosesShutHandingTheCollidersOver) {
    PlayerDriver driver;
    UseDoorFixture(driver);
    std::vector<DoorSample> samples;
    driver.script = [&](int frame) {
        // Puts the hero 668 units left of the door's left face at x -532, so that he has no part
        // in what the colliders do.
        if (frame == 2)
            PlayerDriver::Place(kHeroAway);
        // Sampling comes before the calls below, so the sample of frame 5 still shows the
        // untouched door and that of frame 6 is the first after Open. Samples start at frame 4, so
        // the one for frame n is samples[n - 4].
        if (frame >= 4)
            samples.push_back(Sample(frame));
        if (frame == 5)
            Door()->Open(1.0f, true);
        if (frame == 90)
            Door()->Close(1.0f, false);
        if (frame == 170)
            PlayerDriver::Quit();
    };
    driver.Run(kDoorLevel);
    ASSERT_FALSE(samples.empty());
    const DoorSample& before = samples.front();
    EXPECT_EQ(before.state, "Idle");
    EXPECT_TRUE(before.closed);
    EXPECT_TRUE(before.frameCollider);
    EXPECT_FALSE(before.topCollider || before.bottomCollider);

    int opened = -1;
    int shut = -1;
    for (const DoorSample& sample : samples) {
        // While the door moves, a sample is compared with the easing formula until the curve
        // reports its end; the resting positions are checked separately below.
        const bool moving = sample.state == "Opening" || sample.state == "Closing";
        if (moving && !sample.curveFinished) {
            // Ease-in opening, ease-out closing, over one second; the halves at scale y x openness.
            const float t = std::min(sample.curveTime, 1.0f) * kPi * 0.5f;
            // Half-way, at time 0.5, t is 0.785 and both formulas give 0.293, which puts the top
            // half at y 0.146 and the bottom one at -0.146. At time 1 opening reaches 1 and
            // closing 0; the cap keeps a time past the end from bending the curve back.
            const float expected = sample.state == "Opening" ? 1.0f - std::cos(t) : 1.0f - std::sin(t);
            EXPECT_NEAR(sample.openness, expected, 1e-4f) << sample.frame;
            EXPECT_NEAR(sample.topY, 0.5f * sample.openness, 1e-5f) << sample.frame;
            EXPECT_NEAR(sample.bottomY, -0.5f * sample.openness, 1e-5f) << sample.frame;
            EXPECT_FALSE(sample.frameCollider) << sample.frame;
            EXPECT_TRUE(sample.topCollider && sample.bottomCollider) << sample.frame;
            EXPECT_TRUE(sample.topGlow) << sample.frame;
        }
        // The door is also Idle before it is opened, so frames up to 6 are left out; otherwise
        // frame 4 would pass for the end of the opening.
        if (opened < 0 && sample.frame > 6 && sample.state == "Idle")
            opened = sample.frame;
        // The open door rests in Idle until the Close of frame 90, and that frame's sample is
        // taken before the call, so the search starts only after frame 92.
        if (shut < 0 && sample.frame > 92 && sample.state == "Idle")
            shut = sample.frame;
    }
    EXPECT_EQ(samples[2].state, "Opening");
    EXPECT_TRUE(samples[2].soundStarted);
    EXPECT_FALSE(samples[1].soundStarted);
    // The dust puffs as the halves part.
    EXPECT_FALSE(samples[1].dust);
    EXPECT_TRUE(samples[2].dust);
    // Stops the test if the door never came to rest: -1 would turn into a huge index below.
    ASSERT_GT(opened, 0);
    // One second is 60 frames at 60 frames a second, with two more for the changes of state;
    // frames 65 to 69 pass.
    EXPECT_NEAR(opened, 5 + 62, 2);
    const DoorSample& open = samples[static_cast<size_t>(opened - 4)];
    EXPECT_FLOAT_EQ(open.openness, 1.0f);
    EXPECT_FLOAT_EQ(open.topY, 0.5f);
    EXPECT_FALSE(open.closed);
    EXPECT_FALSE(open.frameCollider || open.topCollider || open.bottomCollider);
    EXPECT_TRUE(open.soundSilent);

    ASSERT_GT(shut, 0);
    // The same shift as for the open door: a door shut at frame 152 would be read from
    // samples[148].
    const DoorSample& closed = samples[static_cast<size_t>(shut - 4)];
    EXPECT_FLOAT_EQ(closed.openness, 0.0f);
    EXPECT_FLOAT_EQ(closed.topY, 0.0f);
    EXPECT_TRUE(closed.closed);
    EXPECT_TRUE(closed.frameCollider);
    EXPECT_FALSE(closed.topCollider || closed.bottomCollider || closed.topGlow);
}

} // namespace

namespace {

// Counts the openings a body touching a door was told about.
struct OpeningsHeard {
    // What the event carries is ignored; only the number of times it arrives matters.
    void On(const DoorOpenedEvent&) { ++count; }
    int count = 0;
};

// A small solid block renamed as what it stands for.
std::shared_ptr<Entity> Body(const std::string& name, const Vector2& position,
                             OpeningsHeard* heard = nullptr) {
    const std::shared_ptr<Entity> body = Factory::CreateArchetypeAt("Block", position);
    body->setName(name);
    body->GetComponent<TransformComponent>()->transform.get().scale = Vector2(32.0f, 32.0f);
    // The handler is given a pointer to the caller's counter, so the counter must still exist
    // whenever the door sends its event.
    if (heard)
        body->getEventListener().AddHandler<OpeningsHeard, const DoorOpenedEvent>(heard, &OpeningsHeard::On);
    return body;
}

// Writes the position straight into the transform, with no path between the old place and the new
// one. A body that is already gone is left alone.
void MoveTo(const std::weak_ptr<Entity>& body, const Vector2& position) {
    if (const auto locked = body.lock())
        locked->GetComponent<TransformComponent>()->transform.get().translation = position;
}

// An expired body and an expired entry both lock to null and would compare equal, so without the
// check for expiry a destroyed body could appear to be listed.
bool Listed(const std::weak_ptr<Entity>& body) {
    for (const auto& entry : Door()->getTouching())
        if (!body.expired() && entry.lock() == body.lock())
            return true;
    return false;
}

// A destroyed entity can still be held by someone for a while, so one that exists but is no longer
// alive counts as gone too.
bool Gone(const std::weak_ptr<Entity>& body) {
    const auto locked = body.lock();
    return !locked || !locked->isAlive();
}

} // namespace

// The door's left and right faces are at x -532 and -468; its top half rises from y -128..0 to 0..128.
TEST(DoorTest, DealsWithStuckArrowsAndCrawlersAsItOpensAndWaitsForClingingOnes) {
    PlayerDriver driver;
    UseDoorFixture(driver);
    const Vector2 away(-1100.0f, 200.0f);
    OpeningsHeard clingingHeard;
    OpeningsHeard brushingHeard;
    std::weak_ptr<Entity> stuck, clinging, struck, brushing;
    std::string heldState, releasedState, reopenedState, unheldState;
    bool bothListed = false;
    bool stuckGoneAtOnce = true;
    bool struckGoneAtOnce = false;
    bool brushingListed = false;
    bool brushingDropped = false;
    int closedAgain = -1;
    driver.script = [&](int frame) {
        const auto door = Door();
        if (frame == 2)
            PlayerDriver::Place(kHeroAway);
        // Both centres lie only 8 units outside the door, the arrow right of the face at -468 and
        // the crawler left of the one at -532, so the blocks touch the closed door from either
        // side.
        if (frame == 5) {
            stuck = Body("sticky_arrow", Vector2(-460.0f, -100.0f));
            clinging = Body("wall_enemy", Vector2(-540.0f, -100.0f), &clingingHeard);
        }
        if (frame == 8) {
            bothListed = Listed(stuck) && Listed(clinging);
            // A crawler on the closed door holds a close.
            door->Close(0.5f, false);
        }
        // Twelve frames after the Close the door must still be waiting; the state is read before
        // the crawler is taken away, which is what lets the close go on.
        if (frame == 20) {
            heldState = StateName(*door);
            MoveTo(clinging, away);
        }
        if (frame == 24)
            releasedState = StateName(*door);
        // The crawler returns to the closed door, while the two new bodies sit at y 40 and 60,
        // above the closed top half that ends at y 0. They are met only when that half rises
        // towards 128.
        if (frame == 60) {
            MoveTo(clinging, Vector2(-540.0f, -100.0f));
            struck = Body("sticky_arrow", Vector2(-500.0f, 40.0f));
            brushing = Body("wall_enemy", Vector2(-520.0f, 60.0f), &brushingHeard);
        }
        if (frame == 63) {
            // First half of a check over two frames: the arrow must still be there just before
            // Open, or its absence at frame 64 would prove nothing.
            stuckGoneAtOnce = !Gone(stuck);
            door->Open(0.5f, true);
        }
        if (frame == 64) {
            // Read before the crawler is moved off, so the list has to be empty although that body
            // still lies against the door.
            stuckGoneAtOnce = stuckGoneAtOnce && Gone(stuck) && door->getTouching().empty();
            MoveTo(clinging, away);
        }
        // Both must hold in the same frame: the arrow destroyed by the moving half while the
        // crawler is listed as touching. One such frame is enough, since the flags are never
        // cleared.
        if (frame > 64 && frame < 90 && Gone(struck) && Listed(brushing))
            struckGoneAtOnce = brushingListed = true;
        if (frame == 100) {
            // The crawler that brushed the moving half has left it: nothing holds the close.
            brushingDropped = !Listed(brushing);
            door->Close(0.5f, false);
        }
        // Two frames after the Close the door must be in Closing; a listed crawler would have kept
        // it in TryClosing, as at frame 20.
        if (frame == 102)
            unheldState = StateName(*door);
        // Taken once, at the first frame the door is both shut and at rest. Opening it again shows
        // that a door which has been through a whole cycle still answers.
        if (closedAgain < 0 && frame > 102 && door->isClosed() && StateName(*door) == "Idle") {
            closedAgain = frame;
            door->Open(0.5f, true);
        }
        if (closedAgain > 0 && frame == closedAgain + 3) {
            reopenedState = StateName(*door);
            PlayerDriver::Quit();
        }
    };
    driver.Run(kDoorLevel);
    EXPECT_TRUE(bothListed);
    EXPECT_EQ(heldState, "TryClosing");
    // The door was already shut when Close was called, so by frame 24 it may still be in Closing
    // or have come to rest.
    EXPECT_TRUE(releasedState == "Closing" || releasedState == "Idle") << releasedState;
    EXPECT_TRUE(stuckGoneAtOnce);
    // Only the opening of frame 63 found this crawler touching; it had been moved away before the
    // last one.
    EXPECT_EQ(clingingHeard.count, 1);
    EXPECT_TRUE(struckGoneAtOnce);
    EXPECT_TRUE(brushingListed);
    EXPECT_TRUE(brushingDropped);
    EXPECT_EQ(unheldState, "Closing");
    ASSERT_GT(closedAgain, 0);
    EXPECT_EQ(reopenedState, "Opening");
    // This crawler met the door after the opening had begun and had left the list before the next,
    // so it is told of neither.
    EXPECT_EQ(brushingHeard.count, 0);
}

// The hero against a closed door does not slide along it; a reversal keeps the time spent.
TEST(DoorTest, HoldsTheHeroAgainstItAndAReversalKeepsTheTimeAlreadySpent) {
    PlayerDriver driver;
    UseDoorFixture(driver);
    float spent = -1.0f;
    float reversedAt = -1.0f;
    std::string reversed;
    // Both flags start at the opposite of what is expected, so a frame that never ran fails the
    // test.
    bool dragAtTheDoor = false;
    bool dragAway = true;
    driver.script = [&](int frame) {
        const auto door = Door();
        const auto body = PlayerDriver::Player()->GetComponent<PhysicsComponent>();
        if (frame == 2)
            PlayerDriver::Place(Vector2(-545.0f, kDoorFloorY));
        if (frame == 3)
            dragAtTheDoor = body->applyDrag;
        if (frame == 4)
            PlayerDriver::Place(kHeroAway);
        if (frame == 5) {
            dragAway = body->applyDrag;
            door->Open(1.0f, true);
        }
        // About 30 frames into a one-second opening, so some 0.5 s is spent. The time is read
        // before Close so that it is the opening's own.
        if (frame == 35) {
            spent = door->getInterpolator().time;
            door->Close(1.0f, true);
        }
        if (frame == 37) {
            reversed = StateName(*door);
            reversedAt = door->getInterpolator().time;
            PlayerDriver::Quit();
        }
    };
    driver.Run(kDoorLevel);
    EXPECT_TRUE(dragAtTheDoor);
    EXPECT_FALSE(dragAway);
    EXPECT_EQ(reversed, "Closing");
    EXPECT_GT(spent, 0.4f);
    // Closing starts where the opening stood, not from zero.
    EXPECT_GE(reversedAt, spent);
    // Two frames may pass between the readings, with half a frame to spare: 0.5 s spent allows up
    // to 0.542. A curve begun again from zero would stand near 0.033 and fail the check above.
    EXPECT_LE(reversedAt, spent + 2.5f / 60.0f);
}

namespace {

// The defaults can't pass for a real look: the texture is empty and the glow is on, while the test
// expects a named texture and no glow.
struct HalfLook {
    std::string texture;
    int flip = 0;
    bool glow = true;
};

// The half must exist and have a glow renderable; only a missing texture is tolerated, and reads
// as an empty name.
HalfLook LookOf(const std::string& door, const char* half) {
    const auto renderable = PartOf<GlowRenderableComponent>(door, half);
    const auto texture = renderable->getTexture();
    return {texture ? texture->GetName() : std::string(), renderable->flip_axis.value,
            renderable->render_glow};
}

} // namespace

// Looks by kind of door, and what a player sees: the halves shut the doorway when closed and leave
// it clear when open.
TEST(DoorTest, TakesItsLookByKindAndShowsTheDoorwayShutOrClear) {
    PlayerDriver driver;
    UseDoorFixture(driver);
    std::map<std::string, std::pair<HalfLook, HalfLook>> looks;
    std::array<unsigned char, 4> shut{}, clear{};
    Vector2 camera;
    driver.script = [&](int frame) {
        // Near enough to have the doorway in view, yet well left of x -500, where the pixel is
        // read.
        if (frame == 2)
            PlayerDriver::Place(Vector2(-650.0f, kDoorFloorY));
        if (frame == 3)
            for (const char* door : {"door", "trampilla", "city_door"})
                looks[door] = {LookOf(door, "Door_Top"), LookOf(door, "Door_Bot")};
        // A half-second opening from frame 60 ends near frame 90, so the picture of frame 55 shows
        // the door shut and that of frame 105 shows it open and at rest.
        if (frame == 60)
            Door()->Open(0.5f, false);
        if (frame == 110)
            PlayerDriver::Quit();
    };
    driver.drawn = [&](int frame) {
        const auto graphics = Engine::find<GraphicsSystem>();
        camera = graphics->getCamera("MainCamera")->getTransform().translation;
        // A point of the doorway, above the halves' seam.
        const Vector2 view = Vector2(-500.0f, -80.0f) - camera;
        if (frame == 55)
            shut = PlayerDriver::PixelAt(view);
        if (frame == 105)
            clear = PlayerDriver::PixelAt(view);
    };
    driver.Run(kDoorLevel);

    const auto& [top, bottom] = looks["door"];
    EXPECT_EQ(top.texture, "door_half");
    // For this door the halves only have to agree with each other; the other two kinds are held to
    // fixed values.
    EXPECT_EQ(top.flip, bottom.flip);
    EXPECT_FALSE(top.glow);
    const auto& [flatTop, flatBottom] = looks["trampilla"];
    EXPECT_EQ(flatTop.flip, 0);
    EXPECT_EQ(flatBottom.flip, 0);
    const auto& [cityTop, cityBottom] = looks["city_door"];
    EXPECT_EQ(cityTop.texture, "door_city");
    EXPECT_EQ(cityBottom.texture, "door_city");
    // Both city halves use the same texture, so only the flip tells the top from the bottom.
    EXPECT_EQ(cityTop.flip, 2);
    EXPECT_EQ(cityBottom.flip, 3);

    // The closed half is the door's grey steel; open, the doorway shows the darker room behind.
    const int shutSum = shut[0] + shut[1] + shut[2];
    const int clearSum = clear[0] + clear[1] + clear[2];
    // The sums leave out the fourth channel. A shut pixel of 90, 90, 95 against a clear one of 50,
    // 50, 55 gives 275 and 155, well over the margin of 60.
    EXPECT_GT(shutSum, clearSum + 60) << "shut " << shutSum << ", clear " << clearSum;
    // Brightness alone would let a coloured pixel through; the first and third channels lying
    // close together makes it grey.
    EXPECT_NEAR(shut[0], shut[2], 40);
}

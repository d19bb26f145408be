// Doors in the real game on the door fixture: the halves slide apart and together through the
// door's states, the colliders hand over, and what touched the door is dealt with as it opens.
#include "graphics/GlowRenderableComponent.h"
#include "physics/CollisionComponent.h"
#include "sound/SoundComponent.h"
#include "sound/Voice.h"

#include "DoorLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

struct DoorSample {
    int frame = 0;
    std::string state;
    float openness = 0.0f;
    float curveTime = 0.0f;
    float topY = 0.0f;
    float bottomY = 0.0f;
    bool frameCollider = false;
    bool topCollider = false;
    bool bottomCollider = false;
    bool topGlow = false;
    bool closed = true;
    bool curveFinished = false;
    bool soundStarted = false;
    bool soundPaused = false;
};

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
    const auto voice = Factory::FindObject(name)->GetComponent<SoundComponent>()->getVoice(
        door->cityDoor.value ? "door_city_open" : "door_open");
    sample.curveFinished = door->getInterpolator().isFinished();
    sample.soundStarted = voice != nullptr;
    sample.soundPaused = voice && voice->paused;
    return sample;
}

TEST(DoorTest, OpensApartAndClosesShutHandingTheCollidersOver) {
    PlayerDriver driver;
    UseDoorFixture(driver);
    std::vector<DoorSample> samples;
    driver.script = [&](int frame) {
        if (frame == 2)
            PlayerDriver::Place(kHeroAway);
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
        const bool moving = sample.state == "Opening" || sample.state == "Closing";
        if (moving && !sample.curveFinished) {
            // Ease-in opening, ease-out closing, over one second; the halves at scale y x openness.
            const float t = std::min(sample.curveTime, 1.0f) * kPi * 0.5f;
            const float expected = sample.state == "Opening" ? 1.0f - std::cos(t) : 1.0f - std::sin(t);
            EXPECT_NEAR(sample.openness, expected, 1e-4f) << sample.frame;
            EXPECT_NEAR(sample.topY, 0.5f * sample.openness, 1e-5f) << sample.frame;
            EXPECT_NEAR(sample.bottomY, -0.5f * sample.openness, 1e-5f) << sample.frame;
            EXPECT_FALSE(sample.frameCollider) << sample.frame;
            EXPECT_TRUE(sample.topCollider && sample.bottomCollider) << sample.frame;
            EXPECT_TRUE(sample.topGlow) << sample.frame;
        }
        if (opened < 0 && sample.frame > 6 && sample.state == "Idle")
            opened = sample.frame;
        if (shut < 0 && sample.frame > 92 && sample.state == "Idle")
            shut = sample.frame;
    }
    EXPECT_EQ(samples[2].state, "Opening");
    EXPECT_TRUE(samples[2].soundStarted);
    EXPECT_FALSE(samples[1].soundStarted);
    ASSERT_GT(opened, 0);
    EXPECT_NEAR(opened, 5 + 62, 2);
    const DoorSample& open = samples[static_cast<size_t>(opened - 4)];
    EXPECT_FLOAT_EQ(open.openness, 1.0f);
    EXPECT_FLOAT_EQ(open.topY, 0.5f);
    EXPECT_FALSE(open.closed);
    EXPECT_FALSE(open.frameCollider || open.topCollider || open.bottomCollider);
    EXPECT_TRUE(open.soundPaused);

    ASSERT_GT(shut, 0);
    const DoorSample& closed = samples[static_cast<size_t>(shut - 4)];
    EXPECT_FLOAT_EQ(closed.openness, 0.0f);
    EXPECT_FLOAT_EQ(closed.topY, 0.0f);
    EXPECT_TRUE(closed.closed);
    EXPECT_TRUE(closed.frameCollider);
    EXPECT_FALSE(closed.topCollider || closed.bottomCollider || closed.topGlow);
}

} // namespace

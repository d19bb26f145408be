/*
 * Checks a ready-made field of drifting particles: it needs an existing texture and layer, is
 * already full when created, and stays near its count and area while frames pass.
 */
#include "graphics/ParticleField.h"

#include "ParticleTestSupport.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/ParticleSystemComponent.h"

#include <gtest/gtest.h>

namespace {

class ParticleFieldTest : public SpriteTest {
protected:
    void TearDown() override {
        Factory::Shutdown();
        SpriteTest::TearDown();
    }
};

TEST_F(ParticleFieldTest, AFieldKeepsAboutItsCountAliveOverItsRectangleFromTheStart) {
    AddLayer("F_Layer", 0)->visible = true;
    AddTexture("F_dot", {255, 255, 255, 255});
    // A missing layer or a missing texture gives null instead of a half-built entity.
    EXPECT_EQ(CreateParticleField(100, "F_dot", "No_Layer", {}, {1280, 720}), nullptr);
    EXPECT_EQ(CreateParticleField(100, "No_dot", "F_Layer", {}, {1280, 720}), nullptr);

    const std::shared_ptr<Entity> field =
        CreateParticleField(2000, "F_dot", "F_Layer", {320, 80}, {1280, 720});
    ASSERT_NE(field, nullptr);
    const auto emitter = field->GetComponent<ParticleSystemComponent>()->getFirstEmitter();
    for (int frame = 0; frame < 30; ++frame) {
        // Counted before the update, so frame 0 sees the field as created. The lower bound allows
        // 5 percent of the 2000 to be between lives.
        const std::size_t live = emitter->getPool().getLiveCount();
        EXPECT_GE(live, 1900u) << "frame " << frame;
        EXPECT_LE(live, 2000u);
        graphics->Update(LogicUpdateEvent(1.0f / 60.0f, frame));
    }
    for (std::size_t i = 0; i < emitter->getPool().getLiveCount(); ++i) {
        // Positions are relative to the field: the bounds are half of 1280 and 720 around zero,
        // although the field sits at (320, 80).
        const Vector2& at = emitter->getPool()[i].transform.translation;
        // Spawned within the rectangle, then a second's drift at most.
        EXPECT_LE(std::abs(at.x), 640.0f + 61.0f);
        EXPECT_LE(std::abs(at.y), 360.0f + 61.0f);
    }
    EXPECT_NE(Factory::FindObject("ParticleField"), nullptr) << "listed, so a state's end removes it";
}

} // namespace

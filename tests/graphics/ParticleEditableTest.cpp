/*
 * Checks that values given to a placed object override those its particle emitter got from the
 * archetype. The helper builds a prototype entity from JSON, clones it, reads the edits into the
 * clone and brings it live. The tests then look at the clone's first emitter, and at whether the
 * editing component is still on the entity. It goes when there was an emitter to edit and stays
 * when there was none.
 */
#include "graphics/ParticleEditableComponent.h"

#include "ParticleTestSupport.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/ParticleSystemComponent.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

namespace {

class ParticleEditableTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        // The fixed seed makes values drawn from ranges the same on each run.
        platform::SeedRandom(1);
    }
    void TearDown() override {
        // The factory's objects are let go before the base class takes down what they were built
        // on.
        Factory::Shutdown();
        SpriteTest::TearDown();
    }

    // Made as a scene object is made: a copy of the prototype, its scene values read, then brought
    // live.
    static std::shared_ptr<Entity> MakePlaced(const std::string& components, const std::string& edits) {
        // The entity is given a pointer to itself before loading, and everything that follows
        // works on the clone, not on this prototype.
        auto prototype = std::make_shared<Entity>();
        prototype->setSelf(prototype);
        Json::Value file(Json::objectValue);
        file["Entity"]["name"] = "P_Placed";
        file["components"] = ParseJsonText(components);
        prototype->Load(file);
        std::shared_ptr<Entity> entity = prototype->CloneEntity();
        entity->SetComponentsOwner();
        // The edits are keyed by the component's name with the word "class" in front, unlike the
        // bare names in the components object. They are read before the entity goes live.
        entity->ReadEditable(ParseJsonText("{\"class ParticleEditableComponent\": " + edits + "}"));
        entity->RegisterAndInitialize();
        return entity;
    }

    // An empty string gives a particle system with no emitters at all, which the last test uses.
    static std::string WithSystem(const std::string& emitters) {
        return "{\"TransformComponent\": " + TransformJson({40, 50}, {1, 1}) +
               ", \"ParticleEditableComponent\": {}, \"ParticleSystemComponent\": {\"RenderableComponent\": "
               "{}, "
               "\"emitters\": {" +
               emitters + "}}}";
    }
};

TEST_F(ParticleEditableTest, OnlyTheGivenValuesChangeAndTheComponentLeavesTheEntity) {
    // The ranges get different numbers, so a value written to the wrong field would show up in the
    // checks below.
    const std::string emitter =
        "\"ParticleEmitter\": " +
        EmitterJson(Range("velocity_start", 1, 2) + Range("velocity_end", 3, 4) + Range("lifetime", 5, 6) +
                    Range("emit_rate_per_second", 7, 8) + ColorRange("color_start", ColorJson(1, 2, 3, 4)) +
                    ColorRange("color_end", ColorJson(5, 6, 7, 8)) +
                    ColorRange("color_mid", ColorJson(9, 9, 9)) + Range("rotation_speed_start", 11, 12) +
                    Range("first_rotation", 13, 14));
    const auto entity =
        MakePlaced(WithSystem(emitter), "{\"velocity_start_min\": 50, \"velocity_start_max\": 80, "
                                        "\"color_mid_max\": " +
                                            ColorJson(255, 0, 0) + ", \"rotation_start_max\": 20}");
    const std::shared_ptr<ParticleEmitter> edited =
        entity->GetComponent<ParticleSystemComponent>()->getFirstEmitter();
    EXPECT_FLOAT_EQ(edited->velocity_start.min, 50.0f);
    EXPECT_FLOAT_EQ(edited->velocity_start.max, 80.0f);
    // Only color_mid_max was given, yet the lower end also changes from the archetype's (9, 9, 9).
    EXPECT_EQ(edited->color_mid.min, Color(255, 0, 0, 255)) << "one label sets both ends of the mid colour";
    EXPECT_EQ(edited->color_mid.max, Color(255, 0, 0, 255));
    EXPECT_FLOAT_EQ(edited->rotation_speed_start.max, 20.0f) << "the rotation labels set the rotation speed";
    // Still the archetype's 14: rotation_start_max raised the speed range from 12 to 20 and left
    // the first rotation alone.
    EXPECT_FLOAT_EQ(edited->first_rotation.max, 14.0f);
    // Everything else as the archetype has it.
    EXPECT_FLOAT_EQ(edited->velocity_end.min, 3.0f);
    EXPECT_FLOAT_EQ(edited->velocity_end.max, 4.0f);
    EXPECT_FLOAT_EQ(edited->lifetime.min, 5.0f);
    EXPECT_FLOAT_EQ(edited->lifetime.max, 6.0f);
    EXPECT_EQ(edited->emit_rate_per_second.min, 7u);
    EXPECT_EQ(edited->emit_rate_per_second.max, 8u);
    EXPECT_EQ(edited->color_start.min, Color(1, 2, 3, 4));
    EXPECT_EQ(edited->color_end.max, Color(5, 6, 7, 8));
    // Only the upper rotation label was given, so the lower end keeps 11.
    EXPECT_FLOAT_EQ(edited->rotation_speed_start.min, 11.0f);

    EXPECT_EQ(entity->GetComponent<ParticleEditableComponent>(), nullptr);
    // The system was initialised all the same: it finds its owner's transform.
    entity->GetComponent<ParticleSystemComponent>()->UpdateEmitters(LogicUpdateEvent(0.1f, 0));
    // (40, 50) is the translation WithSystem gives the transform; the emitter takes it over during
    // the update.
    EXPECT_EQ(edited->getPosition(), Vector2(40, 50));
}

TEST_F(ParticleEditableTest, WithoutASystemOrAnEmitterNothingChangesAndTheComponentStays) {
    // Two ways of having nothing to edit: first no particle system on the entity, then a system
    // whose emitter list is empty.
    const auto bare = MakePlaced("{\"TransformComponent\": " + TransformJson({}, {1, 1}) +
                                     ", \"ParticleEditableComponent\": {}}",
                                 "{\"velocity_start_min\": 50}");
    EXPECT_NE(bare->GetComponent<ParticleEditableComponent>(), nullptr);
    const auto empty = MakePlaced(WithSystem(""), "{\"velocity_start_min\": 50}");
    EXPECT_NE(empty->GetComponent<ParticleEditableComponent>(), nullptr);
}

} // namespace

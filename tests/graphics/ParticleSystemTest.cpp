/*
 * Runs particle systems from their JSON records through loading, copying, emitting, finishing and
 * saving. Most tests make an entity with MakeSystem, fetch its component with SystemOf and step it
 * by hand with Frame, which updates and then draws; the hidden layer test goes through the
 * graphics system instead. Many rest on one timeline: a burst is emitted in the first frame, dies
 * in the second, and the system finishes in the third. Changing the frame time, emission rate or
 * lifetime shifts that timeline and the expected counts with it.
 */
#include "graphics/ParticleSystemComponent.h"

#include "ParticleTestSupport.h"
#include "foundation/CallBack.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/CircularParticleEmitter.h"
#include "graphics/RectangularParticleEmitter.h"
#include "objects/ObjectHierarchyComponent.h"
#include "platform/Random.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// Counts its calls, so that a test can tell whether and how often a system reported its end.
struct CountingCallBack : CallBack {
    void Call() override { ++calls; }
    int calls = 0;
};

// A burst of `count` particles living 0.05 s, all emitted in the first frame of 0.1 s.
std::string Burst(int count, const std::string& extra = "") {
    // At 1000 a second a 0.1 s frame has room for 100 particles, more than the bursts here ask
    // for, and the next frame ages them past their 0.05 s.
    return EmitterJson(Range("particles_to_emit", count, count) + Range("emit_rate_per_second", 1000, 1000) +
                       Range("lifetime", 0.05, 0.05) + extra);
}

// `emitters` holds bare members without a leading comma; `extra` follows the closed emitters
// object and needs one. T_own is the system's own texture, to be told apart from an emitter's.
std::string SystemJson(const std::string& emitters, const std::string& extra = "") {
    return "{\"RenderableComponent\": {\"sprite_layer\": \"P_Layer\", \"texture\": \"T_own\"}, \"emitters\": "
           "{" +
           emitters + "}" + extra + "}";
}

class ParticleSystemTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        platform::SeedRandom(1);
        layer = AddLayer("P_Layer", 0);
        layer->visible = true;
        AddTexture("T_dot", {255, 255, 255, 255});
        AddTexture("T_own", {255, 255, 255, 255});
    }
    void TearDown() override {
        Factory::Shutdown();
        SpriteTest::TearDown();
    }

    static std::shared_ptr<Entity> MakeSystem(const std::string& system, const Transform& at = Transform()) {
        return MakeEntity("P_System", "{\"TransformComponent\": " +
                                          TransformJson(at.translation, at.scale, at.orientation) +
                                          ", \"ParticleSystemComponent\": " + system + "}");
    }
    static std::shared_ptr<ParticleSystemComponent> SystemOf(const std::shared_ptr<Entity>& entity) {
        return entity->GetComponent<ParticleSystemComponent>();
    }
    // What the sprite layer does each frame for a visible, active system.
    static void Frame(ParticleSystemComponent& system, float dt = 0.1f) {
        // The draw is needed too: a system finishes only after a draw that found no live particle,
        // so updates alone would not end it.
        system.Update(LogicUpdateEvent(dt, 0));
        system.Draw(Matrix3{});
    }

    std::shared_ptr<SpriteLayer> layer;
};

TEST_F(ParticleSystemTest, EmittersLoadInKeyOrderUnknownClassesAreSkippedAndSaveUnderBareNames) {
    ClearLog();
    auto system = std::make_shared<ParticleSystemComponent>();
    // The members are taken in sorted key order, not as written: #, #1, #2, Bogus, Rectangular.
    // The # and digit are dropped to find the class, and the lifetimes 1, 2 and 3 tell which
    // record landed where.
    system->Load(
        ParseJsonText(SystemJson("\"#2CircularParticleEmitter\": " + EmitterJson(Range("lifetime", 2, 2)) +
                                 ", \"RectangularParticleEmitter\": " + EmitterJson(Range("lifetime", 3, 3)) +
                                 ", \"#1CircularParticleEmitter\": " + EmitterJson(Range("lifetime", 1, 1)) +
                                 ", \"Bogus\": {}, \"#\": {}")));

    const auto& emitters = system->getEmitters();
    ASSERT_EQ(emitters.size(), 3u);
    EXPECT_TRUE(dynamic_cast<const CircularParticleEmitter*>(emitters[0].get()));
    EXPECT_TRUE(dynamic_cast<const CircularParticleEmitter*>(emitters[1].get()));
    EXPECT_TRUE(dynamic_cast<const RectangularParticleEmitter*>(emitters[2].get()));
    EXPECT_FLOAT_EQ(emitters[0]->lifetime.max, 1.0f);
    EXPECT_FLOAT_EQ(emitters[1]->lifetime.max, 2.0f);
    EXPECT_FLOAT_EQ(emitters[2]->lifetime.max, 3.0f);

    const std::string log = LogText();
    EXPECT_NE(log.find("ERROR Factory::CreateObject: Could not create an Bogus\n"), std::string::npos) << log;
    EXPECT_NE(log.find("WARNING ParticleSystemComponent::Load: Could not create a Bogus\n"),
              std::string::npos);
    EXPECT_NE(log.find("ERROR Factory::CreateObject: Could not create an \n"), std::string::npos)
        << "a lone # names no class";
    EXPECT_NE(log.find("WARNING ParticleSystemComponent::Load: Could not create a #\n"), std::string::npos);

    // Both circular emitters go under one bare name, so three emitters leave two members. The
    // record gave no destroy_when_finished, so the true is the default.
    const Json::Value saved = system->Save();
    EXPECT_EQ(saved["emitters"].getMemberNames(),
              (std::vector<std::string>{"CircularParticleEmitter", "RectangularParticleEmitter"}));
    EXPECT_TRUE(saved["destroy_when_finished"].asBool());
}

TEST_F(ParticleSystemTest, ACopyWithOneEmitterTakesItsTextureAndACopyWithTwoKeepsItsOwn) {
    const std::string dot = EmitterJson(", \"g_texture\": \"T_dot\"");
    const auto single = RenderableOf(MakeSystem(SystemJson("\"ParticleEmitter\": " + dot)));
    ASSERT_NE(single->getTexture(), nullptr);
    EXPECT_EQ(single->getTexture()->GetName(), "T_dot");
    // Both emitters name T_dot, yet the system's texture stays: the number of emitters decides,
    // not whether their textures differ.
    const auto pair = RenderableOf(
        MakeSystem(SystemJson("\"ParticleEmitter\": " + dot + ", \"CircularParticleEmitter\": " + dot)));
    EXPECT_EQ(pair->getTexture()->GetName(), "T_own");
}

TEST_F(ParticleSystemTest, ACountedChildSystemDestroysItsParentOnceItsLastParticleDies) {
    const std::shared_ptr<Entity> parent = MakeEntity(
        "P_Parent", "{\"TransformComponent\": " + TransformJson({100, 0}, {1, 1}) +
                        ", \"ObjectHierarchyComponent\": {\"childs\": [{\"Entity\": {\"name\": \"P_Child\"}, "
                        "\"components\": {\"TransformComponent\": " +
                        TransformJson({10, 0}, {1, 1}) +
                        ", \"ObjectHierarchyComponent\": {}, "
                        "\"ParticleSystemComponent\": " +
                        SystemJson("\"ParticleEmitter\": " + Burst(3)) + "}}]}}");
    const std::shared_ptr<Entity> child =
        parent->GetComponent<ObjectHierarchyComponent>()->FindChild("P_Child");
    ASSERT_NE(child, nullptr);
    ParticleSystemComponent& system = *SystemOf(child);
    auto callBack = std::make_shared<CountingCallBack>();
    system.AddCallBack(callBack);

    // The first frame emits the three. The second ages them by 0.1 s, past their 0.05 s, and draws
    // none; the third reports the end once and destroys the owner.
    Frame(system);
    EXPECT_EQ(system.getFirstEmitter()->getPool().getLiveCount(), 3u);
    EXPECT_EQ(system.getFirstEmitter()->getPosition(), Vector2(110, 0)) << "at the owner's world position";
    Frame(system);
    EXPECT_TRUE(parent->isAlive()) << "finished only once drawn without a live particle";
    Frame(system);
    EXPECT_EQ(callBack->calls, 1);
    EXPECT_FALSE(parent->isAlive()) << "the child takes its parent chain";
    EXPECT_FALSE(child->isAlive());
}

TEST_F(ParticleSystemTest, AFinishedSystemThatStaysCallsItsCallbacksEveryFrame) {
    const auto entity =
        MakeSystem(SystemJson("\"ParticleEmitter\": " + Burst(2), ", \"destroy_when_finished\": false"));
    ParticleSystemComponent& system = *SystemOf(entity);
    auto callBack = std::make_shared<CountingCallBack>();
    system.AddCallBack(callBack);
    for (int frame = 0; frame < 5; ++frame)
        Frame(system);
    // The first frame emits, the second draws nothing, and frames three, four and five call once
    // each.
    EXPECT_EQ(callBack->calls, 3);
    EXPECT_TRUE(entity->isAlive());
}

TEST_F(ParticleSystemTest, EmitOnDoesNotRestartACountedEmitterButAResetDoes) {
    const auto entity = MakeSystem(SystemJson("\"ParticleEmitter\": " + Burst(4)));
    ParticleSystemComponent& system = *SystemOf(entity);
    // Switching emission off gives up the four particles still due, and switching it on does not
    // bring them back.
    system.setEmit(false);
    system.setEmit(true);
    Frame(system);
    EXPECT_EQ(system.getFirstEmitter()->getPool().getLiveCount(), 0u);
    system.Reset();
    system.Update(LogicUpdateEvent(0.1f, 0));
    EXPECT_EQ(system.getFirstEmitter()->getPool().getLiveCount(), 4u);
}

TEST_F(ParticleSystemTest, APersistentSystemFinishesOnlyOnceMadeCountedWithNothingLeft) {
    const auto entity =
        MakeSystem(SystemJson("\"ParticleEmitter\": " +
                              EmitterJson(", \"persistent\": true" + Range("emit_rate_per_second", 100, 100) +
                                          Range("lifetime", 0.05, 0.05))));
    ParticleSystemComponent& system = *SystemOf(entity);
    for (int frame = 0; frame < 10; ++frame)
        Frame(system);
    EXPECT_TRUE(entity->isAlive());
    EXPECT_GT(system.getFirstEmitter()->getPool().getLiveCount(), 0u);
    // Three more frames are enough for the live particles to outlive their 0.05 s and for the
    // system to finish.
    system.setPersistent(false);
    for (int frame = 0; frame < 3; ++frame)
        Frame(system);
    EXPECT_FALSE(entity->isAlive());
}

TEST_F(ParticleSystemTest, ASystemInAHiddenLayerNeitherAgesNorFinishes) {
    const auto entity = MakeSystem(SystemJson("\"ParticleEmitter\": " + Burst(2)));
    layer->visible = false;
    // Frame would bypass the layer and its visibility, so these frames go through the graphics
    // system. Their 0.5 s would otherwise be ample for the burst to end.
    for (int frame = 0; frame < 5; ++frame)
        graphics->Update(LogicUpdateEvent(0.1f, frame));
    EXPECT_TRUE(entity->isAlive());
    EXPECT_EQ(SystemOf(entity)->getFirstEmitter()->getRemaining(), 2u);
    layer->visible = true;
    // A burst ends in its third frame; the fourth is spare.
    for (int frame = 0; frame < 4; ++frame)
        graphics->Update(LogicUpdateEvent(0.1f, frame));
    EXPECT_FALSE(entity->isAlive()) << "drawn, it runs its course";
}

TEST_F(ParticleSystemTest, TheBandTurnsWithItsOwnerAndAnOwnerWithoutTransformIsLeftInPlace) {
    const std::string band = "\"RectangularParticleEmitter\": " +
                             EmitterJson(Range("square_width", 10, 20) + Range("square_height", 10, 20));
    // The emitter's own record has orientation 0, so the 30 degrees can come from the owner alone.
    const auto owner = MakeSystem(SystemJson(band), Transform({5, 6}, {1, 1}, 30));
    ParticleSystemComponent& turned = *SystemOf(owner);
    turned.Update(LogicUpdateEvent(0.1f, 0));
    const auto rectangular = std::dynamic_pointer_cast<RectangularParticleEmitter>(turned.getFirstEmitter());
    EXPECT_FLOAT_EQ(rectangular->getRotation(), 30.0f);
    EXPECT_EQ(rectangular->getPosition(), Vector2(5, 6));

    const auto bare = MakeEntity("P_Bare", "{\"ParticleSystemComponent\": " + SystemJson(band) + "}");
    ParticleSystemComponent& system = *SystemOf(bare);
    system.Update(LogicUpdateEvent(0.1f, 0));
    // Called directly as well, so that both ways in run on an owner with no transform to take a
    // position from.
    system.UpdateEmitters(LogicUpdateEvent(0.1f, 1));
    EXPECT_EQ(system.getFirstEmitter()->getPosition(), Vector2());
}

} // namespace

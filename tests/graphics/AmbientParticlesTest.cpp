/*
 * Exercises two kinds of particles: a field that moves its particles itself and draws them through
 * a render texture, and an emitter that creates spark entities from archetypes on a random timer.
 * A test builds the component from a JSON record, overwrites the state it cares about, steps it
 * with Update or a whole rendered frame, and reads back members or pixels. The tile map and main
 * camera are looked up by name, so whether and when a test creates them is part of its setup. The
 * random seed is fixed per test, so a failing draw can be repeated.
 */
#include "EffectTestSupport.h"

#include "graphics/AmbientParticlesComponent.h"
#include "graphics/RenderTexture.h"
#include "graphics/SparkParticlesComponent.h"
#include "physics/ShapeTests.h"
#include "platform/Random.h"

#include <algorithm>
#include <set>

namespace {

class AmbientParticlesTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        platform::SeedRandom(7);
    }
    void TearDown() override {
        // Goes before the base teardown, so the factory lets go of its listed objects while what
        // the base fixture set up still exists.
        Factory::Shutdown();
        EffectTest::TearDown();
    }

    // A named object the components find through the factory.
    // Kept alive by the factory's object list.
    static std::shared_ptr<Entity> MakeListed(const std::string& name, const Vector2& position,
                                              const Vector2& scale) {
        auto entity = MakeEntity(name, "{\"TransformComponent\": " + TransformJson(position, scale) + "}");
        Factory::AddObject(entity);
        return entity;
    }
    // Kept alive by the test.
    std::shared_ptr<AmbientParticlesComponent> MakeField() {
        // The entity is stored first because the caller gets a pointer to its component alone. Its
        // scale starts at 1 x 1, so a different scale read later was set by the component.
        fields.push_back(
            MakeEntity("T_field", "{\"TransformComponent\": " + TransformJson({}, {1, 1}) +
                                      ", \"AmbientParticlesComponent\": {\"mesh\": \"Quad\", "
                                      "\"program\": \"Screen\", \"sprite_layer\": \"T_Layer\"}}"));
        return fields.back()->GetComponent<AmbientParticlesComponent>();
    }
    static void Generate(AmbientParticlesComponent& field, unsigned count,
                         const std::vector<std::string>& textures) {
        // The float range is the speed, which the first test checks as 20 to 40. The two colors
        // differ in alpha alone, 60 to 160.
        field.GenerateParticles(count, Min_Max<Vector2>({4, 4}, {10, 10}), Min_Max<float>(20, 40),
                                Min_Max<Color>(Color(255, 255, 255, 60), Color(255, 255, 255, 160)),
                                textures);
    }
    static Vector2 TranslationOf(const Component& component) {
        return component.getOwner()->GetComponent<TransformComponent>()->transform.get().translation;
    }
    std::vector<std::shared_ptr<Entity>> fields;
};

TEST_F(AmbientParticlesTest, GeneratedParticlesLieInTheInnerBoxWithListedTexturesOnly) {
    AddTexture("T_mote", Rgba{255, 255, 255, 255});
    AddTexture("T_leaf", Rgba{0, 255, 0, 255});
    const auto field = MakeField();
    EXPECT_EQ(field->getAreaSize(), Vector2(2688, 1512));
    Generate(*field, 10, {"T_mote", "T_leaf"});
    ASSERT_EQ(field->getParticles().size(), 10u);
    std::set<std::shared_ptr<Texture>> used;
    for (const auto& particle : field->getParticles()) {
        // 1209.6 x 680.4 is 0.45 of the 2688 x 1512 area on both axes. The test is an overlap of
        // boxes, so a particle whose edge reaches into the inner box passes even if its centre
        // lies outside.
        EXPECT_TRUE(
            AabbVsAabb(particle.transform.translation, particle.transform.scale, {}, {1209.6f, 680.4f}));
        EXPECT_GE(particle.speed, 20.0f);
        EXPECT_LE(particle.speed, 40.0f);
        used.insert(particle.texture.lock());
    }
    // A particle without a texture would have put a null into the set, and that matches neither
    // name.
    for (const auto& texture : used)
        EXPECT_TRUE(texture == GraphicsSystem::getTexture("T_mote") ||
                    texture == GraphicsSystem::getTexture("T_leaf"));
    // An empty list gives no texture; a second call keeps the count it is given.
    Generate(*field, 3, {});
    // The new particles replace the old ones: 3, not 10 + 3.
    ASSERT_EQ(field->getParticles().size(), 3u);
    for (const auto& particle : field->getParticles())
        EXPECT_FALSE(particle.texture.lock());
}

TEST_F(AmbientParticlesTest, AParticleOutsideTheAreaTurnsBackOncePerCurve) {
    const auto field = MakeField();
    Generate(*field, 1, {});
    // This reference points into the field's own list, so Generate must not be called again while
    // it is in use.
    auto& particle = field->getParticles()[0];
    particle.transform.translation = {2000, 0};
    // Half of the 2688 wide area is 1344, so x = 2000 is outside and the way back to the centre is
    // (-1, 0).
    field->Update(LogicUpdateEvent{0.01f, 1});
    EXPECT_TRUE(particle.turnedBack);
    EXPECT_NEAR(particle.direction.x, -1.0f, 1e-4f);
    EXPECT_NEAR(particle.direction.y, 0.0f, 1e-4f);
    // Still outside, somewhere else: the turn holds until its curve of 2 s has run out.
    particle.transform.translation = {0, 2000};
    // 0.51 s of the 2 s have passed. The new place calls for (0, -1), yet the old direction has to
    // stay.
    field->Update(LogicUpdateEvent{0.5f, 2});
    EXPECT_NEAR(particle.direction.x, -1.0f, 1e-4f);
    // The four steps bring the total to 1.01, 1.51, 2.01 and 2.51 s. The curve runs out on the
    // third, after which the particle, still outside, may turn again, now downwards.
    for (int i = 0; i < 4; ++i)
        field->Update(LogicUpdateEvent{0.5f, 3 + i});
    EXPECT_TRUE(particle.turnedBack);
    // The wider tolerance leaves room for the drift along x during the first turn, which keeps the
    // new direction from being exactly vertical.
    EXPECT_NEAR(particle.direction.y, -1.0f, 1e-3f);
}

TEST_F(AmbientParticlesTest, TheFieldFollowsTheMainCameraByItsMoveFactor) {
    const auto field = MakeField();
    // Without the main camera it stays.
    field->Update(LogicUpdateEvent{0.01f, 1});
    EXPECT_EQ(TranslationOf(*field), Vector2(0, 0));
    const auto camera = MakeCamera("MainCamera", {400, -200});
    field->Update(LogicUpdateEvent{0.01f, 2});
    EXPECT_EQ(TranslationOf(*field), Vector2(400, -200));
    field->moveFactor = {0.5f, 0.5f};
    // The position is worked out afresh from the camera's, (400, -200) times 0.5, and is not a
    // step from where the field stood.
    field->Update(LogicUpdateEvent{0.01f, 3});
    EXPECT_EQ(TranslationOf(*field), Vector2(200, -100));
}

TEST_F(AmbientParticlesTest, TheQuadIsHalfAgainTheTileMapAndRepeatsPerFullScreen) {
    {
        // Without a tile map the field keeps its scale and shows its texture once.
        const auto field = MakeField();
        EXPECT_EQ(field->getOwner()->GetComponent<TransformComponent>()->transform.get().scale,
                  Vector2(1, 1));
        EXPECT_EQ(field->getRepeat(), Vector2(1, 1));
    }
    MakeListed("TileMap", {}, {3840, 2160});
    // The tile map has to be listed before this call, as the field takes its size from it when it
    // is made: 3840 x 2160 times 1.5 is 5760 x 3240. One repeat covers 2880 x 1620, hence 2 on
    // both axes.
    const auto field = MakeField();
    EXPECT_EQ(field->getOwner()->GetComponent<TransformComponent>()->transform.get().scale,
              Vector2(5760, 3240));
    EXPECT_EQ(field->getRepeat(), Vector2(2, 2));
    EXPECT_EQ(field->getMesh(), GraphicsSystem::getMesh(AmbientParticlesComponent::kMeshName));
    const auto texture = field->getRenderTexture();
    ASSERT_TRUE(texture);
    // The render texture keeps the size of the particle area however large the quad gets; a larger
    // map adds repeats, not pixels.
    EXPECT_EQ(texture->getWidth(), 2688);
    EXPECT_EQ(texture->getHeight(), 1512);
}

TEST_F(AmbientParticlesTest, ParticlesShowThroughTheirRenderTexture) {
    AddTexture("T_white", Rgba{255, 255, 255, 255});
    MakeListed("TileMap", {}, {1920, 1080});
    const auto field = MakeField();
    Generate(*field, 1, {"T_white"});
    auto& particle = field->getParticles()[0];
    particle.transform.translation = {0, 0};
    particle.transform.scale = {200, 200};
    particle.color = Color(255, 0, 0, 255);
    // With no speed the particle is still at the centre when the frame is drawn. Its half width of
    // 100 shows as 225 at the field's 2.25 magnification, so the pixel at 600 must stay black.
    particle.speed = 0;
    RenderFrame();
    // The field's quad spans 2880 x 1620 and shows the texture once: its centre is the particle.
    EXPECT_EQ(At(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(At(600, 0), (Rgba{0, 0, 0, 255}));
}

TEST_F(AmbientParticlesTest, AMovedParticleLeavesNothingWhereItWas) {
    AddTexture("T_white", Rgba{255, 255, 255, 255});
    MakeListed("TileMap", {}, {1920, 1080});
    const auto field = MakeField();
    Generate(*field, 1, {"T_white"});
    auto& particle = field->getParticles()[0];
    particle.speed = 0;
    particle.color = Color(255, 0, 0, 255);
    // Turned, so that its corners reach past the square it covers unturned; the field shows the
    // texture at 2.25 times the size.
    particle.transform.translation = {0, 0};
    particle.transform.scale = {40, 40};
    particle.transform.orientation = 45;
    // Switched off so that the orientation of 45 set above is the one drawn.
    particle.rotationCurve.setActive(false);
    RenderFrame();
    // Unturned, the half side of 20 would show as 45 and miss this pixel; turned, the corner at
    // 28.3 shows at about 63 and covers it. The assertion stops the test here, because a pixel
    // that was not lit first would make the later check for black meaningless.
    ASSERT_EQ(At(0, 55), (Rgba{255, 0, 0, 255}));
    particle.transform.translation = {150, 0};
    RenderFrame();
    // 150 times 2.25 is 337.5. The turned particle reaches about 64 to either side, so it is well
    // clear of the old spots checked next.
    EXPECT_EQ(At(337, 0), (Rgba{255, 0, 0, 255}));
    for (const Vector2& was : {Vector2(0, 0), Vector2(0, 55), Vector2(55, 0), Vector2(0, -55)})
        EXPECT_EQ(At(was.x, was.y), (Rgba{0, 0, 0, 255})) << was.x << ", " << was.y;
}

// A spark emitter of the given interval, its archetype list from a list file.
class SparkParticlesTest : public AmbientParticlesTest {
protected:
    std::shared_ptr<SparkParticlesComponent> MakeEmitter(const std::string& archetypes, float min,
                                                         float max) {
        // The archetype file and the list naming it must both be on disk before the load below,
        // which joins folder, name and extension into the path.
        WriteFile("archetypes/T_spark.json",
                  "{\"Entity\": {\"name\": \"T_spark\"}, \"components\": {\"TransformComponent\": " +
                      TransformJson({}, {1, 1}) + "}}");
        WriteFile("archetypes.json",
                  "{\"file_path\": \"" + Folder() +
                      "archetypes/\", \"extension\": \".json\", \"Archetypes\": [\"T_spark\"]}");
        Factory::LoadAllArchetypes(Folder() + "archetypes.json");
        // The member owns the emitter, so a second call in the same test replaces the previous
        // one.
        emitter = MakeEntity(
            "T_emitter", "{\"TransformComponent\": " + TransformJson({}, {32, 32}) +
                             ", \"SparkParticlesComponent\": {\"particle_archetypes\": " + archetypes + "}}");
        const auto sparks = emitter->GetComponent<SparkParticlesComponent>();
        // The keys are matched as text and must keep exactly this spelling.
        sparks->ReadEditable(ParseJsonText("{\"Minimun time between emissions\": " + std::to_string(min) +
                                           ", \"Maximun time between emmisions\": " + std::to_string(max) +
                                           "}"));
        return sparks;
    }
    // Counts by the entity name the archetype gives. These sparks have nothing but a transform to
    // end them, so within a test the number can only grow.
    static std::size_t Sparks() { return Factory::FindObjects("T_spark").size(); }
    std::shared_ptr<Entity> emitter;
    std::vector<std::shared_ptr<Entity>> cameras;
};

TEST_F(SparkParticlesTest, SpawnsAtOnceThenAfterIntervalsWithinItsRangeAndNothingOffScreen) {
    const auto camera = MakeCamera("MainCamera", {0, 0});
    const auto sparks = MakeEmitter("[\"T_spark\"]", 1, 5);
    int frame = 0;
    sparks->Update(LogicUpdateEvent{0.1f, ++frame});
    EXPECT_EQ(Sparks(), 1u);
    float since = 0;
    std::size_t seen = 1;
    // 300 steps are 30 s. With at most 5.1 s between sparks that makes at least 5 more, which with
    // the first gives the 6 expected below.
    for (int i = 0; i < 300; ++i) {
        sparks->Update(LogicUpdateEvent{0.1f, ++frame});
        since += 0.1f;
        if (Sparks() == seen)
            continue;
        // Goes up by one even if two sparks came in a single step; the next step would then see
        // another change with since at 0.1 and fail the lower bound.
        ++seen;
        EXPECT_GE(since, 1.0f - 1e-3f);
        // The timer is looked at once per update, so a spark may come up to one step of 0.1 s
        // late.
        EXPECT_LE(since, 5.0f + 0.1f + 1e-3f);
        since = 0;
    }
    EXPECT_GE(seen, 6u);
    // Off screen the interval still restarts, but nothing is made.
    emitter->GetComponent<TransformComponent>()->transform.get().translation = {5000, 0};
    // 10 s is longer than the longest interval, so a timer that was not restarted would break the
    // bound on elapsed.
    for (int i = 0; i < 100; ++i) {
        sparks->Update(LogicUpdateEvent{0.1f, ++frame});
        EXPECT_LE(sparks->getTimer().elapsed, sparks->getTimer().duration + 0.1f);
    }
    EXPECT_EQ(Sparks(), seen);
}

TEST_F(SparkParticlesTest, AnEmptyListOrNoMainCameraSpawnsNothingAndReArms) {
    // The case without a camera has to come first, since the camera made for the second one stays
    // in the member list.
    for (const bool camera : {false, true}) {
        SCOPED_TRACE(camera);
        if (camera)
            cameras.push_back(MakeCamera("MainCamera", {0, 0}));
        const auto sparks = MakeEmitter(camera ? "[]" : "[\"T_spark\"]", 1, 5);
        sparks->Update(LogicUpdateEvent{0.1f, 1});
        EXPECT_EQ(Sparks(), 0u);
        EXPECT_GE(sparks->getTimer().duration, 1.0f);
        EXPECT_FALSE(sparks->getTimer().ready);
        // Confirms that the two cases fail to spawn for different reasons: a filled list without a
        // camera, then an empty list with one.
        EXPECT_TRUE(sparks->getParticleArchetypes().empty() == camera);
    }
}

} // namespace

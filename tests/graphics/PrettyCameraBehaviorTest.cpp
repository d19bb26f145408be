#include "SpriteTestSupport.h"

#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/ManaBar.h"
#include "graphics/PlayerAim.h"
#include "graphics/PrettyCameraBehaviorCMP.h"
#include "objects/Archetype.h"

#include <cmath>

namespace {

// The player as the camera sees it.
class AimStandIn : public Component, public IPlayerAim {
public:
    AimStandIn() : Component("AimStandIn") {}
    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    bool IsAiming() const override { return aiming; }
    bool HasEnoughMana() override { return mana; }
    float GetAimAngle() override { return angle; }

    bool aiming = false;
    bool mana = false;
    float angle = 0.0f;
};

// The mana bar: notes every slide it is asked for.
class ManaBarStandIn : public Component, public IManaBar {
public:
    ManaBarStandIn() : Component("ManaBarStandIn") {}
    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void SlideOut(bool out) override { slides.push_back(out); }

    std::vector<bool> slides;
};

constexpr float kFrame = 1.0f / 60.0f;

class PrettyCameraBehaviorTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        Factory::RegisterCreator<AimStandIn>("AimStandIn");
        Factory::RegisterCreator<ManaBarStandIn>("ManaBarStandIn");
        // The bars object: a root whose y scale the camera animates.
        auto bars = std::make_shared<Factory::Archetype>("", "cinematic_boundings");
        bars->Load(ParseJsonText("{\"Entity\": {\"name\": \"cinematic_boundings\"}, \"components\": "
                                 "{\"TransformComponent\": " +
                                 TransformJson({}, {1, 1}) + "}}"));
        ResourceManager::getInstance().Add<Factory::Archetype>(bars);
    }
    void TearDown() override {
        Factory::Shutdown();
        ResourceManager::getInstance().Free<Factory::Archetype>();
        SpriteTest::TearDown();
    }

    // A live object, findable by name from its own initialisation on.
    static std::shared_ptr<Entity> MakeObject(const std::string& name, const Vector2& position,
                                              const Vector2& scale, const std::string& extra = "") {
        auto prototype = std::make_shared<Entity>();
        prototype->setSelf(prototype);
        prototype->Load(ParseJsonText("{\"Entity\": {\"name\": \"" + name +
                                      "\"}, \"components\": {\"TransformComponent\": " +
                                      TransformJson(position, scale) + extra + "}}"));
        std::shared_ptr<Entity> entity = prototype->CloneEntity();
        entity->SetComponentsOwner();
        Factory::AddObject(entity);
        entity->RegisterAndInitialize();
        return entity;
    }

    // "MainCamera" as the data gives it, following "red_davide" with factors 2 and 3.
    std::shared_ptr<PrettyCameraBehaviorCMP> MakeCamera(const Vector2& position = {}, float zoom = 1) {
        camera = MakeObject("MainCamera", position, {zoom, zoom},
                            ", \"PrettyCameraBehaviorCMP\": {\"CameraController\": {\"Camera\": {\"name\": "
                            "\"MainCamera\", \"viewport\": {\"width\": 1280, \"height\": 720}}}, "
                            "\"object_to_follow\": \"red_davide\", \"move_factor\": 2, \"aim_factor\": 3, "
                            "\"cinematic_bound_percentage\": 0.8, \"cinematic_bound_time\": 0.6, "
                            "\"interpolation_duration\": 1.5}");
        return camera->GetComponent<PrettyCameraBehaviorCMP>();
    }

    static Transform& TransformOf(const std::shared_ptr<Entity>& entity) {
        return entity->GetComponent<TransformComponent>()->transform.value;
    }
    static void Step(PrettyCameraBehaviorCMP& behaviour, float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            behaviour.Update(LogicUpdateEvent{dt, i});
    }
    float BarsScale(const PrettyCameraBehaviorCMP& behaviour) const {
        return TransformOf(behaviour.getBarsObject()).scale.y;
    }

    std::shared_ptr<Entity> camera;
};

void ExpectNear(const Vector2& actual, const Vector2& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(PrettyCameraBehaviorTest, StartsOnTheFollowedObjectAndFollowsItWithALag) {
    const auto player = MakeObject("red_davide", {300, -50}, {64, 64});
    const auto behaviour = MakeCamera({20, 20});
    ExpectNear(behaviour->getPosition(), {300, -50});
    // 120 units away, factor 2 and 1/60 s: 4 units closer.
    TransformOf(player).translation = {420, -50};
    Step(*behaviour, kFrame);
    ExpectNear(behaviour->getPosition(), {304, -50});
    // Gone: the camera stays.
    player->Destroy();
    Factory::ReleaseDestroyed();
    Step(*behaviour, kFrame, 10);
    ExpectNear(behaviour->getPosition(), {304, -50});
}

TEST_F(PrettyCameraBehaviorTest, LooksAheadOnlyWhileThePlayerAimsWithManaEnough) {
    const struct {
        bool aiming;
        bool mana;
        Vector2 expected;
    } cases[] = {
        // Straight up: 300 units above the player, at the aim factor 3.
        {true, true, {0, 300 * 3 * kFrame}},
        {true, false, {0, 0}},
        {false, true, {0, 0}},
    };
    const auto player = MakeObject("red_davide", {0, 0}, {64, 64}, ", \"AimStandIn\": {}");
    const auto aim = player->GetComponent<AimStandIn>();
    aim->angle = 1.5707964f;
    const auto behaviour = MakeCamera();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aiming << " " << c.mana);
        aim->aiming = c.aiming;
        aim->mana = c.mana;
        behaviour->setPosition({0, 0});
        Step(*behaviour, kFrame);
        ExpectNear(behaviour->getPosition(), c.expected);
    }
}

TEST_F(PrettyCameraBehaviorTest, KeepsTheViewInsideTheTileMap) {
    const struct {
        Vector2 map;
        Vector2 camera;
        Vector2 correction;
    } cases[] = {
        // Inside: nothing.
        {{5120, 1536}, {0, 0}, {0, 0}},
        // Past the right and the top edges.
        {{5120, 1536}, {2000, 600}, {-80, -192}},
        // Past the left and the bottom edges.
        {{5120, 1536}, {-2300, -500}, {380, 92}},
        // Wider and higher than the map on both sides: the right and bottom corrections win.
        {{1000, 600}, {0, 0}, {-140, 60}},
    };
    const auto behaviour = MakeCamera();
    const auto map = MakeObject("TileMap", {}, {1, 1});
    for (const auto& c : cases) {
        TransformOf(map).scale = c.map;
        ExpectNear(behaviour->ComputeBoundsCorrection(c.camera), c.correction);
        // The camera itself is where it was.
        ExpectNear(behaviour->getPosition(), {0, 0});
    }
    // Following nothing, the correction still applies; zoomed out twice, the view is twice as big.
    TransformOf(map).scale = {5120, 1536};
    behaviour->setPosition({2000, 0});
    Step(*behaviour, kFrame);
    ExpectNear(behaviour->getPosition(), {1920, 0});
    behaviour->ZoomTo(2, 0.001f, 0);
    Step(*behaviour, kFrame, 2);
    ExpectNear(behaviour->getPosition(), {1280, 0});
}

TEST_F(PrettyCameraBehaviorTest, ZoomsWithTheLastValidFunctionAndTime) {
    const auto behaviour = MakeCamera();
    // Linear over 1 s: half way after 0.5 s, on the owner's scale too.
    behaviour->ZoomTo(2, 1, 0);
    Step(*behaviour, 0.5f);
    EXPECT_NEAR(behaviour->getCurrentZoom(), 1.5f, 1e-4f);
    ExpectNear(TransformOf(camera).scale, {1.5f, 1.5f}, 1e-4f);
    // Function 6 and time 0 keep linear and 1 s: a quarter of the way from 1.5 to 3.
    behaviour->ZoomTo(3, 0, 6);
    Step(*behaviour, 0.25f);
    EXPECT_NEAR(behaviour->getCurrentZoom(), 1.875f, 1e-4f);
    // A valid function is taken: smoothstep a quarter of the way is 0.15625.
    behaviour->ZoomTo(1, 1, 4);
    Step(*behaviour, 0.25f);
    EXPECT_NEAR(behaviour->getCurrentZoom(), 1.875f - 0.875f * 0.15625f, 1e-4f);
}

TEST_F(PrettyCameraBehaviorTest, GlidesToAPointOnlyWhileMovingAndNotFollowing) {
    MakeObject("red_davide", {0, 0}, {64, 64});
    const auto behaviour = MakeCamera();
    behaviour->MoveTo({100, 40}, 1);
    // Still following: the glide waits.
    Step(*behaviour, 0.5f);
    ExpectNear(behaviour->getPosition(), {0, 0});
    behaviour->following = false;
    behaviour->moving = true;
    Step(*behaviour, 0.5f);
    ExpectNear(behaviour->getPosition(), {50, 20});
    Step(*behaviour, 0.5f);
    ExpectNear(behaviour->getPosition(), {100, 40});
    EXPECT_TRUE(behaviour->getPositionInterpolator().isFinished());
    // Time 0 keeps the glide's 1 s.
    behaviour->MoveTo({0, 0}, 0);
    Step(*behaviour, 0.5f);
    ExpectNear(behaviour->getPosition(), {50, 20});
}

TEST_F(PrettyCameraBehaviorTest, TheBarsMoveOnlyWhileTheCameraIsStillAndSlideTheManaBar) {
    const auto closeInAndOut = [this] {
        const auto behaviour = MakeCamera();
        behaviour->BoundingsIn();
        Step(*behaviour, 0.3f, 3);
        EXPECT_FLOAT_EQ(BarsScale(*behaviour), 1.0f);
        behaviour->following = false;
        behaviour->moving = true;
        Step(*behaviour, 0.3f, 3);
        EXPECT_FLOAT_EQ(BarsScale(*behaviour), 1.0f);
        behaviour->moving = false;
        // Smoothstep over 0.6 s: half way after 0.3 s, in after 0.6 s.
        Step(*behaviour, 0.3f);
        EXPECT_NEAR(BarsScale(*behaviour), 0.9f, 1e-4f);
        Step(*behaviour, 0.3f);
        EXPECT_NEAR(BarsScale(*behaviour), 0.8f, 1e-4f);
        behaviour->BoundingsOut();
        Step(*behaviour, 0.3f, 2);
        EXPECT_NEAR(BarsScale(*behaviour), 1.0f, 1e-4f);
    };
    const auto bar = MakeObject("ManaBar", {}, {1, 1}, ", \"ManaBarStandIn\": {}");
    closeInAndOut();
    EXPECT_EQ(bar->GetComponent<ManaBarStandIn>()->slides, (std::vector<bool>{true, false}));
    // Without a mana bar the bars move all the same.
    bar->Destroy();
    Factory::ReleaseDestroyed();
    closeInAndOut();
}

TEST_F(PrettyCameraBehaviorTest, ABarsObjectDestroyedFirstIsLeftAlone) {
    const auto behaviour = MakeCamera();
    std::weak_ptr<Entity> bars = behaviour->getBarsObject();
    bars.lock()->Destroy();
    Factory::ReleaseDestroyed();
    ASSERT_TRUE(bars.expired());
    behaviour->following = false;
    behaviour->BoundingsIn();
    behaviour->ZoomTo(2, 0.6f, 0);
    Step(*behaviour, 0.3f, 3);
    EXPECT_NEAR(behaviour->getCurrentZoom(), 2.0f, 1e-4f);
}

TEST_F(PrettyCameraBehaviorTest, LoadsItsRecordAndSavesPartOfIt) {
    const auto behaviour = MakeCamera();
    EXPECT_EQ(behaviour->getName(), "MainCamera");
    EXPECT_EQ(behaviour->getTypeName(), "CameraBehaviorComponent");
    EXPECT_FLOAT_EQ(behaviour->move_factor, 2.0f);
    EXPECT_FLOAT_EQ(behaviour->aim_factor, 3.0f);
    EXPECT_FLOAT_EQ(behaviour->cinematic_bound_percentage, 0.8f);
    EXPECT_FLOAT_EQ(behaviour->cinematic_bound_time, 0.6f);
    const Json::Value saved = behaviour->Save();
    EXPECT_EQ(saved.getMemberNames(),
              (std::vector<std::string>{"CameraController", "interpolation_duration", "object_to_follow"}));
    EXPECT_EQ(saved["CameraController"]["Camera"]["name"].asString(), "MainCamera");
    EXPECT_DOUBLE_EQ(saved["interpolation_duration"].asDouble(), 1.5);
    EXPECT_EQ(saved["object_to_follow"].asString(), "red_davide");
    // It is the camera the render pass and the scripts find under its name.
    EXPECT_EQ(graphics->getCamera<PrettyCameraBehaviorCMP>("MainCamera"), behaviour);
}

} // namespace

/*
 * Checks when an entity that watches the view is removed: what counts as off screen, what exempts
 * it, and how a bullet differs by dying instead of vanishing. Entities are placed by translation
 * in a layer with a camera, then judged in LogicUpdate.
 */
#include "game/enemies/DestroyOutOfViewComponent.h"

#include "BulletTestSupport.h"
#include "game/enemies/BulletComponent.h"
#include "graphics/RendererCulling.h"
#include "objects/ObjectHierarchyComponent.h"

namespace {

class DestroyOutOfViewTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        AddLayer("V_Layer", 0, "V_Camera");
        // This layer names no camera, so there is no view to judge its sprites against.
        AddLayer("V_Bare", 1);
        MakeCamera("V_Camera", {});
        Renderer::setCullingEnabled(true);
    }
    void TearDown() override {
        // One test switches culling off, and a failed assertion or early exit there must not leave
        // it off for later tests.
        Renderer::setCullingEnabled(true);
        GameTest::TearDown();
    }

    static std::string Watched(const Vector2& at, const std::string& layer = "V_Layer") {
        return "{\"TransformComponent\": " + TransformText(at, {20, 20}) +
               ", \"DestroyOutOfViewComponent\": {}, " + SpriteText(layer) + "}";
    }
};

TEST_F(DestroyOutOfViewTest, OffScreenGoesAtTheFirstUpdateOnScreenStays) {
    // The right edge of the view lies between the two: 600 is kept and 700 goes.
    const auto inside = MakeEntity("inside", Watched({600, 0}));
    const auto outside = MakeEntity("outside", Watched({700, 0}));
    EXPECT_TRUE(outside->isAlive()) << "judged at updates only";
    LogicUpdate();
    EXPECT_TRUE(inside->isAlive());
    EXPECT_FALSE(outside->isAlive());
}

TEST_F(DestroyOutOfViewTest, WithoutRenderableCameraOrCullingNothingGoes) {
    const auto bare = MakeEntity("bare", "{\"TransformComponent\": " + TransformText({5000, 0}) +
                                             ", \"DestroyOutOfViewComponent\": {}}");
    const auto unseen = MakeEntity("unseen", Watched({5000, 0}, "V_Bare"));
    const auto culled = MakeEntity("culled", Watched({5000, 0}));
    // All three stand far outside at 5000, so only the missing renderable, the missing camera or
    // the switch can spare them.
    Renderer::setCullingEnabled(false);
    LogicUpdate();
    EXPECT_TRUE(bare->isAlive());
    EXPECT_TRUE(unseen->isAlive());
    EXPECT_TRUE(culled->isAlive()) << "culling off";
    // The second update shows that culling alone spared the third entity, while the other two stay
    // exempt with it on.
    Renderer::setCullingEnabled(true);
    LogicUpdate();
    EXPECT_TRUE(bare->isAlive());
    EXPECT_TRUE(unseen->isAlive());
    EXPECT_FALSE(culled->isAlive());
}

TEST_F(DestroyOutOfViewTest, AChildIsJudgedByItsLocalTranslation) {
    // "near" stands at 5000 + 0 = 5000 in the world and "far" at 5000 - 5000 = 0, so judging by
    // world position would give the opposite result.
    const auto parent = MakeEntity("parent", "{\"TransformComponent\": " + TransformText({5000, 0}) +
                                                 ", \"ObjectHierarchyComponent\": {\"childs\": [" +
                                                 ChildText("near", Watched({0, 0})) + ", " +
                                                 ChildText("far", Watched({-5000, 0})) + "]}}");
    const auto hierarchy = parent->GetComponent<ObjectHierarchyComponent>();
    LogicUpdate();
    EXPECT_TRUE(hierarchy->FindChild("near")->isAlive())
        << "in the world at 5000, yet its offset is on screen";
    EXPECT_FALSE(hierarchy->FindChild("far")->isAlive());
}

TEST_F(DestroyOutOfViewTest, ABulletLeavingTheScreenDiesAsAHitOneDoes) {
    const auto bullet = MakeEntity(
        "bullet", BulletText("V_Layer", {5000, 0}, ChildText("tail_particles", TrailText("V_Layer"))));
    const auto logic = bullet->GetComponent<BulletComponent>();
    LogicUpdate();
    EXPECT_TRUE(bullet->isAlive()) << "its trail still has to fade";
    EXPECT_TRUE(logic->IsNextState("Die"));
    // LogicUpdate left "Die" pending, so the bullet's own update is called to take it.
    logic->Update(LogicUpdateEvent(1.0f / 60.0f, 0));
    EXPECT_TRUE(logic->IsCurrentState("Die"));
    // The bullet is still at 5000 and is judged again, which must not disturb the death under way.
    LogicUpdate();
    EXPECT_TRUE(logic->IsCurrentState("Die")) << "asked again, nothing changes";
}

} // namespace

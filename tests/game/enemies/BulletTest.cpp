/*
 * Checks how a bullet answers contacts, enters "Die", lets its trail fade and leaves the world.
 * The tests build bullets from JSON text and step them by hand through Frame, and contacts are
 * sent as events, so no physics step is involved. A contact or a call to Die is only a request:
 * its effect shows after the next Frame.
 */
#include "game/enemies/BulletComponent.h"

#include "BulletTestSupport.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleSystemComponent.h"
#include "graphics/RenderableComponent.h"
#include "graphics/RendererCulling.h"
#include "objects/ObjectHierarchyComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"

namespace {

class BulletTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        AddLayer("B_Layer", 0, "B_Camera");
        MakeCamera("B_Camera", {});
        // The setting belongs to the renderer, not to this fixture, so it is set here instead of
        // relying on what an earlier test left.
        Renderer::setCullingEnabled(true);
    }

    // "local_particles" is there in both variants; `withTrail` decides only whether
    // "tail_particles" comes before it.
    std::shared_ptr<Entity> MakeBullet(const Vector2& at = {}, bool withTrail = true) {
        std::string children = ChildText("local_particles", TrailText("B_Layer"));
        if (withTrail)
            children = ChildText("tail_particles", TrailText("B_Layer")) + ", " + children;
        return MakeEntity("bullet", BulletText("B_Layer", at, children));
    }
    static std::shared_ptr<ParticleSystemComponent> Child(const std::shared_ptr<Entity>& bullet,
                                                          const std::string& name) {
        // The bullet must have a hierarchy, which is used unchecked; a missing child gives null.
        const auto child = bullet->GetComponent<ObjectHierarchyComponent>()->FindChild(name);
        return child ? child->GetComponent<ParticleSystemComponent>() : nullptr;
    }
    // What the state machine system and the sprite layer do for the bullet in a frame.
    static void Frame(const std::shared_ptr<Entity>& bullet, float dt = 1.0f / 60.0f) {
        // The bullet updates first, so a death taken in this frame has already switched off the
        // trail's emitter when the trail is stepped. "local_particles" is not stepped at all.
        bullet->GetComponent<BulletComponent>()->Update(LogicUpdateEvent(dt, 0));
        if (const auto trail = Child(bullet, "tail_particles")) {
            trail->Update(LogicUpdateEvent(dt, 0));
            trail->Draw(Matrix3{});
        }
    }
    // A null `other` stands for a contact with the tile map, which has no entity.
    static void Touch(const std::shared_ptr<Entity>& bullet, const std::shared_ptr<Entity>& other) {
        CollisionStartedEvent event;
        event.other = other;
        bullet->SendEvent(event);
    }
    static bool IsDying(const std::shared_ptr<Entity>& bullet) {
        return bullet->GetComponent<BulletComponent>()->IsCurrentState("Die");
    }
};

std::string BoxText(bool ghost) {
    return "{\"TransformComponent\": " + TransformText({}) +
           ", \"CollisionComponent\": {\"coll_type\": 0, \"coll_shape\": 0, \"ghost\": " +
           (ghost ? "true" : "false") + "}}";
}

TEST_F(BulletTest, AGhostIsFlownThroughAndTilesSolidsAndThePlayerStopIt) {
    const auto ghost = MakeEntity("pickup", BoxText(true));
    const auto solid = MakeEntity("crate", BoxText(false));
    const auto player = MakeEntity("red_davide", BoxText(false));
    struct Case {
        const char* what;
        std::shared_ptr<Entity> other;
        bool dies;
    };
    for (const Case& c : {Case{"ghost", ghost, false}, Case{"tile map", nullptr, true},
                          Case{"solid box", solid, true}, Case{"player", player, true}}) {
        // Each case gets a fresh bullet, since one that has entered "Die" could not show the next
        // case's outcome.
        const auto bullet = MakeBullet();
        Frame(bullet);
        Touch(bullet, c.other);
        EXPECT_FALSE(IsDying(bullet)) << c.what << ": a request, taken at the next update";
        Frame(bullet);
        EXPECT_EQ(IsDying(bullet), c.dies) << c.what;
        bullet->Destroy(false);
    }
}

TEST_F(BulletTest, DyingStopsHidesAndEndsTheTrailThenTheLastParticleRemovesTheBullet) {
    const auto bullet = MakeBullet();
    Frame(bullet);
    Frame(bullet);
    // Both systems are fetched while the bullet is alive, and the shared pointers keep them
    // readable after its death.
    const auto trail = Child(bullet, "tail_particles");
    const auto local = Child(bullet, "local_particles");
    // Makes sure the flag starts true, so that finding it false below proves that dying cleared
    // it.
    EXPECT_TRUE(trail->getFirstEmitter()->persistent);

    // Two contacts in one frame: one entry into "Die".
    Touch(bullet, nullptr);
    Touch(bullet, nullptr);
    Frame(bullet);
    ASSERT_TRUE(IsDying(bullet));
    EXPECT_FALSE(bullet->GetComponent<CollisionComponent>()->isActive());
    EXPECT_FALSE(bullet->GetComponent<PhysicsComponent>()->isActive());
    EXPECT_FALSE(bullet->GetComponent<RenderableComponent>()->visible.value);
    EXPECT_FALSE(trail->getFirstEmitter()->emit);
    EXPECT_FALSE(trail->getFirstEmitter()->persistent);
    EXPECT_FALSE(local->isActive());
    EXPECT_FALSE(local->getFirstEmitter()->emit);
    EXPECT_FALSE(local->visible.value);
    EXPECT_TRUE(bullet->isAlive()) << "the trail's particles still live";

    // Particles live 0.05 s: a few frames and the trail is done.
    for (int frame = 0; frame < 10 && bullet->isAlive(); ++frame)
        Frame(bullet);
    // At 1/60 s a frame, a life of 0.05 s is three frames, so the ten allowed above leave a
    // margin.
    EXPECT_FALSE(bullet->isAlive());

    // The test itself still holds the bullet, so the factory's own list is searched, after the
    // release, to see that it has let go.
    Factory::ReleaseDestroyed();
    EXPECT_TRUE(Factory::FindObjects("bullet").empty()) << "no spent bullet left behind";
}

TEST_F(BulletTest, TheTrailHoldsItsBulletWeakly) {
    auto bullet = MakeBullet();
    // The trail is held strongly and outlives its bullet, so anything the trail keeps alive would
    // show in `held`.
    const auto trail = Child(bullet, "tail_particles");
    std::weak_ptr<Entity> held = bullet;
    bullet->Destroy(false);
    Factory::ReleaseDestroyed();
    bullet.reset();
    EXPECT_TRUE(held.expired()) << "its own trail's callback keeps no bullet alive";
    // With both flags off the trail can run out. Ten steps of 0.1 s far exceed the 0.05 s
    // lifetime, so it finishes with the bullet gone; getting through the loop is the check.
    trail->setEmit(false);
    trail->setPersistent(false);
    for (int frame = 0; frame < 10; ++frame) {
        trail->Update(LogicUpdateEvent(0.1f, 0));
        trail->Draw(Matrix3{});
    }
}

TEST_F(BulletTest, WithoutATrailADyingBulletGoesAtOnce) {
    const auto bullet = MakeBullet({}, false);
    Frame(bullet);
    // Die is called directly here, without a contact; the single Frame after it both enters the
    // state and removes the bullet.
    bullet->GetComponent<BulletComponent>()->Die();
    Frame(bullet);
    EXPECT_TRUE(IsDying(bullet));
    EXPECT_FALSE(bullet->isAlive()) << "nothing would ever remove an inert, hidden bullet";
}

} // namespace

/*
 * Checks which list and shape numbers a collider accepts, what a copy and a save carry, how its
 * world shape follows the entity, how contacts move between passes and how event queries match
 * names. Entities are spawned from JSON text put together with Placement and Collider, and the
 * collider is then mostly asked directly. Only the overlap test runs a frame and reads the events
 * that come out of it.
 */
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

namespace phystest {
namespace {

class CollisionComponentTest : public PhysicsTest {};

TEST_F(CollisionComponentTest, LoadingKeepsOutOfRangeListsAndShapesOut) {
    struct Case {
        const char* section;
        int list;
        int shape;
        bool registered;
    };
    // The two numbers are treated differently: shape 7 is replaced by 2, whereas a list number of
    // 3 or -1 stays readable as loaded and the collider just joins no list.
    const Case cases[] = {
        {"{}", 0, 0, true},
        {"{\"coll_type\": 1, \"coll_shape\": 1}", 1, 1, true},
        {"{\"coll_type\": 2, \"coll_shape\": 7}", 2, 2, true},
        {"{\"coll_type\": 3}", 3, 0, false},
        {"{\"coll_type\": -1}", -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        const auto entity = Spawn("thing", Placement(0, 0, 4, 4) + ", \"CollisionComponent\": " + c.section);
        const auto collider = ColliderOf(entity);
        EXPECT_EQ(collider->collisionList.get(), c.list);
        EXPECT_EQ(collider->shape.get(), c.shape);
        // Searches all three lists and not only the one named in the data, so a collider with list
        // 3 or -1 would also be noticed if it had been put into a valid one.
        bool listed = false;
        for (int list : {0, 1, 2})
            for (const auto& entry : collision->getList(list))
                listed = listed || entry == collider;
        EXPECT_EQ(listed, c.registered);
        // Removed before the next case. For the unlisted colliders this also exercises the leaving
        // path, whose silence the log check at the end confirms.
        entity->Destroy();
        Flush();
    }
    // A collider that joined no list leaves none without a warning either.
    EXPECT_EQ(LogText(), "");
}

TEST_F(CollisionComponentTest, ACopyTakesTheConfigurationButNoContacts) {
    const auto entity =
        Spawn("thing", Placement(0, 0, 4, 4) +
                           ", \"CollisionComponent\": {\"coll_type\": 1, \"ghost\": true, "
                           "\"collide_against_tilemap\": false, \"transform\": {\"translation\": "
                           "[1, 2], \"scale\": [0.5, 0.25], \"orientation\": 0}}");
    const auto collider = ColliderOf(entity);
    collider->grounded = true;
    // Any partner would do here; the collider itself serves as one, so that the source has a
    // contact the copy must not take over.
    collider->AddContact(collider);
    const auto copy = std::dynamic_pointer_cast<CollisionComponent>(collider->Clone());
    EXPECT_TRUE(copy->ghost.get());
    EXPECT_FALSE(copy->collideAgainstTileMap.get());
    EXPECT_EQ(copy->collisionList.get(), 1);
    EXPECT_EQ(copy->collisionTransform.get().scale, Vector2(0.5f, 0.25f));
    EXPECT_FALSE(copy->grounded);
    EXPECT_TRUE(copy->currentContacts.empty());
    // JsonCpp returns member names in sorted order, so the expected list is alphabetical. It is
    // compared as a whole, so a key added to Save has to be added here too.
    const Json::Value saved = collider->Save();
    EXPECT_EQ(saved.getMemberNames(),
              (std::vector<std::string>{"coll_shape", "coll_type", "ghost", "transform"}));
    EXPECT_EQ(saved["transform"]["translation"][1].asFloat(), 2.0f);
}

TEST_F(CollisionComponentTest, WorldShapeScalesWithTheEntityAndAQuarterTurnExchangesTheSizes) {
    struct Case {
        float orientation;
        Vector2 scale;
        float resultOrientation;
    };
    // At 90 and 270 the turn is expressed by exchanging the sizes, (2, 6) to (6, 2), and the
    // orientation becomes 0 so that it is not applied twice. At 180 and -90 both sizes and angle
    // stay as given.
    const Case cases[] = {
        {90, {6, 2}, 0}, {270, {6, 2}, 0}, {0, {2, 6}, 0}, {180, {2, 6}, 180}, {-90, {2, 6}, -90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        // The entity measures 1 by 1, so the collider's fractions can be read directly as world
        // sizes.
        const auto entity =
            Spawn("thing", Placement(10, 20, 1, 1) +
                               ", \"CollisionComponent\": {\"transform\": {\"translation\": [0, 0], "
                               "\"scale\": [2, 6], \"orientation\": " +
                               std::to_string(c.orientation) + "}}");
        const Transform world = ColliderOf(entity)->getWorldTransform();
        EXPECT_EQ(world.translation, Vector2(10, 20));
        EXPECT_FLOAT_EQ(world.scale.x, c.scale.x);
        EXPECT_FLOAT_EQ(world.scale.y, c.scale.y);
        EXPECT_FLOAT_EQ(world.orientation, c.resultOrientation);
        entity->Destroy();
        Flush();
    }
    // Collider scales are fractions of the entity's.
    const auto sprite = Spawn("sprite", Placement(0, 0, 64, 128) + ", " + Collider(0));
    EXPECT_EQ(ColliderOf(sprite)->getWorldTransform().scale, Vector2(64, 128));
}

TEST_F(CollisionComponentTest, AQuarterTurnedColliderIsTestedWithExchangedSizes) {
    // Lying 6 wide and 2 high at the origin: a box 3.5 to its right overlaps, one 1.9 above does not.
    const auto bar =
        Spawn("bar", Placement(0, 0, 1, 1) +
                         ", \"CollisionComponent\": {\"coll_type\": 0, \"transform\": {\"translation\": "
                         "[0, 0], \"scale\": [2, 6], \"orientation\": 90}}");
    // Half widths of 3 + 1 = 4 exceed the distance of 3.5, so they overlap. With the sizes not
    // exchanged, 1 + 1 = 2 would miss.
    const auto right = Spawn("right", Placement(3.5f, 0, 2, 2) + ", " + Collider(1));
    // Half heights of 1 + 1 = 2 fall just short of the distance of 2.1. With the sizes not
    // exchanged, 3 + 1 = 4 would overlap.
    const auto above = Spawn("above", Placement(0, 2.1f, 2, 2) + ", " + Collider(1));
    Frame();
    EXPECT_EQ(Events(right).Of("started").size(), 1u);
    EXPECT_TRUE(Events(above).received.empty());
}

TEST_F(CollisionComponentTest, AddingOnePartnerTwiceListsItTwiceAndEndsNothing) {
    const auto a = ColliderOf(Spawn("a", Placement(0, 0, 1, 1) + ", " + Collider(1)));
    const auto b = ColliderOf(Spawn("b", Placement(0, 0, 1, 1) + ", " + Collider(1)));
    const auto c = ColliderOf(Spawn("c", Placement(0, 0, 1, 1) + ", " + Collider(1)));
    a->AddContact(b);
    a->AddContact(c);
    // Turns the contacts with b and c into previous ones. Each AddContact after this takes its
    // partner out of that list, so whatever remains there is a contact that has ended.
    a->BeginPass();
    a->AddContact(b);
    // The second call finds no b left to take out but still adds an entry, hence two current
    // contacts and c alone among the previous ones.
    a->AddContact(b);
    EXPECT_EQ(a->currentContacts.size(), 2u);
    // Stops the test on a wrong size, because indexing an empty list in the next check would be
    // undefined behaviour.
    ASSERT_EQ(a->previousContacts.size(), 1u);
    EXPECT_EQ(a->previousContacts[0].lock(), c);
    EXPECT_TRUE(a->IsCollidingWith(b));
    EXPECT_FALSE(a->IsCollidingWith(c));
}

TEST_F(CollisionComponentTest, EventQueriesMatchTheOtherEntityByName) {
    const auto other = Spawn("red_davide", Placement(0, 0, 1, 1) + ", " + Collider(0, 0, true));
    CollisionEvent event;
    // An event that has no other entity answers false to each of the three queries and does not
    // fail.
    EXPECT_FALSE(event.IsOtherNamed(""));
    EXPECT_FALSE(event.OtherNameContains(""));
    EXPECT_FALSE(event.IsOtherGhost());
    event.other = other;
    EXPECT_FALSE(event.IsOtherNamed(""));
    // IsOtherNamed wants the whole name, whereas OtherNameContains accepts a part from the start
    // or the middle.
    EXPECT_FALSE(event.IsOtherNamed("red"));
    EXPECT_TRUE(event.IsOtherNamed("red_davide"));
    EXPECT_TRUE(event.OtherNameContains("red"));
    EXPECT_TRUE(event.OtherNameContains("_dav"));
    EXPECT_FALSE(event.OtherNameContains("enemy"));
    EXPECT_TRUE(event.IsOtherGhost());
}

TEST_F(CollisionComponentTest, SceneOverridesUseTheEditorLabels) {
    const auto collider = ColliderOf(Spawn("thing", Placement(0, 0, 1, 1) + ", " + Collider(1)));
    // The shape's transform is called "collision_transform" here but "transform" in the loaded and
    // saved data, so the two formats are not interchangeable.
    collider->ReadEditable(
        ParseJson("{\"ghost\": true, \"coll_shape\": 1, \"collide_against_tilemap\": false, "
                  "\"collision_transform\": {\"scale\": [2, 3]}}"));
    EXPECT_TRUE(collider->ghost.get());
    EXPECT_EQ(collider->shape.get(), 1);
    EXPECT_FALSE(collider->collideAgainstTileMap.get());
    EXPECT_EQ(collider->collisionTransform.get().scale, Vector2(2, 3));
    Json::Value written(Json::objectValue);
    collider->WriteEditable(written);
    // Unlike Save, the editor output includes "collide_against_tilemap".
    EXPECT_EQ(written.getMemberNames(),
              (std::vector<std::string>{"coll_shape", "coll_type", "collide_against_tilemap",
                                        "collision_transform", "ghost"}));
}

} // namespace
} // namespace phystest

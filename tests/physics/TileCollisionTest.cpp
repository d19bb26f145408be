// Bodies against small tile maps, through the real collision pass. Cells are 64 x 64; a map of
// C columns and R rows spans x from -32 C to 32 C and y from -32 R to 32 R.
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

namespace phystest {
namespace {

// Builds maps from pictures of digits and boxes to set against them. A box is 32 x 32 unless told
// otherwise, so it stands on a floor at y = -64 with its centre at -48; the expected positions in
// the tests rest on that.
class TileCollisionTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Without the physics pass a body's velocity moves nothing. Positions change through
        // SetPosition or the collision pass's push, which lets the tests compare exact values.
        physics->setActive(false);
    }

    // One digit per cell, the top row first.
    std::shared_ptr<Entity> MakeMap(const std::vector<std::string>& picture, bool withCollider = true,
                                    const std::string& properties = "") {
        // The file wants numbers parted by spaces: the line "10001" becomes "1 0 0 0 1 ".
        std::vector<std::string> rows;
        for (const std::string& line : picture) {
            std::string row;
            for (char cell : line)
                row += std::string(1, cell) + " ";
            rows.push_back(row);
        }
        const int count = static_cast<int>(picture.size());
        const int columns = static_cast<int>(picture.front().size());
        // The counter gives each map of a test its own file. The last argument marks the rows as
        // top first, which is the order of the picture.
        const std::string path = WriteTemporary("map" + std::to_string(++maps) + ".json",
                                                MapFileText(count, columns, 64, {}, rows, true));
        // The scale of 1 does not last: the component sets it to the map's size, 320 x 256 for a
        // picture of 5 by 4 cells.
        std::string sections =
            Placement(0, 0, 1, 1) + ", \"TileMapComponent\": {\"tilemap_file\": \"" + path + "\"}";
        if (withCollider)
            sections += ", " + Collider(3);
        prototypes.push_back(objtest::MakePrototype(
            "{\"Entity\": {\"name\": \"TileMap\"}, \"components\": {" + sections + "}}"));
        // As a scene load makes it: its properties are read before it registers.
        std::shared_ptr<Entity> map = prototypes.back()->CloneEntity();
        map->SetComponentsOwner();
        if (!properties.empty())
            map->ReadEditable(ParseJson(properties));
        // Registering makes this the collision pass's map, unless the properties read above
        // switched register_collisions off.
        map->RegisterAndInitialize();
        Factory::AddObject(map);
        return map;
    }

    std::shared_ptr<Entity> Box(const std::string& name, float x, float y, float w = 32, float h = 32,
                                int list = 1) {
        return Spawn(name, Placement(x, y, w, h) + ", " + Collider(list) + ", " + Body(1));
    }

    int maps = 0;
};

// A floor row with walls on both sides: the floor's top is at y = -64, the walls' inner faces
// at x = -96 and 96.
const std::vector<std::string> kRoom = {"00000", "10001", "10001", "11111"};

// At y = -52 the box reaches down to -68, 4 below the floor's top, so the push lifts it to -48.
// The event's normal points from the box into the floor.
TEST_F(TileCollisionTest, AFallingBoxIsPushedOutOfTheFloorAndItsFallClipped) {
    MakeMap(kRoom);
    const auto box = Box("box", -40, -64 + 16 - 4);
    BodyOf(box)->velocity = Vector2(10, -100);
    Frame();
    EXPECT_FLOAT_EQ(Position(box).y, -48.0f);
    EXPECT_EQ(Position(box).x, -40.0f);
    const auto collider = ColliderOf(box);
    EXPECT_TRUE(collider->grounded);
    EXPECT_EQ(collider->sideFlags, CollisionComponent::kGround);
    EXPECT_EQ(collider->tileFlags & 1u, 1u);
    ASSERT_EQ(Events(box).received.size(), 1u);
    const Received started = Events(box).received[0];
    EXPECT_EQ(started.kind, "started");
    EXPECT_EQ(started.other, "");
    EXPECT_EQ(started.normal, Vector2(0, -1));
    EXPECT_FLOAT_EQ(started.penetration, 4.0f);
    EXPECT_EQ(started.contactKind, 1);
    // The first frame of a contact does not clip; the next one does.
    EXPECT_EQ(BodyOf(box)->velocity, Vector2(10, -100));
    // The first push parted box and floor, so the box goes 3 back in to keep the contact up for a
    // second frame. Then the fall is cut, while the 10 along the floor stays.
    SetPosition(box, Position(box) + Vector2(0, -3));
    Frame();
    EXPECT_EQ(Events(box).received.at(1).kind, "persisted");
    EXPECT_EQ(BodyOf(box)->velocity, Vector2(10, 0));
    EXPECT_FLOAT_EQ(Position(box).y, -48.0f);
}

TEST_F(TileCollisionTest, WallsPushBackAndClipTheMotionIntoThem) {
    MakeMap(kRoom);
    struct Case {
        const char* what;
        float x;
        float velocityX;
        std::uint32_t side;
        Vector2 normal;
        float restingX;
    };
    // The right wall's face is at 96: a centre of 84 puts the box's side at 100, 4 deep, and the
    // push brings the centre back to 80.
    const Case cases[] = {
        {"right wall", 96 - 16 + 4, 50, CollisionComponent::kWallRight, Vector2(-1, 0), 80},
        {"left wall", -96 + 16 - 4, -50, CollisionComponent::kWallLeft, Vector2(1, 0), -80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto box = Box("box", c.x, -32);
        BodyOf(box)->velocity = Vector2(c.velocityX, 0);
        Frame();
        // Clipping needs a second frame of contact, and the first frame has pushed the box clear
        // of the wall.
        SetPosition(box, Vector2(c.x, -32));
        Frame();
        EXPECT_FLOAT_EQ(Position(box).x, c.restingX);
        EXPECT_EQ(ColliderOf(box)->sideFlags, c.side);
        EXPECT_FALSE(ColliderOf(box)->grounded);
        EXPECT_EQ(Events(box).received.back().normal, c.normal);
        EXPECT_EQ(BodyOf(box)->velocity, Vector2());
        // The next case must not find this box still standing in the room.
        box->Destroy();
        Flush();
    }
}

TEST_F(TileCollisionTest, TheSideOfAnEdgeFloorCellIsNoWallWhileStanding) {
    MakeMap(kRoom);
    // Across the floor cells of columns 1 and 2; column 1's cell overlaps it by 3 in x, 4 in y.
    const auto box = Box("box", -19, -64 + 16 - 4);
    // Column 1's cell taken alone would look like a wall, since 3 in x is less than 4 in y, and a
    // push along x would move the box to -16. So x has to stay at -19.
    Frame();
    EXPECT_EQ(ColliderOf(box)->sideFlags, CollisionComponent::kGround);
    EXPECT_EQ(Position(box), Vector2(-19, -48));
    EXPECT_EQ(Events(box).received.at(0).normal, Vector2(0, -1));
}

TEST_F(TileCollisionTest, SoftCellsReportButHoldNothingAndDeadlyCellsMarkTheContact) {
    struct Case {
        const char* what;
        char floor;
        float restingY;
        int kind;
    };
    // The heights are given for a floor at -64, but this map's floor top is at -32, hence the + 32
    // below. The soft cell leaves the box where it started, at -52 + 32 = -20; the other two lift
    // it to -16.
    const Case cases[] = {{"soft", '4', -52, 1}, {"deadly", '2', -48, 2}, {"metal", '5', -48, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto map = MakeMap({"000", "000", std::string(3, c.floor)});
        const auto box = Box("box", 0, -32 + 16 - 4);
        Frame();
        EXPECT_FLOAT_EQ(Position(box).y, c.restingY + 32.0f);
        EXPECT_EQ(ColliderOf(box)->sideFlags, CollisionComponent::kGround);
        ASSERT_EQ(Events(box).received.size(), 1u);
        EXPECT_EQ(Events(box).received[0].contactKind, c.kind);
        box->Destroy();
        map->Destroy();
        Flush();
    }
}

TEST_F(TileCollisionTest, LeavingTheMapEndsTheContactNamingTheMap) {
    MakeMap(kRoom);
    const auto box = Box("box", 0, -52);
    Frame();
    ASSERT_EQ(ColliderOf(box)->tileFlags & 1u, 1u);
    // Over empty cells inside the map: the bit is cleared.
    SetPosition(box, Vector2(0, 64));
    Frame();
    EXPECT_EQ(ColliderOf(box)->tileFlags & 1u, 0u);
    EXPECT_EQ(Events(box).Kinds(), (std::vector<std::string>{"started ", "ended TileMap"}));
    // Back on the floor, then out of the map's box altogether: the bit stays as it was.
    SetPosition(box, Vector2(0, -52));
    Frame();
    SetPosition(box, Vector2(1000, 1000));
    Frame();
    // The bit is not refreshed out here, so on its own it does not prove a contact. The ended
    // event and the zero sideFlags show that it is over.
    EXPECT_EQ(ColliderOf(box)->tileFlags & 1u, 1u);
    EXPECT_EQ(Events(box).received.back().kind, "ended");
    EXPECT_EQ(Events(box).received.back().other, "TileMap");
    EXPECT_EQ(ColliderOf(box)->sideFlags, 0u);
}

TEST_F(TileCollisionTest, AListTwoBodyLandsButIsNeverToldAContactEnded) {
    // This test needs a real fall, so the physics pass that SetUp switched off runs again.
    physics->setActive(true);
    MakeMap(kRoom);
    const auto body = Box("body", 0, 0, 32, 32, 2);
    // The block spans y from -52 to 12 and overlaps the body from the start, so the body has to
    // pass through it to reach the floor at -64.
    const auto block = Spawn("block", Placement(0, -20, 64, 64) + ", " + Collider(0));
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_NEAR(Position(body).y, -48.0f, 1.0f);
    EXPECT_TRUE(ColliderOf(body)->grounded);
    SetPosition(body, Vector2(0, 1000));
    BodyOf(body)->gravity = false;
    Frame();
    // A list-1 box taken off the map does get an ended event, as in the test above. Code that
    // waits for that event cannot count on it for list-2 bodies.
    EXPECT_TRUE(Events(body).Of("ended").empty());
    // It never met the list-0 block it fell through.
    EXPECT_TRUE(Events(block).received.empty());
}

TEST_F(TileCollisionTest, AWideBoxPartlyLeftOfTheMapStillMeetsItsCells) {
    MakeMap({"00000", "00000", "11111"});
    // From x = -300 to 0; the map starts at x = -160.
    const auto box = Box("box", -150, -32 + 8 - 4, 300, 16);
    Frame();
    EXPECT_FLOAT_EQ(Position(box).y, -24.0f);
    EXPECT_TRUE(ColliderOf(box)->grounded);
}

TEST_F(TileCollisionTest, AMapWithoutColliderIsSkippedWithOneWarning) {
    MakeMap(kRoom, false);
    const auto box = Box("box", 0, -52);
    Frame();
    Frame();
    EXPECT_EQ(Position(box), Vector2(0, -52));
    EXPECT_TRUE(Events(box).received.empty());
    // Comparing the whole log after two frames shows that the warning is not repeated in each
    // frame.
    EXPECT_EQ(LogText(), "WARNING CollisionSystem::TestAgainstTileMap: the tile map \"TileMap\" has no "
                         "CollisionComponent.\n");
}

TEST_F(TileCollisionTest, OnlyCollidersThatAskForItMeetTheMap) {
    MakeMap(kRoom);
    // All three boxes sit 4 deep in the floor, so a missing event comes from the flag, the list or
    // the inactive collider and not from their places. The inactive box also overlaps the first by
    // 2 in x, and that pair stays silent too.
    const auto listOne = Box("one", 0, -52);
    ColliderOf(listOne)->collideAgainstTileMap.get() = false;
    const auto still = Spawn("still", Placement(60, -52, 32, 32) + ", " + Collider(0));
    const auto inactive = Box("inactive", -30, -52);
    ColliderOf(inactive)->SetActive(false);
    Frame();
    EXPECT_TRUE(Events(listOne).received.empty());
    EXPECT_TRUE(Events(still).received.empty());
    EXPECT_TRUE(Events(inactive).received.empty());
}

TEST_F(TileCollisionTest, TheLastMapRegisteredWinsAndOnlyItUnregistersItself) {
    const auto first = MakeMap(kRoom)->GetComponent<TileMapComponent>();
    const auto second = MakeMap(kRoom)->GetComponent<TileMapComponent>();
    EXPECT_EQ(collision->getTileMap(), second);
    // A map that has been replaced may unregister late; that must not drop its successor.
    collision->UnregisterTileMap(first);
    EXPECT_EQ(collision->getTileMap(), second);
    const auto kept = MakeMap(kRoom, true, "{\"class TileMapComponent\": {\"register_collisions\": false}}");
    EXPECT_EQ(collision->getTileMap(), second);
    collision->UnregisterTileMap(second);
    // The first map does not come back: once the current one leaves, there is none.
    EXPECT_EQ(collision->getTileMap(), nullptr);
    EXPECT_FALSE(kept->GetComponent<TileMapComponent>()->registerCollisions.get());
}

TEST_F(TileCollisionTest, TheMapsBoxCountsForTheOverlapTestNotItsCells) {
    // The room spans y from -128 to 128. At y = 64 the box is over empty cells and still counts as
    // overlapping; at 200 its lower edge is at 184, outside.
    const auto map = MakeMap(kRoom)->GetComponent<TileMapComponent>();
    const auto inside = ColliderOf(Box("inside", 0, 64));
    const auto outside = ColliderOf(Box("outside", 0, 200));
    EXPECT_TRUE(collision->TestTileMap(map, inside));
    EXPECT_TRUE(collision->CollidesWithTileMap(inside));
    EXPECT_FALSE(collision->TestTileMap(map, outside));
    EXPECT_FALSE(collision->TestTileMap(nullptr, inside));
    // CollidesWithTileMap asks about the registered map, so after this the same collider gets
    // false.
    collision->UnregisterTileMap(map);
    EXPECT_FALSE(collision->CollidesWithTileMap(inside));
}

} // namespace
} // namespace phystest

/*
 * Takes a tile map component through loading, saving, conversion between cells and world,
 * neighbour checks, line walks and the visible range. Most tests write a map as text to a
 * temporary file, let a spawned entity's component load it, and then call the component directly.
 * The sums share one layout: row 0 is the bottom row, cell space has the column in x and the row
 * in y, and the map's centre lies at its entity's position. Failed loads are judged by the return
 * value, the log and what is left in the grids.
 */
#include "PhysicsTestSupport.h"

#include "foundation/Parser.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>

namespace phystest {
namespace {

// Keeps the entity of the latest Map call, because the component's scale, position and collider
// are reached through it. A test that calls Map in a loop destroys that entity before the next
// round.
class TileMapComponentTest : public PhysicsTest {
protected:
    // A map entity at the origin loaded from the file text.
    std::shared_ptr<TileMapComponent> Map(const std::string& fileText, const std::string& name = "map.json") {
        path = WriteTemporary(name, fileText);
        entity = Spawn("map", Placement(0, 0, 1, 1) + ", \"TileMapComponent\": {\"tilemap_file\": \"" + path +
                                  "\"}, " + Collider(3));
        return entity->GetComponent<TileMapComponent>();
    }
    std::string path;
    std::shared_ptr<Entity> entity;
};

// The checked access throws for a row outside the grid, so a wrong row count fails the test
// instead of reading past the end.
std::vector<std::uint32_t> Row(const TileMapComponent::Grid& grid, int row) {
    return grid.at(static_cast<std::size_t>(row));
}

TEST_F(TileMapComponentTest, FilesListTheBottomRowFirstUnlessReversed) {
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        const auto map = Map(MapFileText(2, 3, 64, {"1 2 3", "4 5 6"}, {"1 0 1", "0 2 0"}, reversed));
        ASSERT_EQ(map->rows, 2);
        ASSERT_EQ(map->columns, 3);
        EXPECT_EQ(map->getCellSize(), Vector2(64, 64));
        // The row index at which the first line of text lands: the bottom row, or with the
        // reversed flag the top one, here index 1.
        const int first = reversed ? 1 : 0;
        EXPECT_EQ(Row(map->tileIds, first), (std::vector<std::uint32_t>{1, 2, 3}));
        EXPECT_EQ(Row(map->tileIds, 1 - first), (std::vector<std::uint32_t>{4, 5, 6}));
        EXPECT_EQ(map->getCollisionTile(first, 2), 1u);
        EXPECT_EQ(map->getCollisionTile(1 - first, 1), 2u);
        entity->Destroy();
        Flush();
    }
}

TEST_F(TileMapComponentTest, ShortRowsLeaveZerosAndExtraNumbersAreIgnored) {
    // Tabs and line breaks part numbers just as blanks do. Of "1 2 3 4 5" the first three fill the
    // columns and the rest is dropped, while "7" leaves two zeros behind it.
    const auto map = Map(MapFileText(3, 3, 10, {"7", "1 2 3 4 5", "\t8\n  9 "}, {"", "1 1 1 1"}, false));
    EXPECT_EQ(Row(map->tileIds, 0), (std::vector<std::uint32_t>{7, 0, 0}));
    EXPECT_EQ(Row(map->tileIds, 1), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(Row(map->tileIds, 2), (std::vector<std::uint32_t>{8, 9, 0}));
    EXPECT_EQ(Row(map->collisionTiles, 0), (std::vector<std::uint32_t>{0, 0, 0}));
    EXPECT_EQ(Row(map->collisionTiles, 1), (std::vector<std::uint32_t>{1, 1, 1}));
    // A missing string reads as empty.
    EXPECT_EQ(Row(map->collisionTiles, 2), (std::vector<std::uint32_t>{0, 0, 0}));
}

TEST_F(TileMapComponentTest, WrittenMapsReadBackAndFullWidthNumbersStayApart) {
    const auto map =
        Map(MapFileText(2, 4, 32, {"180 12345 7 99999", "1 2 3 4"}, {"10 2 0 15", "1 0 4 5"}, false));
    // Save writes the grids to the file named here and returns just that name, so the path is
    // changed first to leave the source file as it was.
    map->tileMapFile.get() = WriteTemporary("written.json", "");
    const Json::Value saved = map->Save();
    EXPECT_EQ(saved.getMemberNames(), (std::vector<std::string>{"tilemap_file"}));
    const Json::Value written = Parser::ParseFile(map->tileMapFile.get());
    EXPECT_EQ(written["load_reversed"].asString(), "yeeah, reversed tilemap");
    // The top row comes first, padded to 5 and 2 characters.
    EXPECT_EQ(written["tile_ids"][1].asString(), "    0 12345    7 99999");
    EXPECT_EQ(written["tile_ids"][0].asString(), "    1    2    3    4");
    // A number as wide as its field gets an extra space in front, except at the start of a row.
    // Without it " 0" and "15" would join to " 015" and the row would read back as three numbers.
    EXPECT_EQ(written["tile_cols"][1].asString(), "10 2 0 15");
    EXPECT_EQ(written["tile_cols"][0].asString(), " 1 0 4 5");

    // A component without an entity can load a file too, so the way back needs no scene.
    TileMapComponent copy;
    ASSERT_EQ(copy.LoadFromFile(map->tileMapFile.get()), 0);
    EXPECT_EQ(copy.rows, 2);
    EXPECT_EQ(copy.columns, 4);
    EXPECT_EQ(copy.cellWidth, 32.0f);
    // The source's 180 comes back as 0, so this row is compared with plain numbers and not with
    // the text it was made from.
    EXPECT_EQ(Row(copy.tileIds, 0), (std::vector<std::uint32_t>{0, 12345, 7, 99999}));
    EXPECT_EQ(Row(copy.tileIds, 1), Row(map->tileIds, 1));
    EXPECT_EQ(copy.collisionTiles, map->collisionTiles);
}

TEST_F(TileMapComponentTest, CellAndWorldSpaceMeetAtTheMapsCentre) {
    // Cells of 100 make the map 300 x 200 around the origin, which puts its lower left corner,
    // cell (0, 0), at (-150, -100).
    const auto map = Map(MapFileText(2, 3, 100, {}, {"0 0 0", "0 0 1"}, false));
    EXPECT_EQ(entity->GetComponent<TransformComponent>()->transform.get().scale, Vector2(300, 200));
    EXPECT_EQ(map->WorldToCell(Vector2(-150, -100)), Vector2(0, 0));
    EXPECT_EQ(map->CellToWorld(Vector2(0, 0)), Vector2(-150, -100));
    // The row comes first here, while a cell-space vector starts with the column. Row 1, column 2
    // gives 2.5 * 100 - 150 = 100 and 1.5 * 100 - 100 = 50.
    EXPECT_EQ(map->getCellCenter(1, 2), Vector2(100, 50));
    // No bounds check: the column past the last.
    EXPECT_EQ(map->getCellCenter(0, 3), Vector2(200, -50));
    EXPECT_EQ(map->getCollisionTile(1, 2), 1u);
    EXPECT_EQ(map->getCollisionTile(2, 0), 0u);
    // Minus one becomes a huge unsigned row, far past the last, and reads as empty like row 2
    // above.
    EXPECT_EQ(map->getCollisionTile(static_cast<unsigned>(-1), 0), 0u);
    int row = 0;
    int column = 0;
    // In cells the point is (120 + 150) / 100 = 2.7 and (10 + 100) / 100 = 1.1, cut to column 2
    // and row 1.
    map->getCellIndices(Vector2(120, 10), row, column);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 2);
    // Points no integer holds lie outside the grid.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    map->getCellIndices(Vector2(nan, 1e30f), row, column);
    EXPECT_EQ(column, -1);
    // The cast lets one comparison accept a negative row as well as one past the end.
    EXPECT_GE(static_cast<unsigned>(row), 2u);
    map->getCellIndices(Vector2(-1e30f, 1e30f), row, column);
    EXPECT_GE(static_cast<unsigned>(column), 3u);
    EXPECT_GE(static_cast<unsigned>(row), 2u);
    // Moving the entity moves the grid.
    entity->GetComponent<TransformComponent>()->transform.get().translation = Vector2(1000, 0);
    EXPECT_EQ(map->getCellCenter(1, 2), Vector2(1100, 50));
}

TEST_F(TileMapComponentTest, CollisionSidesCountDeadlyAndSoftCellsAsFree) {
    const auto map = Map(MapFileText(3, 3, 64, {}, {"0 0 0", "0 0 1", "0 2 0"}, false));
    // Bit 8 stands for the right neighbour, the 1 in row 1, column 2. The 2 in the row above is
    // deadly and leaves its side free.
    EXPECT_EQ(map->GetCollisionSides(Vector2(1.5f, 1.5f)), 8u);
    // Now the cells above and to the left are solid and the right one is soft, so bit 8 has to go
    // and bit 1, the upper side, has to come.
    map->collisionTiles[2][1] = 3;
    map->collisionTiles[1][0] = 5;
    map->collisionTiles[1][2] = 4;
    // Samples truncate towards zero: from a centre the left ones fall on the cell's own edge.
    EXPECT_EQ(map->GetCollisionSides(Vector2(1.5f, 1.5f)), 1u);
    // Half a cell left of 1.4 is 0.9, which truncates to column 0. Its 5 is solid and adds bit 4;
    // from 1.5 the sample is 1.0 and stays in column 1.
    EXPECT_EQ(map->GetCollisionSides(Vector2(1.4f, 1.5f)), 1u | 4u);
    // Below the bottom row lies nothing (the first row's own cells are sampled at row 0).
    EXPECT_EQ(map->GetCollisionSides(Vector2(0.5f, -0.6f)), 0u);
}

TEST_F(TileMapComponentTest, LineWalksStopAtTheFirstSolidCell) {
    // Cell 100 x 100, 8 x 4 cells: world x = column * 100 - 400, y = row * 100 - 200.
    const auto map =
        Map(MapFileText(4, 8, 100, {}, {"1 0 0 0 0 0 0 0", "0 0 0 1 0 0 0 0", "0 0 0 0 0 0 1 0"}, false));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Vector2 from;
        Vector2 to;
        bool hit;
        Vector2 at;
        // The expected hit is given in cell space.
        bool inCells = false;
    };
    // Straight and exactly diagonal hits report a corner of the cell, not the point on the line:
    // the first line runs at world y = -50, but its hit has row 1's lower edge, -100. Other slopes
    // move by whole steps from the start. The shallow line reaches column 3 after three steps of
    // 2/7, so its y is 0.5 + 6/7, about 1.36, although it set out from x = 0.5. It also starts in
    // the solid cell (0, 0) without hitting it.
    const Case cases[] = {
        {"leftward: the right edge of column 3", {5.5f, 1.5f}, {1.5f, 1.5f}, true, {0, -100}},
        {"rightward: the left edge", {1.5f, 1.5f}, {5.5f, 1.5f}, true, {-100, -100}},
        {"the start cell is not tested", {3.5f, 1.5f}, {5.5f, 1.5f}, false, {}},
        {"without steps the start cell is", {3.2f, 1.2f}, {3.8f, 1.7f}, true, {-100, -100}},
        {"down: the top edge", {6.5f, 3.5f}, {6.5f, 0.5f}, true, {200, 100}},
        {"up: the bottom edge", {3.5f, 0.5f}, {3.5f, 3.5f}, true, {-100, -100}},
        {"diagonal down-left", {5.5f, 3.5f}, {2.5f, 0.5f}, true, {0, 0}},
        {"shallow", {0.5f, 0.5f}, {7.5f, 2.5f}, true, {3.0f, 0.5f + 3.0f * 2.0f / 7.0f}, true},
        {"steep", {5.6f, 0.5f}, {6.4f, 3.5f}, true, {5.6f + 2.0f * 0.8f / 3.0f, 2.0f}, true},
        {"missing everything", {1.5f, 3.5f}, {7.5f, 3.5f}, false, {}},
        {"not a number", {nan, 1.5f}, {1.5f, 1.5f}, false, {}},
        {"from far away", {-1e30f, 1.5f}, {7.5f, 1.5f}, true, {-100, -100}},
        {"far along the diagonal", {1e9f, 1e9f}, {-1e9f, -1e9f}, true, {-300, -100}},
        {"far past the grid", {1e9f, 2.5f}, {2e9f, 2.5f}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A marker no case can produce, to show that a miss leaves the output untouched.
        Vector2 hit(12345, 12345);
        // The far cases must end at the same edges as near ones. 1e30 fits no integer, and going
        // from 1e9 to -1e9 cell by cell would take two billion steps.
        EXPECT_EQ(map->WalkLine(c.from, c.to, &hit), c.hit);
        if (!c.hit) {
            EXPECT_EQ(hit, Vector2(12345, 12345));
            continue;
        }
        const Vector2 expected = c.inCells ? map->CellToWorld(c.at) : c.at;
        EXPECT_NEAR(hit.x, expected.x, 0.01f);
        EXPECT_NEAR(hit.y, expected.y, 0.01f);
    }
    // The ray cast walks the same line given in world space.
    Vector2 hit;
    // In cell space this runs from (5.5, 1.5) to (1.5, 1.5), the table's first case. The miss
    // below is the table's line along y = 3.5, cast without an output.
    EXPECT_TRUE(map->RayCast(Vector2(150, -50), Vector2(-250, -50), &hit));
    EXPECT_EQ(hit, Vector2(0, -100));
    EXPECT_FALSE(map->RayCast(Vector2(-250, 150), Vector2(350, 150)));
}

TEST_F(TileMapComponentTest, BadFilesKeepTheGridsAndAreReported) {
    const auto map = Map(MapFileText(2, 2, 64, {"1 2", "3 4"}, {"1 1", "0 1"}, false));
    // Taken before the failures, to prove that a refused file changes neither the size nor the
    // numbers.
    const TileMapComponent::Grid ids = map->tileIds;
    struct Case {
        const char* what;
        std::string text;
        const char* logged;
    };
    // The size has to be refused before room is made for it: 100000 x 100000 would mean ten
    // billion cells in each grid.
    const Case cases[] = {
        {"zero cell size", MapFileText(3, 3, 0, {}, {}, false), "ERROR TileMapComponent::LoadFromFile: "},
        {"missing cell size", "{\"rows\": 3, \"cols\": 3}", "ERROR TileMapComponent::LoadFromFile: "},
        {"negative rows", MapFileText(-2, 3, 64, {}, {}, false), "ERROR TileMapComponent::LoadFromFile: "},
        {"absurd size", MapFileText(100000, 100000, 64, {}, {}, false),
         "ERROR TileMapComponent::LoadFromFile: "},
        {"not JSON", "{\"rows\": ", "ERROR Parser::ParseFile: Unable to parse the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearLog();
        EXPECT_EQ(map->LoadFromFile(WriteTemporary("bad.json", c.text)), 1);
        const std::string log = LogText();
        // Position 0 means that the log starts with the expected text. Together with the line
        // count below, it shows that a failure is reported once.
        EXPECT_EQ(log.rfind(c.logged, 0), 0u) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_EQ(map->rows, 2);
        EXPECT_EQ(map->tileIds, ids);
        EXPECT_EQ(map->cellWidth, 64.0f);
    }
    // JSON text holds no infinity; a value built in code can.
    Json::Value infinite = ParseJson(MapFileText(1, 1, 64, {}, {}, false));
    infinite["cell_height"] = std::numeric_limits<double>::infinity();
    // LoadFromJson answers true for success while LoadFromFile answers 0, so their results must
    // not be tested alike.
    EXPECT_FALSE(map->LoadFromJson(infinite));
    EXPECT_EQ(map->tileIds, ids);
    ClearLog();
    EXPECT_EQ(map->LoadFromFile("no\\such\\map.json"), 1);
    EXPECT_EQ(LogText(), "ERROR Parser::ParseFile: Unable to open the file \"no\\such\\map.json\"\n");
    EXPECT_EQ(map->tileIds, ids);
    ClearLog();
    EXPECT_EQ(map->LoadFromFile(""), 1);
    EXPECT_EQ(LogText(), "");
}

TEST_F(TileMapComponentTest, AWrongTypedKeyKeepsWhatWasReadBeforeIt) {
    const auto map = Map(MapFileText(1, 2, 64, {}, {}, false));
    ClearLog();
    // The size and tile_ids are usable, but a row of tile_cols is an object. Unlike a bad size,
    // this is found after the earlier keys have been taken over, so the failed load leaves the map
    // changed: cells of 8, the ids 5 and 6, and a collision grid of zeros.
    const std::string text = "{\"rows\": 1, \"cols\": 2, \"cell_with\": 8, \"cell_height\": 8, \"tile_ids\": "
                             "[\"5 6\"], \"tile_cols\": [{\"not\": \"a row\"}]}";
    EXPECT_EQ(map->LoadFromFile(WriteTemporary("typed.json", text)), 1);
    EXPECT_EQ(LogText().rfind("ERROR TileMapComponent::LoadFromFile: ", 0), 0u) << LogText();
    EXPECT_EQ(Row(map->tileIds, 0), (std::vector<std::uint32_t>{5, 6}));
    EXPECT_EQ(Row(map->collisionTiles, 0), (std::vector<std::uint32_t>{0, 0}));
    EXPECT_EQ(map->cellWidth, 8.0f);
}

TEST_F(TileMapComponentTest, SceneOverridesReloadAndACopyTakesTheGrids) {
    const auto map = Map(MapFileText(1, 2, 64, {"1 2"}, {"1 0"}, false));
    const std::string other =
        WriteTemporary("other.json", MapFileText(1, 3, 32, {"7 8 9"}, {"0 0 2"}, false));
    // A new file name read from a scene reloads the map at once: 3 columns and 1 row of 32 make
    // the entity's scale 96 x 32.
    map->ReadEditable(ParseJson("{\"tilemap_file\": \"" + other + "\", \"register_collisions\": false}"));
    EXPECT_FALSE(map->registerCollisions.get());
    EXPECT_EQ(map->columns, 3);
    EXPECT_EQ(entity->GetComponent<TransformComponent>()->transform.get().scale, Vector2(96, 32));
    Json::Value written(Json::objectValue);
    map->WriteEditable(written);
    EXPECT_EQ(written["tilemap_file"].asString(), other);
    EXPECT_FALSE(written["register_collisions"].asBool());

    // The clone takes the grids and the cell size, but neither the switched-off
    // register_collisions nor a link to a transform.
    const auto copy = std::dynamic_pointer_cast<TileMapComponent>(map->Clone());
    EXPECT_TRUE(copy->registerCollisions.get());
    EXPECT_EQ(copy->collisionTiles, map->collisionTiles);
    EXPECT_EQ(copy->cellWidth, 32.0f);
    EXPECT_TRUE(copy->transform.expired());
    // The map switches its own collider off: it is an identity, not a shape.
    EXPECT_FALSE(ColliderOf(entity)->isActive());
}

TEST_F(TileMapComponentTest, TheEngineTableMakesTileMapsAndEveryShippedMapLoads) {
    // Made by type name alone, so this fails if the name is not known to the factory.
    const auto made = Factory::CreateObject<Component>("TileMapComponent");
    ASSERT_TRUE(std::dynamic_pointer_cast<TileMapComponent>(made));
    EXPECT_EQ(made->getTypeName(), "TileMapComponent");
    int loaded = 0;
    // The path starts at the source folder, so the test does not depend on the working directory.
    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(QUELLON_SOURCE_DIR) / "data/tilemaps")) {
        SCOPED_TRACE(file.path().string());
        ClearLog();
        TileMapComponent map;
        EXPECT_EQ(map.LoadFromFile(file.path().string()), 0);
        EXPECT_EQ(LogText(), "");
        EXPECT_GT(map.rows, 0);
        EXPECT_EQ(map.getCellSize(), Vector2(64, 64));
        ++loaded;
    }
    // With an empty folder the loop would pass without having tested a single map.
    EXPECT_GT(loaded, 0);
}

TEST_F(TileMapComponentTest, TheVisibleRangeIsTheIdentityViewWithoutARendererAndNearMissesReadAsFirstCells) {
    // 10 x 10 cells of 100 spanning -500..500 on both axes; the identity view spans +-640 by +-360.
    const auto map = Map(MapFileText(10, 10, 100, {}, {}, false));
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vector2 translation;
        int firstRow, lastRow, firstColumn, lastColumn;
    };
    // At the origin the view's left edge is at (-640 + 500) / 100 = -1.4, cut to -1 and read as 0,
    // and the right one at 11.4 gives 11. The rows come from 1.4 and 8.6. The range is not limited
    // to the grid, whose last column is 9, so whoever uses it has to check the indices.
    const Case cases[] = {
        {{0, 0}, 1, 8, 0, 11},
        // Left of the view by 2000: both columns fall from -999 to -1 and read 0 and 1.
        {{2000, 0}, 1, 8, 0, 1},
        // Far beyond: the columns stay as they are.
        {{200000, 0}, 1, 8, -2001, -1988},
        {{0, -100000}, 1001, 1008, 0, 11},
        // Corners that are not numbers read -1, infinite ones the far ends of int (the inverse
        // placement turns an infinite x into a y that is not a number).
        {{nan, nan}, 0, 1, 0, 1},
        {{inf, 0}, 0, 1, INT_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.translation.x << ", " << c.translation.y);
        // The view stays and the map moves, so a shift to the right lowers the columns: for 200000
        // the first is (-640 - 200000 + 500) / 100 = -2001.4, cut to -2001.
        SetPosition(entity, c.translation);
        int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
        map->GetVisibleCellRange(firstRow, lastRow, firstColumn, lastColumn);
        EXPECT_EQ(firstRow, c.firstRow);
        EXPECT_EQ(lastRow, c.lastRow);
        EXPECT_EQ(firstColumn, c.firstColumn);
        EXPECT_EQ(lastColumn, c.lastColumn);
    }
}

} // namespace
} // namespace phystest

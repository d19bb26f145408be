#pragma once
// A level's tile map: two grids of one size, the tile ids the renderer draws and the collision
// values the collision pass and the enemies read, loaded from a tile-map file. The grid is
// centred on the entity's translation; row 0 is the bottom row and column 0 the leftmost.
// Cell space: cell (column c, row r) covers [c, c + 1) x [r, r + 1).
#include "foundation/Matrix3.h"
#include "foundation/Property.h"
#include "foundation/Vector2.h"
#include "objects/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TransformComponent;

class TileMapComponent : public Component {
public:
    using Grid = std::vector<std::vector<std::uint32_t>>;

    // Collision values: 0 empty, any other solid; 2 is deadly, 4 reports contacts but holds
    // nothing up, 3 is the barrier the dash passes, 5 solid metal.
    enum Tile : std::uint32_t { kEmpty = 0, kSolid = 1, kDeadly = 2, kBarrier = 3, kSoft = 4, kMetal = 5 };

    TileMapComponent();
    // Copies the file name, the size and both grids; registers for collisions again.
    TileMapComponent(const TileMapComponent& other);

    std::shared_ptr<IClonable> Clone() const override;
    // "tilemap_file", then the file itself.
    void Load(const Json::Value& value) override;
    // Also rewrites the map's file when it has one.
    Json::Value Save() const override;
    // "register_collisions" and "tilemap_file", then reloads the file.
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;

    // Sizes the entity to the whole map and switches its body and collider off: the collider
    // stays as the map's identity in contact lists.
    void Initialize() override;
    void Register() override;
    void Unregister() override;

    // Cell space and world space.
    Vector2 CellToWorld(const Vector2& cell) const;
    Vector2 WorldToCell(const Vector2& world) const;
    Matrix3 getCellToWorldMatrix() const;
    Vector2 getCellSize() const { return Vector2(cellWidth, cellHeight); }
    // 0 outside the grid.
    std::uint32_t getCollisionTile(unsigned row, unsigned column) const;
    // No bounds check: callers ask for the column past the last.
    Vector2 getCellCenter(unsigned row, unsigned column) const;
    // Truncated towards zero; a point that is not a number lies outside the grid.
    void getCellIndices(const Vector2& world, int& row, int& column) const;
    // Bits 1 above, 2 below, 4 left, 8 right, sampled around a cell-space point; values 0, 2 and
    // 4 count as free.
    std::uint32_t GetCollisionSides(const Vector2& cell) const;
    // True when a solid cell lies on the line between two world points; the hit in world space.
    bool RayCast(const Vector2& from, const Vector2& to, Vector2* hit = nullptr) const;
    // The same in cell space. The start cell is tested only by a walk without steps.
    bool WalkLine(const Vector2& a, const Vector2& b, Vector2* hit = nullptr) const;
    // The cells under the view of the camera of the layer that draws this map (the identity view
    // without renderer or camera), both ends included; a result from -999 to -1 becomes 0 for a
    // first and 1 for a last. Not clamped to the grid; corners that are not numbers give -1.
    void GetVisibleCellRange(int& firstRow, int& lastRow, int& firstColumn, int& lastColumn) const;

    // Files. 1 for an empty path or a file that did not load, 0 otherwise.
    int LoadFromFile(const std::string& path);
    // False when the file was refused or a key could not be read (what was read stays).
    bool LoadFromJson(const Json::Value& value);
    void SaveToFile(const std::string& path) const;
    Json::Value ToJson() const;
    // Both grids, zero-filled; the entity's scale follows when the transform is bound.
    void Resize(int newRows, int newColumns);

    Property<std::string> tileMapFile{"tilemap_file", std::string()};
    Grid tileIds;
    Grid collisionTiles;
    int rows = 0;
    int columns = 0;
    float cellWidth = 100.0f;
    float cellHeight = 100.0f;
    std::weak_ptr<TransformComponent> transform;
    Property<bool> registerCollisions{"register_collisions", true};

private:
    bool IsSolid(long long row, long long column) const;
    bool IsFree(const Vector2& cellPoint) const;
};

// The engine's creator table names the tile map among its own types; objects/ reaches it
// through this registration, which the application hands over.
void RegisterTileMapCreator();

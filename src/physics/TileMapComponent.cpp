/*
 * Links a grid of cells to the world: it converts points both ways, answers what lies in a cell
 * and offers the map to the collision system. Loading sets the cell size and fills the grids;
 * Initialize must follow, as it binds the transform and derives the entity's scale from them. The
 * conversions put the cell size in place of that scale, which spans the whole map. Until a
 * transform is bound they use a default one.
 */
#include "physics/TileMapComponent.h"

#include "engine/Engine.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CellMath.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsComponent.h"

#include <cmath>

void RegisterTileMapCreator() {
    Factory::RegisterCreator<TileMapComponent>("TileMapComponent");
}

TileMapComponent::TileMapComponent() : Component("TileMapComponent") {}

// The transform stays unbound, so the copy neither reads nor resizes the original's entity before
// its own Initialize.
TileMapComponent::TileMapComponent(const TileMapComponent& other)
    : Component(other), tileMapFile(other.tileMapFile), tileIds(other.tileIds),
      collisionTiles(other.collisionTiles), rows(other.rows), columns(other.columns),
      cellWidth(other.cellWidth), cellHeight(other.cellHeight) {}

std::shared_ptr<IClonable> TileMapComponent::Clone() const {
    return CloneOf(*this);
}

void TileMapComponent::Load(const Json::Value& value) {
    tileMapFile.get() = value["tilemap_file"].asString();
    // The result is not passed on: when the file cannot be parsed, a new map simply stays at 0
    // rows and 0 columns.
    LoadFromFile(tileMapFile.get());
}

Json::Value TileMapComponent::Save() const {
    Json::Value value(Json::objectValue);
    value["tilemap_file"] = tileMapFile.get();
    if (!tileMapFile.get().empty())
        SaveToFile(tileMapFile.get());
    return value;
}

bool TileMapComponent::ReadEditable(const Json::Value& object) {
    registerCollisions.ReadEditable(object);
    tileMapFile.ReadEditable(object);
    // Must follow the reading of the file name. The reload replaces grid changes that were not
    // saved.
    LoadFromFile(tileMapFile.get());
    return false;
}

void TileMapComponent::WriteEditable(Json::Value& object) const {
    tileMapFile.WriteEditable(object);
    registerCollisions.WriteEditable(object);
}

void TileMapComponent::Initialize() {
    const std::shared_ptr<Entity> owner = getOwner();
    if (!owner)
        return;
    const std::shared_ptr<TransformComponent> placement = owner->GetComponent<TransformComponent>();
    transform = placement;
    // 10 columns and 6 rows of size 100 give a scale of (1000, 600), which the collision pass uses
    // as the size of the map's box.
    if (placement)
        placement->transform.get().scale =
            Vector2(static_cast<float>(columns) * cellWidth, static_cast<float>(rows) * cellHeight);
    // PhysicsSystem updates active components only, so gravity does not pull the map down.
    if (const auto body = owner->GetComponent<PhysicsComponent>())
        body->SetActive(false);
    if (const auto collider = owner->GetComponent<CollisionComponent>())
        collider->SetActive(false);
}

void TileMapComponent::Register() {
    if (!registerCollisions.get())
        return;
    if (CollisionSystem* system = Engine::find<CollisionSystem>())
        system->RegisterTileMap(getSelfAs<TileMapComponent>());
}

// Does not ask registerCollisions, which may have changed since Register; the system ignores a map
// that is not its current one.
void TileMapComponent::Unregister() {
    if (CollisionSystem* system = Engine::find<CollisionSystem>())
        system->UnregisterTileMap(getSelfAs<TileMapComponent>());
}

// The old contents are lost. Counts must not be negative, since the cast would turn them into huge
// sizes; LoadFromJson checks this before it calls.
void TileMapComponent::Resize(int newRows, int newColumns) {
    rows = newRows;
    columns = newColumns;
    tileIds.assign(static_cast<std::size_t>(rows),
                   std::vector<std::uint32_t>(static_cast<std::size_t>(columns), 0));
    collisionTiles = tileIds;
    if (const std::shared_ptr<TransformComponent> placement = transform.lock())
        placement->transform.get().scale =
            Vector2(static_cast<float>(columns) * cellWidth, static_cast<float>(rows) * cellHeight);
}

Matrix3 TileMapComponent::getCellToWorldMatrix() const {
    Transform placement;
    if (const std::shared_ptr<TransformComponent> bound = transform.lock())
        placement = bound->transform.get();
    placement.scale = getCellSize();
    // The centring offset is in world axes, applied after the rotation.
    Matrix3 offset;
    // Moves cell (0, 0) from the entity's centre to the map's lower left corner. With 10 columns
    // and 6 rows of size 100 the offset is (-500, -300), so cell point (5.5, 0.5) lands at (50,
    // -250).
    offset.m[2] = -static_cast<float>(columns) * cellWidth / 2.0f;
    offset.m[5] = -static_cast<float>(rows) * cellHeight / 2.0f;
    return offset * placement.GetMatrix();
}

Vector2 TileMapComponent::CellToWorld(const Vector2& cell) const {
    return getCellToWorldMatrix() * cell;
}

Vector2 TileMapComponent::WorldToCell(const Vector2& world) const {
    Transform placement;
    if (const std::shared_ptr<TransformComponent> bound = transform.lock())
        placement = bound->transform.get();
    placement.scale = getCellSize();
    // For the same unrotated map (50, -250) becomes (0.5, -2.5), and adding half the counts, (5,
    // 3), gives (5.5, 0.5) again.
    return placement.GetInverseMatrix() * world +
           Vector2(static_cast<float>(columns) / 2.0f, static_cast<float>(rows) / 2.0f);
}

// Relies on the grid having exactly rows by columns entries, which Resize ensures.
bool TileMapComponent::IsSolid(long long row, long long column) const {
    if (row < 0 || column < 0 || row >= rows || column >= columns)
        return false;
    return collisionTiles[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] != kEmpty;
}

std::uint32_t TileMapComponent::getCollisionTile(unsigned row, unsigned column) const {
    // A negative index arrives as a huge unsigned number and so fails the same test as one past
    // the end.
    if (row >= static_cast<unsigned>(rows) || column >= static_cast<unsigned>(columns))
        return kEmpty;
    return collisionTiles[row][column];
}

Vector2 TileMapComponent::getCellCenter(unsigned row, unsigned column) const {
    return CellToWorld(Vector2(static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f));
}

void TileMapComponent::getCellIndices(const Vector2& world, int& row, int& column) const {
    // Truncation makes column -0.4 into 0 but -1.2 into -1, so a point less than one cell left of
    // or below the grid still gets index 0.
    const Vector2 cell = WorldToCell(world);
    row = cells::TruncateToInt(cell.y);
    column = cells::TruncateToInt(cell.x);
}

bool TileMapComponent::IsFree(const Vector2& point) const {
    const long long row = cells::Truncate(point.y);
    const long long column = cells::Truncate(point.x);
    if (!IsSolid(row, column))
        return true;
    // Reading without another bounds check is fine here, because IsSolid is false outside the
    // grid.
    const std::uint32_t value =
        collisionTiles[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    return value == kDeadly || value == kSoft;
}

std::uint32_t TileMapComponent::GetCollisionSides(const Vector2& p) const {
    struct Pair {
        Vector2 first;
        Vector2 second;
        std::uint32_t bit;
    };
    // Each side has two probes half a cell out and half a cell apart, and one blocked probe is
    // enough. For p = (3.9, 1.4) the lower ones are (4.15, 0.9) and (3.65, 0.9), so a point near a
    // cell's edge finds ground in row 0 under column 3 or column 4.
    const Pair pairs[] = {
        {{p.x - 0.25f, p.y + 0.5f}, {p.x + 0.25f, p.y + 0.5f}, 1},
        {{p.x + 0.5f, p.y + 0.25f}, {p.x + 0.5f, p.y - 0.25f}, 8},
        {{p.x + 0.25f, p.y - 0.5f}, {p.x - 0.25f, p.y - 0.5f}, 2},
        {{p.x - 0.5f, p.y - 0.25f}, {p.x - 0.5f, p.y + 0.25f}, 4},
    };
    std::uint32_t sides = 0;
    for (const Pair& pair : pairs)
        if (!IsFree(pair.first) || !IsFree(pair.second))
            sides |= pair.bit;
    return sides;
}

bool TileMapComponent::RayCast(const Vector2& from, const Vector2& to, Vector2* hit) const {
    return WalkLine(WorldToCell(from), WorldToCell(to), hit);
}

// The collision pass against the registered tile map: its bounding box first, then every solid
// cell the collider's box covers, gathered into one contact per side.
#include "physics/CollisionSystem.h"

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Transform.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/TileMapComponent.h"

#include <algorithm>
#include <cmath>

namespace {

// The best contact found on one side of the collider, and the value of the cells on that side.
struct SideSlot {
    // The contact with the largest penetration so far; row and column name the cell it came from
    // and stay -1 while the side has none.
    CollisionInfo info;
    int row = -1;
    int column = -1;
    // Starts as kSolid so that a side made only of kMetal cells, which do not write it, still gets
    // its contact recorded.
    std::uint32_t value = TileMapComponent::kSolid;
};

// Slots 0 to 3: ceiling, ground, wall on the right, wall on the left.
constexpr std::uint32_t kSlotSides[4] = {CollisionComponent::kCeiling, CollisionComponent::kGround,
                                         CollisionComponent::kWallRight, CollisionComponent::kWallLeft};

// A box standing on a cell gets normal (0, -1) and slot 1; one with a cell on its right gets (-1,
// 0) and slot 2. The x component is looked at first, so a diagonal normal counts as a wall, and a
// zero normal falls into slot 0.
int SlotIndex(const Vector2& normal) {
    if (normal.x > 0.0f)
        return 3;
    if (normal.x < 0.0f)
        return 2;
    return normal.y < 0.0f ? 1 : 0;
}

// Checks only translation and scale, the values from which the cell range is derived.
bool IsFinite(const Transform& transform) {
    return std::isfinite(transform.translation.x) && std::isfinite(transform.translation.y) &&
           std::isfinite(transform.scale.x) && std::isfinite(transform.scale.y);
}

// The bound transform exists once the map is initialised; until then the owner's component stands
// in for it.
std::shared_ptr<TransformComponent> PlacementOf(const TileMapComponent& map) {
    if (std::shared_ptr<TransformComponent> bound = map.transform.lock())
        return bound;
    return map.GetOwnerComponent<TransformComponent>();
}

} // namespace

// One map at a time: a second registration replaces the first. The pointer is weak, so being
// registered does not keep a map alive.
void CollisionSystem::RegisterTileMap(std::shared_ptr<TileMapComponent> map) {
    tileMap = std::move(map);
}

void CollisionSystem::UnregisterTileMap(const std::shared_ptr<TileMapComponent>& map) {
    // Only the current map can clear the slot. When a new map registers before the old one
    // unregisters, the late call leaves the new one in place.
    if (map && tileMap.lock() == map)
        tileMap.reset();
}

bool CollisionSystem::CollidesWithTileMap(const std::shared_ptr<CollisionComponent>& collider) const {
    return TestTileMap(tileMap.lock(), collider);
}

// Tests the map's whole box, not its cells, so a collider over nothing but empty cells still gives
// true.
bool CollisionSystem::TestTileMap(const std::shared_ptr<TileMapComponent>& map,
                                  const std::shared_ptr<CollisionComponent>& collider) const {
    if (!map || !collider || !collider->HasTestableShape())
        return false;
    const std::shared_ptr<TransformComponent> placement = PlacementOf(*map);
    if (!placement)
        return false;
    CollisionInfo thrownAway;
    return shapeTests[collider->shape.get()][CollisionComponent::kBox](
        collider->getWorldTransform(), placement->transform.get(), thrownAway);
}

// The collider must not be null, as it is dereferenced at once; a null map just ends the test. The
// map's own collider need not be active, it only serves as the other party of the contact.
void CollisionSystem::TestAgainstTileMap(const std::shared_ptr<CollisionComponent>& collider,
                                         const std::shared_ptr<TileMapComponent>& map) {
    if (!map || !collider->isActive() || !collider->HasTestableShape() || !collider->getTransform())
        return;
    const std::shared_ptr<TransformComponent> placement = PlacementOf(*map);
    if (!placement)
        return;
    const std::shared_ptr<Entity> mapEntity = map->getOwner();
    const std::shared_ptr<CollisionComponent> mapCollider =
        mapEntity ? mapEntity->GetComponent<CollisionComponent>() : nullptr;
    if (!mapCollider) {
        // Contacts and records name the map by its collider: without one there is nothing to name.
        if (warnedMap.lock() != map) {
            // Remembered so that the warning appears once for this map and not for every collider
            // in every pass.
            warnedMap = map;
            GetLogStream() << "WARNING CollisionSystem::TestAgainstTileMap: the tile map \""
                           << (mapEntity ? mapEntity->getName() : std::string())
                           << "\" has no CollisionComponent." << std::endl;
        }
        return;
    }
    const ShapeTest test = shapeTests[collider->shape.get()][CollisionComponent::kBox];

    // Puts the map at the world origin before anything reads its placement. The box test below and
    // the cell lookups then agree even when the map's transform is not bound, because the lookups
    // fall back to a default one.
    placement->transform.get().translation = Vector2();
    const Transform world = collider->getWorldTransform();
    if (!IsFinite(world))
        return;
    // Only the yes or no of this test counts; the contacts are built cell by cell below.
    CollisionInfo whole;
    if (!test(world, placement->transform.get(), whole))
        return;

    // Rows grow upwards, so the top left corner gives the highest row and the lowest column. With
    // 6 rows and 10 columns of size 100, an 80 by 80 box at (50, -230) has corners (10, -190) and
    // (90, -270), in cell space (5.1, 1.1) and (5.9, 0.3): rows 0 to 1, column 5.
    const Vector2 half = world.scale * 0.5f;
    int rowTop = 0, columnLeft = 0, rowBottom = 0, columnRight = 0;
    map->getCellIndices(world.translation + Vector2(-half.x, half.y), rowTop, columnLeft);
    map->getCellIndices(world.translation + Vector2(half.x, -half.y), rowBottom, columnRight);

    SideSlot slots[4];
    bool deadly = false;
    // Cells outside the grid are empty: only the covered part of the grid is scanned.
    const int firstRow = std::max(rowBottom, 0);
    const int lastRow = std::min(rowTop, map->rows - 1);
    const int firstColumn = std::max(columnLeft, 0);
    const int lastColumn = std::min(columnRight, map->columns - 1);
    const Vector2 cellSize = map->getCellSize();
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const std::uint32_t value = map->getCollisionTile(row, column);
            if (value == TileMapComponent::kEmpty)
                continue;
            // A fresh info for each cell: AabbVsAabb exchanges the colliders on the y axis, so a
            // reused one would carry over the order left by the cell before.
            CollisionInfo info;
            info.colliders[0] = mapCollider;
            info.colliders[1] = collider;
            info.tileContact = true;
            test(world, Transform(map->getCellCenter(row, column), cellSize, 0.0f), info);
            SideSlot& slot = slots[SlotIndex(info.normal)];
            // The last value below kMetal in scan order stands for the side, whichever of its
            // cells is the deepest.
            if (value < TileMapComponent::kMetal) {
                slot.value = value;
                deadly = deadly || value == TileMapComponent::kDeadly;
            }
            // Equal depths go to the later cell, so a box sunk 5 into columns 3 and 4 of the floor
            // keeps column 4. The second condition lets the first contact in.
            if (info.penetration >= slot.info.penetration || math::IsNearZero(slot.info.penetration)) {
                slot.info = info;
                slot.row = row;
                slot.column = column;
            }
        }
    }

    const SideSlot* lastFound = nullptr;
    // A box sunk 5 into the floor whose right edge reaches 3 into the next floor cell gets a wall
    // normal from that cell, because 3 is the smaller overlap. Knowing that it stands lets the
    // loop ignore such seams. A touch with overlap 0 is not standing.
    const bool standing = slots[1].info.penetration > 0.0f;
    for (int index = 0; index < 4; ++index) {
        SideSlot& slot = slots[index];
        if (!(slot.info.penetration > 0.0f))
            continue;
        // While standing, the sides of the floor's edge cells are no walls.
        if (standing && std::fabs(slot.info.normal.x) > 0.0f &&
            (slot.column == columnLeft || slot.column == columnRight) && slot.row == rowBottom)
            continue;
        collider->sideFlags |= kSlotSides[index];
        // One event is sent per pass and the last slot wins: a box on the ground and against a
        // wall reports the wall's normal.
        lastFound = &slot;
        // A soft side has already set its flag and can still supply the event; only the recording
        // is left out.
        if (slot.value != TileMapComponent::kSoft)
            RecordContact(slot.info);
    }

    if (!lastFound) {
        // Bit 0 says whether a cell scan kept at least one side; it is set again at the end of
        // this method.
        collider->tileFlags &= ~1u;
        return;
    }
    // Read before the handlers run and before AddContact, and decides which of the two events goes
    // out.
    const bool persisted = collider->WasCollidingWith(mapCollider);
    const auto deliver = [&](auto event) {
        event.normal = lastFound->info.normal;
        event.penetration = lastFound->info.penetration;
        // A deadly cell on any side makes the event deadly, even when the normal sent belongs to
        // another side.
        event.contactKind = deadly ? 2 : 1;
        if (const std::shared_ptr<Entity> owner = collider->getOwner())
            owner->SendEvent(event);
    };
    if (persisted)
        deliver(CollisionPersistedEvent());
    else
        deliver(CollisionStartedEvent());
    collider->AddContact(mapCollider);
    collider->tileFlags |= 1u;
}

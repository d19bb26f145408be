// The crawler's states: the four moves with their corner turns and wraps, the fall and the wait.
#include "game/enemies/WallEnemyComponent.h"

#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"
#include "physics/PhysicsComponent.h"
#include "physics/TileMapComponent.h"
#include "platform/Random.h"

// Rows follow MoveIndex, and EnterMove recovers a row's index from its address, so the two orders
// must change together. The number is the ProbeWalls bit that blocks the move; then come the
// wallSide after a turn there and the one after a wrap. Moving right, bit 8 turns onto kRight,
// while running off an edge leaves the wall on kLeft.
const WallEnemyComponent::Move WallEnemyComponent::kMoves[4] = {
    {"MoveDown", Vector2(0.0f, -1.0f), 2, kBelow, kAbove},
    {"MoveUp", Vector2(0.0f, 1.0f), 1, kAbove, kBelow},
    {"MoveRight", Vector2(1.0f, 0.0f), 8, kRight, kLeft},
    {"MoveLeft", Vector2(-1.0f, 0.0f), 4, kLeft, kRight},
};

namespace {

enum MoveIndex { kDown = 0, kUp = 1, kToRight = 2, kToLeft = 3 };

// Which dust a move raises on which side: the emitter, its child and the child's offset.
struct Dust {
    int move;
    int side;
    int index;
    Vector2 offset;
};

// Offsets lean towards the wall and trail behind the motion: moving down with the wall on the left
// puts the dust at x -0.35, y +0.2. An unlisted pair, such as kDown with kBelow, raises none.
const Dust kDust[] = {
    {kDown, WallEnemyComponent::kLeft, 4, Vector2(-0.35f, 0.2f)},
    {kDown, WallEnemyComponent::kRight, 5, Vector2(0.35f, 0.2f)},
    {kUp, WallEnemyComponent::kLeft, 6, Vector2(-0.35f, -0.2f)},
    {kUp, WallEnemyComponent::kRight, 7, Vector2(0.35f, -0.2f)},
    {kToRight, WallEnemyComponent::kBelow, 2, Vector2(-0.2f, -0.35f)},
    {kToRight, WallEnemyComponent::kAbove, 3, Vector2(-0.2f, 0.35f)},
    {kToLeft, WallEnemyComponent::kBelow, 0, Vector2(0.2f, -0.35f)},
    {kToLeft, WallEnemyComponent::kAbove, 1, Vector2(0.2f, 0.35f)},
};

} // namespace

void WallEnemyComponent::MoveDownEnter() {
    EnterMove(kMoves[kDown]);
}
void WallEnemyComponent::MoveUpEnter() {
    EnterMove(kMoves[kUp]);
}
void WallEnemyComponent::MoveRightEnter() {
    EnterMove(kMoves[kToRight]);
}
void WallEnemyComponent::MoveLeftEnter() {
    EnterMove(kMoves[kToLeft]);
}
void WallEnemyComponent::MoveDownUpdate() {
    UpdateMove(kMoves[kDown]);
}
void WallEnemyComponent::MoveUpUpdate() {
    UpdateMove(kMoves[kUp]);
}
void WallEnemyComponent::MoveRightUpdate() {
    UpdateMove(kMoves[kToRight]);
}
void WallEnemyComponent::MoveLeftUpdate() {
    UpdateMove(kMoves[kToLeft]);
}

void WallEnemyComponent::EnterMove(const Move& move) {
    direction = move.direction;
    StopDust();
    const int moveIndex = static_cast<int>(&move - kMoves);
    for (const Dust& entry : kDust)
        if (entry.move == moveIndex && entry.side == wallSide)
            StartDust(entry.index, entry.offset, kDustNames[entry.index]);
}

// Picks the move that leads away from the present wall when the way ahead is blocked: moving right
// along a floor gives "MoveUp", moving down with the wall on the right gives "MoveLeft".
std::string WallEnemyComponent::TurnOf(const Move& move) const {
    if (move.direction.y != 0.0f)
        return wallSide == kRight ? "MoveLeft" : "MoveRight";
    if (move.direction.x > 0.0f)
        return wallSide == kBelow ? "MoveUp" : "MoveDown";
    return wallSide != kAbove ? "MoveUp" : "MoveDown";
}

void WallEnemyComponent::UpdateMove(const Move& move) {
    // FrameChecks also does the moving, so it has to run first. While a body is attached the tile
    // probes are skipped, because the surface followed is the body's and not the map's.
    if (FrameChecks() || attachedBody.lock())
        return;
    if (ProbeWalls() & move.insideFlag) {
        // TurnOf reads the old wallSide, so the name must be taken before the side is overwritten.
        ChangeState(TurnOf(move));
        previousWallSide = wallSide;
        wallSide = move.newWallSide;
    }
    std::string wrap;
    // False means the surface has ended. Moving right on a floor then yields "MoveDown" with the
    // wall on kLeft, which takes the crawler round the edge.
    if (!FindCornerMove(wrap)) {
        wallSide = move.wrapSide;
        ChangeState(wrap);
    }
}

// Returns the walls round the crawler's cell as bits: 1 above, 2 below, 4 left, 8 right. Zero also
// covers a missing map and a cell ahead that must not cause a turn.
std::uint32_t WallEnemyComponent::ProbeWalls() const {
    const std::shared_ptr<TileMapComponent> map = tileMap.lock();
    if (!map)
        return 0;
    // Rows grow upwards, so MoveUp looks at row + 1. A negative index counts as empty, because the
    // cast to unsigned would turn it into a huge one.
    const Vector2 cell = map->WorldToCell(Position());
    int row = static_cast<int>(cell.y);
    int column = static_cast<int>(cell.x);
    if (IsCurrentState("MoveDown"))
        --row;
    else if (IsCurrentState("MoveUp"))
        ++row;
    else if (IsCurrentState("MoveRight"))
        ++column;
    else if (IsCurrentState("MoveLeft"))
        --column;
    // Rails and deadly cells ahead are run into, not turned at.
    const std::uint32_t ahead = row < 0 || column < 0 ? TileMapComponent::kEmpty
                                                      : map->getCollisionTile(static_cast<unsigned>(row),
                                                                              static_cast<unsigned>(column));
    if (ahead == TileMapComponent::kDeadly || ahead == TileMapComponent::kSoft)
        return 0;
    return map->GetCollisionSides(cell);
}

// True keeps the present move; false asks for the one in name. The offset points against the
// direction of travel, so the trailing part is tested and the crawler clears an edge before
// wrapping. The neighbour of that cell on the wall side must be solid to carry on.
bool WallEnemyComponent::FindCornerMove(std::string& name) const {
    if (timeInState < cornerDelay)
        return true;
    float dx = 0.0f;
    float dy = 0.45f;
    if (IsCurrentState("MoveLeft")) {
        dx = 0.45f;
        dy = 0.0f;
    } else if (IsCurrentState("MoveRight")) {
        dx = -0.45f;
        dy = 0.0f;
    } else if (IsCurrentState("MoveUp")) {
        dy = -0.45f;
    }
    int row = 0;
    int column = 0;
    CellBehind(dx, dy, row, column);
    switch (wallSide) {
    case kAbove:
        name = "MoveUp";
        ++row;
        break;
    case kBelow:
        name = "MoveDown";
        --row;
        break;
    case kLeft:
        name = "MoveLeft";
        --column;
        break;
    case kRight:
        name = "MoveRight";
        ++column;
        break;
    default:
        return true;
    }
    return IsSolidTile(row, column);
}

void WallEnemyComponent::Advance(float dt) {
    if (const auto transform = GetOwnerComponent<TransformComponent>()) {
        Vector2& translation = transform->transform.get().translation;
        previousPosition = translation;
        translation += direction * (speed * dt);
    }
    const auto spin = [&](const std::shared_ptr<RenderableComponent>& renderable, float degreesPerSecond) {
        if (!renderable)
            return;
        // The offset is a local copy, so it must be handed back. With rollSign -1, a rate of 90
        // and a dt of 0.5, the orientation changes by -45.
        Transform offset = renderable->getOffsetTransform();
        offset.orientation += static_cast<float>(rollSign) * degreesPerSecond * dt;
        renderable->setOffsetTransform(offset);
    };
    spin(GetOwnerComponent<RenderableComponent>(), rotation_speed_in);
    const std::shared_ptr<Entity> outPart = Child("wall_enemy_out_part");
    spin(outPart ? outPart->GetComponent<RenderableComponent>() : nullptr, rotation_speed_out);
}

// Returns true when the caller must do nothing more this update: during a fall, or after leaving
// an attached body for a tile in the way.
bool WallEnemyComponent::FrameChecks() {
    if (falling)
        return true;
    Advance(lastUpdateEvent.dt);
    DestroyNearbyArrows();
    const std::shared_ptr<TileMapComponent> map = tileMap.lock();
    if (!attachedBody.lock() || !map)
        return false;
    const Vector2 cellSize = map->getCellSize();
    const Vector2 ahead =
        Position() + Vector2(direction.x * cellSize.x * 0.5f, direction.y * cellSize.y * 0.5f);
    int row = 0;
    int column = 0;
    map->getCellIndices(ahead, row, column);
    if (TileAt(row, column) == TileMapComponent::kEmpty)
        return false;
    const int oldSide = wallSide;
    // The tile that was run into becomes the new surface: moving down with the body on its left,
    // the crawler goes right with the tile below it.
    if (direction.y != 0.0f) {
        if (wallSide == kLeft)
            ChangeState("MoveRight");
        else if (wallSide == kRight)
            ChangeState("MoveLeft");
        wallSide = direction.y > 0.0f ? kAbove : kBelow;
    } else {
        if (wallSide == kAbove)
            ChangeState("MoveDown");
        else if (wallSide == kBelow)
            ChangeState("MoveUp");
        wallSide = direction.x > 0.0f ? kRight : kLeft;
    }
    previousWallSide = oldSide;
    tileTurnDone = true;
    ReleaseBody();
    return true;
}

void WallEnemyComponent::SearchTerrainUpdate() {
    if (FrameChecks())
        return;
    const std::uint32_t flags = ProbeWalls();
    if (flags == 0)
        return;
    // Later tests win, so a side wall beats floor and ceiling: flags 10 (2 and 8) end as kRight.
    // The choice of a vertical move below relies on that order.
    if (flags & 2)
        wallSide = kBelow;
    if (flags & 1)
        wallSide = kAbove;
    if (flags & 4)
        wallSide = kLeft;
    if (flags & 8)
        wallSide = kRight;
    const bool even = platform::Random() % 2 == 0;
    if (flags & (4 | 8))
        ChangeState(even ? "MoveUp" : "MoveDown");
    else
        ChangeState(even ? "MoveRight" : "MoveLeft");
}

void WallEnemyComponent::InactiveUpdate() {
    // wallSide only carries the direction through the fall here: 'R' stores kLeft, which
    // FallUpdate turns into "MoveRight" on landing. Other or empty text keeps the current side.
    const std::string& placement = initialDirection.value;
    if (!placement.empty()) {
        if (placement[0] == 'L')
            wallSide = kRight;
        else if (placement[0] == 'R')
            wallSide = kLeft;
    }
    ChangeState("Fall");
}

void WallEnemyComponent::FallEnter() {
    if (const auto body = GetOwnerComponent<PhysicsComponent>())
        body->SetActive(true);
}

void WallEnemyComponent::FallUpdate() {
    const std::shared_ptr<TileMapComponent> map = tileMap.lock();
    if (!map)
        return;
    // Dividing by -1.9 reaches just past half a cell down, about 0.53 for a cell 1 high. A hit
    // puts the crawler at the centre of the cell above the tile, row + 1.
    const Vector2 probe = Position() + Vector2(0.0f, map->getCellSize().y / -1.9f);
    int row = 0;
    int column = 0;
    map->getCellIndices(probe, row, column);
    if (TileAt(row, column) == TileMapComponent::kEmpty)
        return;
    SetPosition(map->getCellCenter(static_cast<unsigned>(row + 1), static_cast<unsigned>(column)));
    // The body stops now, not at the state's exit: its step later in this frame would sink the
    // crawler into the floor it just landed on.
    if (const auto body = GetOwnerComponent<PhysicsComponent>()) {
        body->velocity = Vector2();
        body->SetActive(false);
    }
    // This needs the side set before the fall, which FallExit replaces with kBelow.
    ChangeState(wallSide == kLeft ? "MoveRight" : "MoveLeft");
}

void WallEnemyComponent::FallExit() {
    if (const auto body = GetOwnerComponent<PhysicsComponent>()) {
        body->velocity = Vector2();
        body->SetActive(false);
    }
    previousWallSide = wallSide;
    wallSide = kBelow;
    falling = false;
    ReleaseBody();
}

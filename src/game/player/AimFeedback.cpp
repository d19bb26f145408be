// The aim preview: the parabola of the next arrow while aiming, and the dash's straight line.
// Both are drawn by the tail of one hidden object, "aim_feedback", whose body stands in for the
// arrow's during the simulation.
#include "app/ControlType.h"
#include "app/Input.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "game/enemies/EnemyRoutines.h"
#include "game/level/MovingPlatformComponent.h"
#include "game/player/AimTrajectory.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/TailRenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/PhysicsComponent.h"
#include "physics/TileMapComponent.h"

#include <cmath>

namespace {

// The dash's preview line, in world units.
constexpr float kDashPreviewLength = 150.0f;

// Searches by name on each call, so callers fetch the map once before their loop.
std::shared_ptr<TileMapComponent> LevelTiles() {
    const std::shared_ptr<Entity> map = Factory::FindObject("TileMap");
    return map ? map->GetComponent<TileMapComponent>() : nullptr;
}

// The collision tile under the point; 0 outside the grid or without a map.
std::uint32_t CellAt(const TileMapComponent* tiles, int row, int column) {
    // Negative indices are refused before the casts below, where -1 would turn into a huge
    // unsigned index.
    if (!tiles || row < 0 || column < 0 || row >= tiles->rows || column >= tiles->columns)
        return TileMapComponent::kEmpty;
    return tiles->getCollisionTile(static_cast<unsigned>(row), static_cast<unsigned>(column));
}

// The scale is the box's full size, and its rotation is ignored. A box at x = 100 with scale.x =
// 40 holds 119 but not 120.
bool IsInsideBox(const CollisionComponent& collider, const Vector2& point) {
    const Transform box = collider.getWorldTransform();
    return std::fabs(point.x - box.translation.x) < box.scale.x / 2.0f &&
           std::fabs(point.y - box.translation.y) < box.scale.y / 2.0f;
}

Vector2 Normalised(const Vector2& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // A zero vector has no direction, so the default Vector2 is returned instead of dividing by
    // zero.
    return length > 0.0f ? Vector2(v.x / length, v.y / length) : Vector2();
}

} // namespace

// Moves the given body itself, not a copy: 2 seconds over 20 points advance it 0.1 seconds at a
// time. It has to be active on entry, or its position is recorded without being stepped.
std::vector<Vector2> SimulateTrajectory(PhysicsComponent& physics, unsigned count, float time) {
    std::vector<Vector2> points;
    points.reserve(count);
    LogicUpdateEvent step;
    step.dt = time / static_cast<float>(count);
    const std::shared_ptr<TileMapComponent> tiles = LevelTiles();
    for (unsigned i = 0; i < count; ++i) {
        if (physics.isActive())
            physics.Update(step);
        // Recorded before the tests below, so the point of contact belongs to the path.
        points.push_back(physics.position);
        int row = -1;
        int column = -1;
        if (tiles)
            tiles->getCellIndices(physics.position, row, column);
        // Any non-empty cell ends the path, while ShowLine stops only at solid and deadly ones.
        // Without a map, row and column stay at -1, which CellAt reads as empty, so only colliders
        // can cut the path short.
        if (CellAt(tiles.get(), row, column) != TileMapComponent::kEmpty)
            break;
        if (IsPointInsideDynamicCollider(physics.position, false))
            break;
    }
    physics.SetActive(false);
    return points;
}

bool IsPointInsideDynamicCollider(const Vector2& point, bool skipHackyPlatforms) {
    for (const std::weak_ptr<Entity>& entry : GetDynamicCollideObjects()) {
        const std::shared_ptr<Entity> object = entry.lock();
        if (!object)
            continue;
        if (skipHackyPlatforms && object->getName() == "moving_platform") {
            const auto platform = object->GetComponent<MovingPlatformComponent>();
            if (platform && platform->hackyPlatform.get())
                continue;
        }
        const auto collider = object->GetComponent<CollisionComponent>();
        if (collider && collider->isActive() && !collider->ghost.get() && IsInsideBox(*collider, point))
            return true;
    }
    return false;
}

// Both objects are held weakly, so the other methods have to lock them and cope with either being
// gone.
void PlayerControlComponent::AimFeedback::Initialize(const std::shared_ptr<Entity>& owner) {
    player = owner;
    previewObject = Factory::CreateArchetype("aim_feedback", true);
}

void PlayerControlComponent::AimFeedback::SetVisible(bool value) {
    // A repeated value returns before the component lookup, so calling this on each update costs
    // little.
    if (value == visible)
        return;
    visible = value;
    const std::shared_ptr<Entity> preview = previewObject.lock();
    if (const auto tail = preview ? preview->GetComponent<RenderableComponent>() : nullptr)
        tail->setVisible(value);
}

void PlayerControlComponent::AimFeedback::UpdateTrajectory() {
    const std::shared_ptr<Entity> owner = player.lock();
    const std::shared_ptr<Entity> preview = previewObject.lock();
    const auto control = owner ? owner->GetComponent<PlayerControlComponent>() : nullptr;
    if (!control || !preview)
        return;
    const float angle = control->ApplyDeadAngles(control->GetAimAngle());
    const Vector2 direction(std::cos(angle), std::sin(angle));
    const Vector2 start = control->GetArrowSpawnPoint();
    if (const auto placement = preview->GetComponent<TransformComponent>())
        placement->transform.value.translation = start;
    const auto body = preview->GetComponent<PhysicsComponent>();
    const auto tail = preview->GetComponent<TailRenderableComponent>();
    if (!body || !tail)
        return;
    // SimulateTrajectory left the body inactive after the previous preview, so it has to be
    // switched on again before each run.
    body->SetActive(true);
    // The angle is in radians, as cosine and sine need, and the force is used directly as speed:
    // angle 0 and force 600 give (600, 0).
    body->velocity =
        Vector2(direction.x * control->currentShootForce, direction.y * control->currentShootForce);
    const std::vector<Vector2> points = SimulateTrajectory(*body, plotCount, parabolaTime);
    tail->SetActive(false);
    tail->tail.SetHeadPosition(start);
    tail->tail.points.clear();
    // Pushing to the front reverses the order: the farthest point ends up first and the earliest
    // last.
    for (const Vector2& point : points)
        tail->tail.points.push_front(TailObject::Point{point});
}

void PlayerControlComponent::AimFeedback::ShowLine(const Vector2& start, const Vector2& end) {
    const std::shared_ptr<Entity> preview = previewObject.lock();
    const auto tail = preview ? preview->GetComponent<TailRenderableComponent>() : nullptr;
    if (!tail)
        return;
    tail->SetActive(false);
    tail->tail.SetHeadPosition(start);
    tail->tail.points.clear();
    const std::shared_ptr<TileMapComponent> tiles = LevelTiles();
    const Vector2 d(end.x - start.x, end.y - start.y);
    // The line is cut into plotCount steps and plotted from start, so end itself is not reached:
    // 150 units in 30 steps of 5 finish at 145.
    const float step = std::sqrt(d.x * d.x + d.y * d.y) / static_cast<float>(plotCount);
    const Vector2 unit = Normalised(d);
    Vector2 p = start;
    for (unsigned i = 0; i < plotCount; ++i) {
        tail->tail.points.push_front(TailObject::Point{p});
        // WorldToCell gives the column in x and the row in y, hence the swapped order in the
        // CellAt call. The (-1, -1) used without a map reads as empty.
        const Vector2 cell = tiles ? tiles->WorldToCell(p) : Vector2(-1.0f, -1.0f);
        const std::uint32_t value =
            CellAt(tiles.get(), static_cast<int>(std::trunc(cell.y)), static_cast<int>(std::trunc(cell.x)));
        if (value == TileMapComponent::kSolid || value == TileMapComponent::kDeadly)
            break;
        // Platforms marked as hacky let the dash line through, although they stop the arrow's path
        // in SimulateTrajectory.
        if (IsPointInsideDynamicCollider(p, true))
            break;
        p = Vector2(p.x + unit.x * step, p.y + unit.y * step);
    }
}

void PlayerControlComponent::UpdateDashAimFeedback() {
    if (ControlType != kControlController)
        return;
    if (selectedArrow != "dash_arrow") {
        // In "Aim" the same tail shows the other arrow's parabola, so it is hidden only outside
        // that state.
        if (!IsCurrentState("Aim"))
            aimFeedback.SetVisible(false);
        return;
    }
    const Vector2 stick = GetRightStick(true);
    if (stick.x * stick.x + stick.y * stick.y <= 0.0f) {
        aimFeedback.SetVisible(false);
        return;
    }
    aimFeedback.SetVisible(true);
    // Normalising keeps the line's length at 150 however far the stick is pushed. A stick at (0.3,
    // 0.4) gives the direction (0.6, 0.8) and an end 90 units along x and 120 along y from the
    // start.
    const Vector2 direction = Normalised(GetRightStick(false));
    const auto transform = OwnTransform();
    const Vector2 at = transform ? transform->transform.get().translation : Vector2();
    const Vector2 start(at.x, at.y + dashFeedbackOffsetY);
    aimFeedback.ShowLine(start, Vector2(start.x + direction.x * kDashPreviewLength,
                                        start.y + direction.y * kDashPreviewLength));
}

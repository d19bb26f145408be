#pragma once
// The wall crawler: a rolling hazard that keeps one side against the tile map's walls, floors and
// ceilings (or against a solid body), turns where a wall stands ahead and wraps round where its
// surface ends, reverses at doors, falls when a door drops it and destroys the hero's arrows that
// come near. The crawl writes the translation itself; the body runs only while it falls.
#include "foundation/Property.h"
#include "foundation/Vector2.h"
#include "objects/StateMachineComponent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CollisionEndedEvent;
class CollisionStartedEvent;
class DoorOpenedEvent;
class Entity;
class ParticleSystemComponent;
class TileMapComponent;

class WallEnemyComponent : public StateMachineComponent {
public:
    // Sides of the surface the crawler is on.
    enum Side { kAbove = 0, kBelow = 1, kLeft = 2, kRight = 3, kNone = 4 };
    static constexpr int kDustCount = 8;
    // The dust children, in the order their emitters are indexed.
    static const char* const kDustNames[kDustCount];

    WallEnemyComponent();
    WallEnemyComponent(const WallEnemyComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;

    // Drops off whatever it clings to; a crawler going up rolls the other way from then on.
    void StartFalling();
    void SetInitialPlacement(const std::string& direction, const std::string& terrain);

    void OnCollisionStarted(const CollisionStartedEvent& event);
    void OnCollisionEnded(const CollisionEndedEvent& event);
    // The door it touched opened under it.
    void OnDoorOpened(const DoorOpenedEvent&) { StartFalling(); }

    int getWallSide() const { return wallSide; }
    int getPreviousWallSide() const { return previousWallSide; }
    int getRollSign() const { return rollSign; }
    bool isFalling() const { return falling; }
    bool isTileTurnDone() const { return tileTurnDone; }
    const Vector2& getDirection() const { return direction; }
    std::shared_ptr<Entity> getAttachedBody() const { return attachedBody.lock(); }
    // The index of the one dust emitter that emits, -1 when none does.
    int EmittingDust() const;

    Property<std::string> initialDirection{"initial_dir", std::string()};
    Property<std::string> initialTerrain{"initial_terrain", std::string()};
    float rotation_speed_in = 0.0f;
    float rotation_speed_out = 0.0f;
    float speed = 0.0f;

private:
    void SearchTerrainUpdate();
    void MoveUpEnter();
    void MoveDownEnter();
    void MoveRightEnter();
    void MoveLeftEnter();
    void MoveUpUpdate();
    void MoveDownUpdate();
    void MoveRightUpdate();
    void MoveLeftUpdate();
    void MoveExit() {}
    void FallEnter();
    void FallUpdate();
    void FallExit();
    void InactiveUpdate();

    // One move state's row of the crawl table.
    struct Move {
        const char* state;
        Vector2 direction;
        std::uint32_t insideFlag;
        int newWallSide;
        int wrapSide;
    };
    static const Move kMoves[4];
    void EnterMove(const Move& move);
    void UpdateMove(const Move& move);
    // The inside-corner turn of a move, by the side the surface is on.
    std::string TurnOf(const Move& move) const;

    void StopDust();
    void StartDust(int index, const Vector2& offset, const std::string& child);
    // The cell (row, column) of the translation in cell space moved by (dx, dy) cells.
    void CellBehind(float dx, float dy, int& row, int& column) const;
    std::uint32_t TileAt(int row, int column) const;
    bool IsSolidTile(int row, int column) const;
    std::uint32_t ProbeWalls() const;
    bool FindCornerMove(std::string& name) const;
    void Advance(float dt);
    void DestroyNearbyArrows();
    bool FrameChecks();
    void ReleaseBody() { attachedBody.reset(); }
    bool TouchesAttachedBody() const;
    void Reverse();

    Vector2 Position() const;
    void SetPosition(const Vector2& position);
    std::shared_ptr<Entity> Child(const std::string& name) const;
    // One warning per crawler for each thing it lacks.
    void WarnMissing(const std::string& what);

    Vector2 direction;
    float cornerDelay = 0.4f;
    int wallSide = kNone;
    int previousWallSide = kNone;
    std::weak_ptr<Entity> attachedBody;
    signed char rollSign = 1;
    bool tileTurnDone = false;
    Vector2 previousPosition;
    bool falling = false;
    float arrowRangeSquared = 0.0f;
    std::vector<std::weak_ptr<ParticleSystemComponent>> dust;
    std::weak_ptr<TileMapComponent> tileMap;
    std::vector<std::string> warned;
};

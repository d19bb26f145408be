#pragma once
#include "engine/System.h"
#include "physics/CollisionInfo.h"

#include <memory>
#include <vector>

class CollisionComponent;
class TileMapComponent;
class Transform;

// Tests the registered colliders against each other once per frame, delivers the collision
// events to the entities involved and pushes overlapping bodies apart by their inverse masses.
// List 1 (moving bodies) meets lists 1 and 0; list 0 (static things, triggers) meets list 1
// only; list 2 meets only the tile map. The level-start hook switches it off outside levels.
class CollisionSystem : public System {
public:
    using List = std::vector<std::shared_ptr<CollisionComponent>>;
    using ShapeTest = bool (*)(const Transform& first, const Transform& second, CollisionInfo& info);

    // Registers the creator of "CollisionComponent".
    CollisionSystem();

    // Joins the list of the collider's "coll_type"; during a pass, from the next pass on.
    void Register(std::shared_ptr<Component> component) override;
    // During a pass the collider stays tested until the pass ends.
    void Unregister(std::shared_ptr<Component> component) override;
    void Update(const LogicUpdateEvent& event) override;
    // Releases the last frame's contact records.
    void EndState() override;

    // One tile map at a time: the last one registered.
    void RegisterTileMap(std::shared_ptr<TileMapComponent> map);
    // Only the registered map itself clears the slot.
    void UnregisterTileMap(const std::shared_ptr<TileMapComponent>& map);
    std::shared_ptr<TileMapComponent> getTileMap() const { return tileMap.lock(); }
    // The collider's shape against the registered map's bounding box.
    bool CollidesWithTileMap(const std::shared_ptr<CollisionComponent>& collider) const;
    // The collider's shape against the map's bounding box, not its cells.
    bool TestTileMap(const std::shared_ptr<TileMapComponent>& map,
                     const std::shared_ptr<CollisionComponent>& collider) const;

    // The list of one "coll_type" (0, 1 or 2).
    const List& getList(int collisionList) const { return lists[collisionList]; }
    const std::vector<CollisionInfo>& getContactRecords() const { return contactRecords; }

    float correctionFactor = 1.0f;

private:
    void RunPass();
    // The collider against the solid cells it overlaps: push-out records, side flags, one event.
    void TestAgainstTileMap(const std::shared_ptr<CollisionComponent>& collider,
                            const std::shared_ptr<TileMapComponent>& map);
    void TestPair(const std::shared_ptr<CollisionComponent>& a, const std::shared_ptr<CollisionComponent>& b);
    void RecordContact(CollisionInfo& info);
    void SendContactEvents(const CollisionInfo& info);
    void SendEndedEvents();
    void ResolveContact(CollisionInfo& record);
    // The list a collider of its "coll_type" joins, or -1 (also for no collider).
    static int ListIndex(const std::shared_ptr<CollisionComponent>& collider);

    // Indexed by the first and the second collider's shape.
    ShapeTest shapeTests[2][2];
    List lists[3];
    bool inPass = false;
    List pendingAdditions[3];
    List pendingRemovals[3];
    std::vector<CollisionInfo> contactRecords;
    std::weak_ptr<TileMapComponent> tileMap;
    // The last map found without a collider, warned about once.
    std::weak_ptr<TileMapComponent> warnedMap;
    // Kept between frames so that the ended-event walk allocates nothing.
    List endedWalk;
};

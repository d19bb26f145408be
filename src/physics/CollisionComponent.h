#pragma once
// One axis-aligned collision shape (box or circle) placed by its own transform relative to the
// entity, the collision list it joins and the contacts the collision pass found for it.
#include "foundation/Property.h"
#include "foundation/Transform.h"
#include "objects/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

class TransformComponent;

class CollisionComponent : public Component {
public:
    enum Shape { kBox = 0, kCircle = 1 };
    // Bits of the side flags: the sides touched by tiles in the last pass.
    enum Side : std::uint32_t { kCeiling = 1, kGround = 2, kWallLeft = 4, kWallRight = 8 };

    CollisionComponent();
    // Copies the configuration; flags and contacts start empty.
    CollisionComponent(const CollisionComponent& other);

    std::shared_ptr<IClonable> Clone() const override;
    // Missing "coll_type" and "coll_shape" give list 0 and a box.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;

    void Initialize() override;
    // Tells every partner still touched that the contact ended.
    void Terminate() override;
    void Register() override;
    void Unregister() override;

    // The owner's world transform composed with the shape's; a quarter turn exchanges the sizes.
    Transform getWorldTransform() const;
    // The bound transform, or the owner's; empty when the entity has none (never tested then).
    std::shared_ptr<TransformComponent> getTransform() const;
    bool IsCollidingWith(const std::shared_ptr<CollisionComponent>& other) const;
    // Among the contacts of the pass before, not found again (yet) in this one.
    bool WasCollidingWith(const std::shared_ptr<CollisionComponent>& other) const;
    // Only boxes and circles are ever tested.
    bool HasTestableShape() const { return shape.get() == kBox || shape.get() == kCircle; }

    // Collision pass bookkeeping.
    void BeginPass();
    void AddContact(const std::shared_ptr<CollisionComponent>& other);
    void NotifyContactsEnded();

    Property<bool> collideAgainstTileMap{"collide_against_tilemap", true};
    bool grounded = false;
    bool wasGrounded = false;
    // Bit 0: the last tile-map test that reached the cells found a contact.
    std::uint32_t tileFlags = 0;
    std::uint32_t sideFlags = 0;
    // A ghost reports contacts but is never pushed and pushes nothing.
    Property<bool> ghost{"ghost", false};
    // 0, 1 or 2; any other value joins no list.
    Property<int> collisionList{"coll_type", 3};
    // 0 box, 1 circle; any other value is never tested.
    Property<int> shape{"coll_shape", 2};
    // Its scale is the shape's size as a fraction of the entity's: box width and height, or the
    // circle's diameter in x.
    Property<Transform> collisionTransform{"collision_transform", Transform()};
    std::weak_ptr<TransformComponent> transform;
    std::vector<std::weak_ptr<CollisionComponent>> currentContacts;
    // After a pass: exactly the contacts that ended.
    std::vector<std::weak_ptr<CollisionComponent>> previousContacts;
};

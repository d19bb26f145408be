#pragma once
// A point body: mass, velocity, named forces with a permanent "gravity" entry and optional
// damping. It moves its entity by writing the translation of the entity's transform.
#include "foundation/Vector2.h"
#include "objects/Component.h"

#include <memory>
#include <string>
#include <vector>

class CollisionComponent;
class CollisionPersistedEvent;
class TransformComponent;

class PhysicsComponent : public Component {
public:
    struct Force {
        std::string name;
        Vector2 force;
    };

    // World units per second squared, downwards, for every body with a positive mass.
    static constexpr float kGravity = 1100.0f;

    PhysicsComponent();
    PhysicsComponent(const PhysicsComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    // A missing, zero or negative "mass" makes the body massless.
    void Load(const Json::Value& value) override;
    // "mass" and "drag" only.
    Json::Value Save() const override;

    void Initialize() override;
    void Register() override;
    void Unregister() override;
    // One integration step with the frame's dt.
    void Update(const LogicUpdateEvent& event) override;

    // Every entry but "gravity" acts in the next update only.
    void AddForce(const std::string& name, const Vector2& value);
    void ApplyForces();
    // The movement made by the last update.
    Vector2 getDisplacement() const { return position - previousPosition; }
    // Removes the motion into a persisting contact.
    void OnCollisionPersisted(const CollisionPersistedEvent& event);

    float mass = 1.0f;
    float inverseMass = 1.0f;
    Vector2 velocity;
    Vector2 acceleration;
    Vector2 force;
    Vector2 position;
    Vector2 previousPosition;
    // While off, the "gravity" entry stays in the list but is not applied.
    bool gravity = true;
    bool applyDrag = false;
    // The velocity's factor in an update with damping, independent of dt.
    float drag = 0.9f;
    std::weak_ptr<TransformComponent> transform;
    std::weak_ptr<CollisionComponent> collision;
    std::vector<Force> forces;
};

/*
 * Integrates a body in small steps: the forces give an acceleration, the acceleration changes the
 * velocity, and the new velocity moves the position. Initialize binds the transform and the
 * collider, and Update does nothing without that transform. Update moves the body without looking
 * for obstacles; the handler for persisting contacts takes away the velocity that leads into them.
 */
#include "physics/PhysicsComponent.h"

#include "engine/Engine.h"
#include "foundation/JsonUtils.h"
#include "foundation/events/ListenerHandler.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsSystem.h"

#include <algorithm>

namespace {
constexpr const char* kGravityName = "gravity";
}

PhysicsComponent::PhysicsComponent() : Component("PhysicsComponent") {}

std::shared_ptr<IClonable> PhysicsComponent::Clone() const {
    return CloneOf(*this);
}

void PhysicsComponent::Load(const Json::Value& value) {
    Component::Load(value["Component"]);
    mass = value["mass"].asFloat();
    // The negated comparison also catches a NaN. With an inverse mass of 0 no force can accelerate
    // the body.
    if (!(mass > 0.0f)) {
        mass = 0.0f;
        inverseMass = 0.0f;
    } else {
        inverseMass = 1.0f / mass;
    }
    Utils::LoadValue(value["drag"], drag);
    Utils::LoadValue(value["apply_drag"], applyDrag);
}

Json::Value PhysicsComponent::Save() const {
    Json::Value value(Json::objectValue);
    value["mass"] = static_cast<double>(mass);
    value["drag"] = static_cast<double>(drag);
    return value;
}

void PhysicsComponent::Initialize() {
    const std::shared_ptr<Entity> owner = getOwner();
    if (!owner)
        return;
    // Both components are looked up here only, so one added to the entity later goes unnoticed
    // until this runs again.
    transform = owner->GetComponent<TransformComponent>();
    const std::shared_ptr<CollisionComponent> collider = owner->GetComponent<CollisionComponent>();
    collision = collider;

    // A copy of an initialised body already carries the entry: one gravity, not two.
    const Vector2 weight = Vector2(0.0f, -1.0f) * (kGravity * mass);
    const auto existing = std::find_if(forces.begin(), forces.end(),
                                       [](const Force& entry) { return entry.name == kGravityName; });
    if (existing != forces.end())
        existing->force = weight;
    else
        AddForce(kGravityName, weight);

    if (collider)
        owner->getEventListener().AddHandler<PhysicsComponent, const CollisionPersistedEvent>(
            this, &PhysicsComponent::OnCollisionPersisted);
}

void PhysicsComponent::Register() {
    if (PhysicsSystem* system = Engine::find<PhysicsSystem>())
        system->Register(getSelf());
}

void PhysicsComponent::Unregister() {
    if (PhysicsSystem* system = Engine::find<PhysicsSystem>())
        system->Unregister(getSelf());
}

// Names need not be unique: two entries with one name both act.
void PhysicsComponent::AddForce(const std::string& name, const Vector2& value) {
    forces.push_back(Force{name, value});
}

// Summing uses up the one-shot entries. A call outside Update would lose them, since the next
// Update starts again from a zero sum.
void PhysicsComponent::ApplyForces() {
    force = Vector2();
    for (const Force& entry : forces)
        if (entry.name != kGravityName || gravity)
            force += entry.force;
    std::erase_if(forces, [](const Force& entry) { return entry.name != kGravityName; });
}

void PhysicsComponent::Update(const LogicUpdateEvent& event) {
    const std::shared_ptr<TransformComponent> placement = transform.lock();
    if (!placement)
        return;
    const float dt = event.dt;
    ApplyForces();
    // Mass 2 gives a weight of -2200, times 0.5 is -1100, the same fall as for mass 1.
    acceleration = force * inverseMass;
    velocity += acceleration * dt;
    const std::shared_ptr<CollisionComponent> collider = collision.lock();
    // Comes after the acceleration, so this step's gain is damped too. Standing on the ground
    // damps both axes even with applyDrag off.
    if (applyDrag || (collider && collider->grounded))
        velocity *= drag;
    Vector2& translation = placement->transform.get().translation;
    // The start is read back from the transform, so a move made by other code since the last step
    // is kept but does not count in getDisplacement.
    position = translation;
    previousPosition = position;
    position += velocity * dt;
    translation = position;
}

void PhysicsComponent::OnCollisionPersisted(const CollisionPersistedEvent& event) {
    const std::shared_ptr<CollisionComponent> collider = collision.lock();
    if (collider && collider->ghost.get())
        return;
    if (event.IsOtherGhost())
        return;
    // For box contacts the x normal points away from the obstacle and the y normal into it, hence
    // the different signs. A floor gives (0, -1) and stops a fall; a wall on the right gives (-1,
    // 0) and stops motion to the right. The other axis is untouched, so the body can slide.
    const Vector2& n = event.normal;
    if ((n.x < 0.0f && velocity.x > 0.0f) || (n.x > 0.0f && velocity.x < 0.0f))
        velocity.x = 0.0f;
    if ((n.y < 0.0f && velocity.y < 0.0f) || (n.y > 0.0f && velocity.y > 0.0f))
        velocity.y = 0.0f;
}

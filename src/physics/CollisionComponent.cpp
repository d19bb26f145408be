/*
 * Holds the settings of one collider, works out where its shape lies in the world and keeps the
 * contact lists of two passes. The collision system calls BeginPass first, which turns the current
 * contacts into the previous ones, then AddContact for each hit, which takes the partner out of
 * the previous list again. What is left there afterwards has ended. Contacts are weak links, so
 * they keep no partner alive.
 */
#include "physics/CollisionComponent.h"

#include "engine/Engine.h"
#include "foundation/JsonUtils.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/CollisionSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Compares ownership instead of locked pointers, so a contact whose component is already destroyed
// still equals other links to it and no two expired contacts are confused.
bool SameComponent(const std::weak_ptr<CollisionComponent>& a, const std::weak_ptr<CollisionComponent>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// Matches only 90 and 270 themselves, give or take rounding; -90 or 450 is not recognised as a
// quarter turn.
bool IsQuarterTurn(float orientation) {
    return std::fabs(orientation - 90.0f) < 0.00001f || std::fabs(orientation - 270.0f) < 0.00001f;
}

} // namespace

CollisionComponent::CollisionComponent() : Component("CollisionComponent") {}

// The transform link is left out too: until Initialize binds it, getTransform asks the copy's own
// owner and not the source's.
CollisionComponent::CollisionComponent(const CollisionComponent& other)
    : Component(other), collideAgainstTileMap(other.collideAgainstTileMap), ghost(other.ghost),
      collisionList(other.collisionList), shape(other.shape), collisionTransform(other.collisionTransform) {}

std::shared_ptr<IClonable> CollisionComponent::Clone() const {
    return CloneOf(*this);
}

void CollisionComponent::Load(const Json::Value& value) {
    Component::Load(value["Component"]);
    ghost.get() = value["ghost"].asBool();
    Utils::LoadValue(value["collide_against_tilemap"], collideAgainstTileMap.get());
    const Json::Value& shapeTransform = value["transform"];
    // An absent or empty block keeps the present shape transform.
    if (!Utils::IsMissing(shapeTransform) && !shapeTransform.empty())
        collisionTransform.get().Load(shapeTransform);
    const int list = value["coll_type"].asInt();
    // Values of 3 and above leave the list as it was. Negative ones are stored, but then match no
    // list when the collider registers.
    if (list < 3)
        collisionList.get() = list;
    const int kind = value["coll_shape"].asInt();
    // An unknown shape number keeps the previous shape.
    if (kind == kBox || kind == kCircle)
        shape.get() = kind;
}

Json::Value CollisionComponent::Save() const {
    Json::Value value(Json::objectValue);
    value["coll_type"] = collisionList.get();
    value["coll_shape"] = shape.get();
    value["ghost"] = ghost.get();
    value["transform"] = collisionTransform.get().Save();
    return value;
}

bool CollisionComponent::ReadEditable(const Json::Value& object) {
    ghost.ReadEditable(object);
    collisionList.ReadEditable(object);
    shape.ReadEditable(object);
    collideAgainstTileMap.ReadEditable(object);
    collisionTransform.ReadEditable(object);
    return false;
}

void CollisionComponent::WriteEditable(Json::Value& object) const {
    ghost.WriteEditable(object);
    collisionList.WriteEditable(object);
    shape.WriteEditable(object);
    collideAgainstTileMap.WriteEditable(object);
    collisionTransform.WriteEditable(object);
}

void CollisionComponent::Initialize() {
    transform = GetOwnerComponent<TransformComponent>();
}

void CollisionComponent::Terminate() {
    if (active)
        NotifyContactsEnded();
}

void CollisionComponent::Register() {
    if (CollisionSystem* system = Engine::find<CollisionSystem>())
        system->Register(getSelf());
}

void CollisionComponent::Unregister() {
    if (CollisionSystem* system = Engine::find<CollisionSystem>())
        system->Unregister(getSelf());
}

std::shared_ptr<TransformComponent> CollisionComponent::getTransform() const {
    // The link is weak, so a transform that was removed or not bound yet leads to a fresh lookup
    // at the owner.
    if (std::shared_ptr<TransformComponent> bound = transform.lock())
        return bound;
    return GetOwnerComponent<TransformComponent>();
}

Transform CollisionComponent::getWorldTransform() const {
    const std::shared_ptr<TransformComponent> placement = getTransform();
    Transform world =
        placement ? placement->getWorldTransform() * collisionTransform.get() : collisionTransform.get();
    // The shape tests read only translation and scale, so a quarter turn has to be expressed as
    // exchanged sizes: scale (4, 1) at 90 becomes (1, 4) at 0. Other angles stay in the result
    // without turning the tested shape.
    if (IsQuarterTurn(world.orientation)) {
        world.orientation = 0.0f;
        std::swap(world.scale.x, world.scale.y);
    }
    return world;
}

bool CollisionComponent::IsCollidingWith(const std::shared_ptr<CollisionComponent>& other) const {
    const std::weak_ptr<CollisionComponent> wanted = other;
    // A null argument is turned away first, since an empty link would equal any other empty link.
    return other && std::any_of(currentContacts.begin(), currentContacts.end(),
                                [&](const auto& contact) { return SameComponent(contact, wanted); });
}

// Ask before AddContact for the same partner: that call removes it from the previous list, and the
// answer becomes false.
bool CollisionComponent::WasCollidingWith(const std::shared_ptr<CollisionComponent>& other) const {
    const std::weak_ptr<CollisionComponent> wanted = other;
    return other && std::any_of(previousContacts.begin(), previousContacts.end(),
                                [&](const auto& contact) { return SameComponent(contact, wanted); });
}

// Must run before the first test of a pass, since it drops the flags and contacts that the tests
// build up.
void CollisionComponent::BeginPass() {
    wasGrounded = grounded;
    grounded = false;
    sideFlags = 0;
    // Swapping keeps both lists' storage for the next passes.
    std::swap(previousContacts, currentContacts);
    // After the swap this list holds the contacts from two passes ago, which nobody needs any
    // more.
    currentContacts.clear();
}

void CollisionComponent::AddContact(const std::shared_ptr<CollisionComponent>& other) {
    const std::weak_ptr<CollisionComponent> contact = other;
    currentContacts.push_back(contact);
    // With previous contacts A and B, finding A again leaves only B there, so B is the one
    // reported as ended.
    std::erase_if(previousContacts, [&](const auto& entry) { return SameComponent(entry, contact); });
}

void CollisionComponent::NotifyContactsEnded() {
    const std::shared_ptr<Entity> me = getOwner();
    // By index: a handler may end more contacts, but only a pass adds any.
    for (std::size_t i = 0; i < currentContacts.size(); ++i) {
        const std::shared_ptr<CollisionComponent> partner = currentContacts[i].lock();
        const std::shared_ptr<Entity> entity = partner ? partner->getOwner() : nullptr;
        // Partners that are destroyed or have no entity cannot receive an event and are skipped.
        if (!entity)
            continue;
        CollisionEndedEvent event;
        event.other = me;
        entity->SendEvent(event);
    }
}

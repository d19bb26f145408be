/*
 * Runs a bullet through two states, "Fly" and "Die". Initialize listens for collisions and hangs a
 * callback on the tail's particle system that destroys the owner. A solid hit or an outside call
 * to Die then switches the bullet's parts off and stops the trail's emission, leaving the entity
 * in place until the trail is done. With no trail the entity is destroyed directly.
 */
#include "game/enemies/BulletComponent.h"

#include "foundation/events/ListenerHandler.h"
#include "graphics/ParticleSystemComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/DestroyEntityCallBack.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"

namespace {

std::shared_ptr<ParticleSystemComponent> ParticlesOf(const std::shared_ptr<Entity>& entity) {
    return entity ? entity->GetComponent<ParticleSystemComponent>() : nullptr;
}

} // namespace

BulletComponent::BulletComponent() : StateMachineComponent("BulletComponent") {}

// The copied tail is still the source's; Initialize replaces it with the child of the new owner.
BulletComponent::BulletComponent(const BulletComponent& other)
    : StateMachineComponent(other), tailParticles(other.tailParticles) {}

void BulletComponent::Initialize() {
    const std::shared_ptr<Entity> owner = getOwner();
    if (!owner)
        return;
    owner->getEventListener().AddHandler<BulletComponent, const CollisionStartedEvent>(
        this, &BulletComponent::OnCollisionStarted);
    AddState(this, "Fly", nullptr, nullptr, nullptr);
    AddState(this, "Die", &BulletComponent::DieEnter, nullptr, nullptr);
    SetInitialState("Fly");

    const std::shared_ptr<ObjectHierarchyComponent> hierarchy =
        owner->GetComponent<ObjectHierarchyComponent>();
    const std::shared_ptr<Entity> tail = hierarchy ? hierarchy->FindChild("tail_particles") : nullptr;
    tailParticles = tail;
    // Attached at the start, but meant for the end: DieEnter lets the trail run out, and this
    // callback then removes the whole bullet.
    if (const std::shared_ptr<ParticleSystemComponent> trail = ParticlesOf(tail))
        trail->AddCallBack(std::make_shared<DestroyEntityCallBack>(owner));
}

// A collision without another entity also kills the bullet, so the null test must come before the
// ghost test.
void BulletComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    if (event.other && event.IsOtherGhost())
        return;
    Die();
}

void BulletComponent::DieEnter() {
    const std::shared_ptr<Entity> owner = getOwner();
    if (!owner)
        return;
    // The entity outlives the hit while its trail fades, so it must neither collide, move nor be
    // seen in that time.
    if (const auto collider = owner->GetComponent<CollisionComponent>())
        collider->SetActive(false);
    if (const auto body = owner->GetComponent<PhysicsComponent>())
        body->SetActive(false);
    if (const auto sprite = owner->GetComponent<RenderableComponent>())
        sprite->setVisible(false);

    const std::shared_ptr<ParticleSystemComponent> trail = ParticlesOf(tailParticles.lock());
    if (trail) {
        // Particles already in the air may finish, but no new ones come, and a system that is not
        // persistent can end.
        trail->setEmit(false);
        trail->setPersistent(false);
    }
    const std::shared_ptr<ObjectHierarchyComponent> hierarchy =
        owner->GetComponent<ObjectHierarchyComponent>();
    // These particles are hidden at once instead of fading, and removal does not wait for them.
    if (const auto local = ParticlesOf(hierarchy ? hierarchy->FindChild("local_particles") : nullptr)) {
        local->SetActive(false);
        local->setEmit(false);
        local->setPersistent(false);
        local->setVisible(false);
    }
    // Without a trail to fade nothing would ever remove the spent bullet.
    if (!trail)
        owner->Destroy(false);
}

/*
 * Runs a two-state machine that trades a charge for mana. The dropper starts in Charged, where
 * ongoing contact with the player credits the mana bar and, if the credit succeeds, moves it to
 * UnCharged. There a timer runs on the update's time step and leads back to Charged. The enter
 * functions keep sound and particles in step with the state, while mirroring is done once during
 * initialisation.
 */
#include "game/level/ManaDropperComponent.h"

#include "foundation/JsonUtils.h"
#include "foundation/events/ListenerHandler.h"
#include "game/player/ManaComponent.h"
#include "graphics/ParticleSystemComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "sound/SoundComponent.h"

namespace {

void MirrorX(const std::shared_ptr<Entity>& entity, float sign) {
    if (const auto transform = entity ? entity->GetComponent<TransformComponent>() : nullptr)
        transform->transform.get().translation.x *= sign;
}

} // namespace

ManaDropperComponent::ManaDropperComponent() : StateMachineComponent("ManaDropperComponent") {}

// The warning is left out of the list, so a copy starts with its own and not with the state of the
// other's.
ManaDropperComponent::ManaDropperComponent(const ManaDropperComponent& other)
    : StateMachineComponent(other), rechargeTimer(other.rechargeTimer), rechargedMana(other.rechargedMana),
      city(other.city) {}

// The amount and the duration fall back to zero when their keys are missing, while city keeps its
// current value.
void ManaDropperComponent::Load(const Json::Value& value) {
    rechargedMana = 0;
    rechargeTimer.duration = 0.0f;
    Utils::LoadValue(value["recharged_mana"], rechargedMana);
    Utils::LoadValue(value["recharge_time"], rechargeTimer.duration);
    Utils::LoadValue(value["city"], city);
}

void ManaDropperComponent::Initialize() {
    // The persisted event is used because the player may already be standing here when the
    // recharge ends; a start event would not come again for that contact.
    getOwner()->getEventListener().AddHandler<ManaDropperComponent, const CollisionPersistedEvent>(
        this, &ManaDropperComponent::OnCollisionPersisted);
    AddState(this, "UnCharged", &ManaDropperComponent::UnChargedEnter, &ManaDropperComponent::UnChargedUpdate,
             nullptr);
    AddState(this, "Charged", &ManaDropperComponent::ChargedEnter, nullptr, nullptr);
    SetInitialState("Charged");
    // Mirror multiplies positions by the sign, so a second call would turn a flipped dropper back.
    if (GetOwnerComponent<ObjectHierarchyComponent>())
        Mirror();
}

void ManaDropperComponent::Mirror() {
    const auto renderable = GetOwnerComponent<RenderableComponent>();
    // Only bit 0 of the flip mask counts here: masks 1 and 3 give facing 1 and sign -1, masks 0
    // and 2 give facing 0 and sign 1.
    const int facing = renderable ? renderable->flip_axis.get() & 1 : 0;
    const float sign = facing ? -1.0f : 1.0f;
    const std::shared_ptr<Entity> owner = getOwner();
    if (city) {
        const std::shared_ptr<Entity> pipe = FindDescendant(owner, "pipe");
        // Replaces bit 0 and keeps the other bits: mask 2 with facing 1 becomes 3, and mask 3 with
        // facing 0 becomes 2.
        if (const auto pipeLook = pipe ? pipe->GetComponent<RenderableComponent>() : nullptr)
            pipeLook->flip_axis.get() = (pipeLook->flip_axis.get() & ~1) | facing;
        // The tank's particles follow the fill's: a dropper without the fill keeps both as drawn.
        if (const std::shared_ptr<Entity> fill = FindDescendant(owner, "fill_particles")) {
            MirrorX(fill, sign);
            MirrorX(FindDescendant(owner, "tank_particles"), sign);
        }
    } else {
        MirrorX(FindDescendant(owner, "particles_forest"), sign);
    }
    if (const auto collider = GetOwnerComponent<CollisionComponent>())
        collider->collisionTransform.get().translation.x *= sign;
}

std::shared_ptr<ParticleSystemComponent> ManaDropperComponent::ChildParticles(const char* name) const {
    const std::shared_ptr<Entity> child = FindDescendant(getOwner(), name);
    return child ? child->GetComponent<ParticleSystemComponent>() : nullptr;
}

void ManaDropperComponent::OnCollisionPersisted(const CollisionPersistedEvent& event) {
    // The state test keeps continued contact from crediting mana again during the recharge.
    if (!event.IsOtherNamed("red_davide") || !IsCurrentState("Charged"))
        return;
    const std::shared_ptr<ManaComponent> mana = FindManaBar();
    if (!mana) {
        warning.Say("ManaDropperComponent", "no object \"ManaBar\" with a ManaComponent");
        return;
    }
    // A refused credit leaves the dropper charged, so the next contact event tries again.
    if (CreditMana(*mana, rechargedMana))
        ChangeState("UnCharged");
}

void ManaDropperComponent::UnChargedEnter() {
    // Restarting the timer on entry gives each recharge its full duration.
    rechargeTimer.Reset();
    if (const auto sounds = GetOwnerComponent<SoundComponent>())
        sounds->Play("uncharge_dropper");
    if (const auto forest = ChildParticles("particles_forest"))
        forest->setEmit(false);
    if (const auto tank = ChildParticles("tank_particles")) {
        // The tank's existing particles are removed as well, whereas the forest emitter is only
        // told to stop emitting.
        tank->KillParticles();
        tank->setEmit(false);
    }
}

void ManaDropperComponent::UnChargedUpdate() {
    rechargeTimer.Update(lastUpdateEvent.dt);
    if (rechargeTimer.ready)
        ChangeState("Charged");
}

void ManaDropperComponent::ChargedEnter() {
    // Both names are tried whatever the dropper's kind; a child that is absent is skipped.
    for (const char* name : {"particles_forest", "tank_particles"})
        if (const auto particles = ChildParticles(name))
            particles->setEmit(true);
}

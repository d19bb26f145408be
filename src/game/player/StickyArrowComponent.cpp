/*
 * Turns a flying arrow into an anchor for the hero. A collision works out landingPoint and calls
 * Stick, which freezes the arrow and decides whether that point moves with it; Activate and
 * UpdateFlight then hold the shooter there and drain mana until the arrow is destroyed. Terminate
 * chooses the closing effect from possessingParticles and broken. landingPoint, lastPosition and
 * followLandingPoint are shared by these steps, so a change to one must be checked against the
 * others.
 */
#include "game/player/StickyArrowComponent.h"

#include "foundation/Log.h"
#include "foundation/events/ListenerHandler.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "game/enemies/EnemyRoutines.h"
#include "game/player/ManaComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/ParticleSystemComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"
#include "sound/SoundComponent.h"

namespace {

// A moving platform holds the hero this share of its height above or below the arrow.
constexpr float kPlatformHold = 1.8f;

template <class T> std::shared_ptr<T> ComponentOf(const std::shared_ptr<Entity>& entity) {
    return entity ? entity->GetComponent<T>() : nullptr;
}

void Warn(const std::string& what) {
    LogLine("WARNING StickyArrowComponent: ", what);
}

} // namespace

void StickyArrowComponent::Load(const Json::Value& value) {
    ArrowLogicComponent::Load(value);
    consumptionTimer.duration = value["time_for_consumption"].asFloat();
}

Json::Value StickyArrowComponent::Save() const {
    Json::Value value = ArrowLogicComponent::Save();
    value["time_for_consumption"] = consumptionTimer.duration;
    return value;
}

std::shared_ptr<Entity> StickyArrowComponent::Child(const char* name) const {
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    return hierarchy ? hierarchy->FindChild(name) : nullptr;
}

// One flag serves every warning of this arrow: after the first miss, a different missing child or
// object goes unreported. It is mutable so that const methods can set it.
std::shared_ptr<Entity> StickyArrowComponent::RequiredChild(const char* name) const {
    std::shared_ptr<Entity> child = Child(name);
    if (!child && !warnedMissing) {
        warnedMissing = true;
        Warn(std::string("no child \"") + name + "\"");
    }
    return child;
}

void StickyArrowComponent::SetUp() {
    ArrowLogicComponent::SetUp();
    if (const auto transform = GetOwnerComponent<TransformComponent>())
        lastPosition = transform->transform.get().translation;
    for (const char* name : {"stick_collider_front", "stick_collider_back"})
        if (const std::shared_ptr<Entity> child = RequiredChild(name))
            child->getEventListener().AddHandler<StickyArrowComponent, const CollisionStartedEvent>(
                this, &StickyArrowComponent::OnStickColliderHit);
}

void StickyArrowComponent::UpdateFlight(const LogicUpdateEvent& event) {
    // Stick reads this flag to tell an arrow that hits before its first update from one that has
    // flown.
    justSpawned = false;
    const auto transform = GetOwnerComponent<TransformComponent>();
    const Vector2 a = transform ? transform->transform.get().translation : Vector2();
    // Shifts the landing point by the arrow's own movement: an arrow carried from (10, 5) to (12,
    // 5) moves it by (2, 0).
    if (followLandingPoint) {
        landingPoint = landingPoint + (a - lastPosition);
        lastPosition = a;
    }
    if (possessing) {
        if (const auto riding = ComponentOf<TransformComponent>(possessingParticles.lock()))
            riding->transform.get().translation = a;
        if (const auto hero = ComponentOf<TransformComponent>(shooter.lock()))
            hero->transform.get().translation = landingPoint;
        // The timer is rewound by hand after each drain, so the next unit takes a full duration
        // again; time past the mark is dropped.
        if (!consumptionTimer.stopped) {
            consumptionTimer.Update(event.dt);
            if (consumptionTimer.ready) {
                DrainMana();
                consumptionTimer.ready = false;
                consumptionTimer.elapsed = 0.0f;
            }
        }
    }
    if (!possessing && !hit)
        ArrowLogicComponent::UpdateFlight(event);
}

void StickyArrowComponent::DrainMana() {
    const std::shared_ptr<Entity> bar = Factory::FindObject("ManaBar");
    const auto mana = ComponentOf<ManaComponent>(bar);
    if (!mana) {
        if (!warnedMissing) {
            warnedMissing = true;
            Warn("no object \"ManaBar\" with a ManaComponent");
        }
        return;
    }
    // The arrow goes on the first drain that finds less than 1: with 3 mana, three drains leave 0
    // and the fourth destroys it. Without a mana bar nothing is drained and the arrow stays.
    if (mana->mana >= 1)
        mana->mana -= 1;
    else if (const std::shared_ptr<Entity> owner = getOwner())
        owner->Destroy(false);
}

bool StickyArrowComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    // No other entity means a tile was hit, and contact kind 2 is the deadly sort, which breaks
    // the arrow.
    if (!event.other) {
        if (event.contactKind == 2) {
            broken = true;
            Stick(true, true);
            if (const auto trail = ComponentOf<ParticleSystemComponent>(Child("particles"))) {
                trail->setEmit(false);
                trail->setPersistent(false);
            }
            if (const auto sounds = GetOwnerComponent<SoundComponent>())
                sounds->Play("arrow_break");
            if (const auto sprite = GetOwnerComponent<RenderableComponent>())
                sprite->setVisible(false);
            // Stick has just set hit; clearing it keeps the broken arrow from counting as stuck.
            hit = false;
            SpawnBreakParticles();
        } else {
            Stick(true, false);
        }
        return true;
    }
    if (event.IsOtherNamed("red_davide"))
        return false;
    const auto hero = ComponentOf<TransformComponent>(Factory::FindObject("red_davide"));
    const auto transform = GetOwnerComponent<TransformComponent>();
    const auto body = GetOwnerComponent<PhysicsComponent>();
    if (hero && transform) {
        const Vector2 p = hero->transform.get().scale;
        const Vector2 a = transform->transform.get().translation;
        const Vector2 d = body ? body->getDisplacement() : Vector2();
        const Vector2 n = event.normal;
        // The hero's scale serves as his size, and half of it is the offset along the normal, with
        // x and y taking opposite signs. For a hero 2 by 4 and an arrow at (10, 5), normal (1, 0)
        // gives (9, 5) and normal (0, 1) gives (10, 7).
        landingPoint = Vector2(a.x - 0.5f * p.x * n.x, a.y + 0.5f * p.y * n.y);
        // A door ignores the normal: the hero takes the door's y and goes to the side the arrow
        // came from, so with d.x = 3 the same hero gets x = 10 - 1 = 9. No sideways movement
        // counts as leftward.
        if (event.IsOtherNamed("door")) {
            const auto door = ComponentOf<TransformComponent>(event.other);
            landingPoint.y = door ? door->transform.get().translation.y : landingPoint.y;
            landingPoint.x = a.x + 0.5f * p.x * (d.x > 0.0f ? -1.0f : 1.0f);
        } else if (event.IsOtherNamed("moving_platform")) {
            // Only y is replaced here; an arrow with d.y > 0 puts the hero of height 4 at 5 - 4 /
            // 1.8, about 2.78.
            landingPoint.y = a.y + (d.y > 0.0f ? -1.0f : 1.0f) * p.y / kPlatformHold;
        }
    } else if (!warnedMissing) {
        warnedMissing = true;
        Warn("no object \"red_davide\" to land");
    }
    // A ghost gets a landing point worked out but does not stop the arrow. Stick comes after the
    // calculation because it overwrites landingPoint for an arrow that has only just spawned.
    if (!event.IsOtherGhost())
        Stick(false, false);
    return true;
}

void StickyArrowComponent::Stick(bool onTile, bool deadlyTile) {
    hit = true;
    if (const auto collider = GetOwnerComponent<CollisionComponent>()) {
        collider->SetActive(false);
        // A stuck arrow is a static thing: only moving bodies test against it from now on.
        if (collider->collisionList.get() != 0) {
            // The collider leaves its old list before the number changes and joins again
            // afterwards, so it is never registered under one list while naming another.
            collider->Unregister();
            collider->collisionList.value = 0;
            collider->Register();
        }
    }
    if (deadlyTile) {
        if (const auto light = ComponentOf<RenderableComponent>(Child("light")))
            light->setVisible(false);
    } else {
        const auto collider = GetOwnerComponent<CollisionComponent>();
        const auto transform = GetOwnerComponent<TransformComponent>();
        const Vector2 at = collider    ? collider->getWorldTransform().translation
                           : transform ? transform->transform.get().translation
                                       : Vector2();
        Factory::CreateArchetypeAt("arrow_collision_particles", at);
        for (const char* name : {"stick_collider_front", "stick_collider_back"})
            if (const auto guard = ComponentOf<CollisionComponent>(RequiredChild(name)))
                guard->SetActive(true);
    }
    if (const auto trail = ComponentOf<ParticleSystemComponent>(RequiredChild("particles")))
        trail->setEmit(false);
    if (const auto body = GetOwnerComponent<PhysicsComponent>())
        body->SetActive(false);
    const auto hero = ComponentOf<TransformComponent>(Factory::FindObject("red_davide"));
    // An arrow that sticks before its first update has no flight to measure from, so the landing
    // point is simply where the hero is now.
    if (justSpawned) {
        if (hero)
            landingPoint = hero->transform.get().translation;
        followLandingPoint = false;
    } else if (onTile) {
        // A tile hit fixes the point for good; after a hit on an entity it follows instead,
        // because the entity may carry the arrow.
        landingPoint = LandingPointOnTile();
        followLandingPoint = false;
    } else {
        followLandingPoint = true;
    }
    // Only moves after the stick carry the landing point along.
    if (const auto transform = GetOwnerComponent<TransformComponent>())
        lastPosition = transform->transform.get().translation;
}

Vector2 StickyArrowComponent::LandingPointOnTile() const {
    const std::shared_ptr<Entity> hero = Factory::FindObject("red_davide");
    const auto heroTransform = ComponentOf<TransformComponent>(hero);
    const auto body = GetOwnerComponent<PhysicsComponent>();
    const auto transform = GetOwnerComponent<TransformComponent>();
    if (!heroTransform || !body || !transform)
        return landingPoint;
    // The hero's box is moved along the arrow's last step and stopped by the cells.
    Vector2& heroAt = heroTransform->transform.get().translation;
    // The hero's real transform is borrowed for the sweep and must be put back, or he would jump
    // to the arrow's previous position as soon as it sticks.
    const Vector2 saved = heroAt;
    heroAt = body->previousPosition;
    const Vector2 landed = MoveWithTileMapCollision(transform->transform.get().translation,
                                                    body->previousPosition, hero);
    heroAt = saved;
    return landed;
}

void StickyArrowComponent::OnStickColliderHit(const CollisionStartedEvent& event) {
    const std::shared_ptr<Entity> owner = getOwner();
    if (!event.other && event.contactKind == 2) {
        const auto control = ComponentOf<PlayerControlComponent>(shooter.lock());
        // A dead or invulnerable hero is left alone, but the arrow is destroyed either way.
        if (control && control->alive && !control->invulnerable) {
            control->SpawnDeathExplosion();
            control->Die();
        }
        if (owner)
            owner->Destroy(false);
    } else if (event.IsOtherNamed("bullet")) {
        if (owner)
            owner->Destroy(false);
        event.other->Destroy(false);
    }
}

void StickyArrowComponent::Activate() {
    if (const auto hero = ComponentOf<TransformComponent>(shooter.lock()))
        hero->transform.get().translation = landingPoint;
    const auto transform = GetOwnerComponent<TransformComponent>();
    const Vector2 at = transform ? transform->transform.get().translation : Vector2();
    // Kept weakly: UpdateFlight moves the particles while they live, and Terminate takes them as
    // the sign that possession began.
    possessingParticles = Factory::CreateArchetypeAt("arrow_possessing_particles", at);
}

void StickyArrowComponent::PlaceShooter(const std::shared_ptr<Entity>& entity) {
    if (!entity)
        return;
    const auto body = GetOwnerComponent<PhysicsComponent>();
    if (const auto sprite = entity->GetComponent<RenderableComponent>()) {
        const int flags = sprite->flip_axis.get();
        const bool left = body && body->velocity.x < 0.0f;
        // Sets or clears bit 0 alone and keeps the other flip bits: 2 becomes 3 when flying left,
        // and 3 becomes 2 otherwise. A missing body or no horizontal speed counts as right.
        sprite->flip_axis.value = left ? (flags | 1) : (flags & ~1);
    }
    if (const auto hero = entity->GetComponent<TransformComponent>())
        hero->transform.get().translation = landingPoint;
}

void StickyArrowComponent::Terminate() {
    ArrowLogicComponent::Terminate();
    const auto transform = GetOwnerComponent<TransformComponent>();
    const Vector2 at = transform ? transform->transform.get().translation : Vector2();
    // Live possessing particles take precedence over broken. With neither, the cancel effect
    // plays; a broken arrow gets nothing more, because OnCollisionStarted has already played its
    // break.
    if (const std::shared_ptr<Entity> riding = possessingParticles.lock()) {
        riding->Destroy(false);
        Factory::CreateArchetypeAt("arrow_possessing_end_particles", at);
    } else if (!broken) {
        Factory::CreateArchetypeAt("arrow_cancel_particles", at);
        if (const auto sounds = GetOwnerComponent<SoundComponent>())
            sounds->Play("arrow_break");
    }
}

// A missing collider leaves its output as the caller passed it, so callers should set both
// beforehand.
void StickyArrowComponent::GetStickColliderPositions(Vector2& front, Vector2& back) const {
    if (const auto guard = ComponentOf<CollisionComponent>(RequiredChild("stick_collider_front")))
        front = guard->getWorldTransform().translation;
    if (const auto guard = ComponentOf<CollisionComponent>(RequiredChild("stick_collider_back")))
        back = guard->getWorldTransform().translation;
}

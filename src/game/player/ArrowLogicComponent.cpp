/*
 * Takes an arrow from flight to removal. In "Air" each update turns it along its movement, and a
 * contact goes through the virtual OnCollisionStarted, which either lets it fly on or ends in
 * StopArrow. Stopping only hides the arrow and switches its parts off; the entity lives on until
 * the trail fires the destroy callback attached in SetUp. Terminate then adds it to the hero's
 * count of ended arrows. Derived kinds change single steps by overriding the virtual methods.
 */
#include "game/player/ArrowLogicComponent.h"

#include "foundation/events/ListenerHandler.h"
#include "game/enemies/EnemyRoutines.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/GlowLightComponent.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleSystemComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/DestroyEntityCallBack.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"
#include "sound/SoundComponent.h"

#include <cmath>

namespace {

constexpr float kDegreesPerRadian = 180.0f / 3.1415927f;
// How far the splinters' direction ranges open with the arrow's tilt.
constexpr float kBreakSpread = 40.0f;

template <class T> std::shared_ptr<T> ComponentOf(const std::shared_ptr<Entity>& entity) {
    return entity ? entity->GetComponent<T>() : nullptr;
}

} // namespace

ArrowLogicComponent::ArrowLogicComponent() : ArrowLogicComponent("ArrowLogicComponent") {}

ArrowLogicComponent::ArrowLogicComponent(const std::string& typeName) : StateMachineComponent(typeName) {}

ArrowLogicComponent::ArrowLogicComponent(const ArrowLogicComponent& other)
    : StateMachineComponent(other), shooter(other.shooter), hit(other.hit),
      tailEndsArrow(other.tailEndsArrow), damage(other.damage), manaCost(other.manaCost),
      possessing(other.possessing) {}

void ArrowLogicComponent::Load(const Json::Value& value) {
    // A missing "mana_cost" becomes 0, but a missing "damage" keeps its present value, so a
    // default set before loading survives.
    manaCost = value["mana_cost"].asInt();
    damage = value.get("damage", damage).asInt();
}

Json::Value ArrowLogicComponent::Save() const {
    Json::Value value(Json::objectValue);
    value["mana_cost"] = manaCost;
    value["damage"] = damage;
    return value;
}

// SetUp is virtual, so a derived kind's handlers and states are in place before the light starts
// to track the arrow.
void ArrowLogicComponent::Initialize() {
    SetUp();
    if (const auto light = ComponentOf<GlowLightComponent>(Child("light")))
        light->setObjectToTrack(getOwner());
}

// Counts the arrow when its component ends, not at impact, so a stopped arrow whose trail is still
// fading is not counted yet. Without a hero nothing is counted.
void ArrowLogicComponent::Terminate() {
    const std::shared_ptr<Entity> hero = Factory::FindObject("red_davide");
    if (const auto control = ComponentOf<PlayerControlComponent>(hero))
        ++control->endedArrowsCount;
}

void ArrowLogicComponent::SetUp() {
    const std::shared_ptr<Entity> owner = getOwner();
    if (!owner)
        return;
    // The registered handler is a plain wrapper that calls the virtual OnCollisionStarted, so a
    // derived kind only overrides that method and need not register a handler of its own for this
    // event.
    owner->getEventListener().AddHandler<ArrowLogicComponent, const CollisionStartedEvent>(
        this, &ArrowLogicComponent::HandleCollisionStarted);
    AddState(this, "Air", nullptr, &ArrowLogicComponent::UpdateAir, nullptr);
    AddState(this, "Idle", nullptr, nullptr, nullptr);
    SetInitialState("Air");
    // A kind that clears tailEndsArrow has to do so before this point; no destroy callback is then
    // attached to the trail.
    if (!tailEndsArrow)
        return;
    if (const auto trail = ComponentOf<ParticleSystemComponent>(Child("particles")))
        trail->AddCallBack(std::make_shared<DestroyEntityCallBack>(owner));
}

void ArrowLogicComponent::UpdateAir() {
    if (active)
        UpdateFlight(lastUpdateEvent);
}

void ArrowLogicComponent::UpdateFlight(const LogicUpdateEvent&) {
    const auto body = GetOwnerComponent<PhysicsComponent>();
    const auto transform = GetOwnerComponent<TransformComponent>();
    // Without a body there is no path to follow: the orientation stays.
    if (!body || !transform)
        return;
    // The angle comes from the body's displacement: (3, 3) gives 45 degrees, (0, -2) gives -90,
    // and no movement gives 0.
    const Vector2 d = body->getDisplacement();
    transform->transform.value.orientation =
        static_cast<float>(std::atan2(static_cast<double>(d.y), static_cast<double>(d.x))) *
        kDegreesPerRadian;
}

bool ArrowLogicComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    // A contact without another entity is treated as one with a surface, deadly when contactKind
    // is 2.
    if (!event.other) {
        HitSurface(event.contactKind == 2);
        return true;
    }
    if (event.IsOtherNamed("red_davide"))
        return false;
    // Tested before the ghost check, so a moving platform stops the arrow even when its collider
    // is a ghost.
    if (event.IsOtherNamed("moving_platform")) {
        HitSurface(false);
        return true;
    }
    if (event.IsOtherGhost())
        return false;
    // Other solid objects stop the arrow without setting `hit` and without dust or sound, which
    // belong to HitSurface.
    StopArrow();
    return true;
}

void ArrowLogicComponent::HitSurface(bool deadlyTile) {
    hit = true;
    const std::shared_ptr<Entity> owner = getOwner();
    const auto sounds = GetOwnerComponent<SoundComponent>();
    const auto transform = GetOwnerComponent<TransformComponent>();
    const Vector2 at = transform ? transform->transform.get().translation : Vector2();
    if (deadlyTile) {
        // Only an entity named "arrow" shatters here. Others still stop on a deadly tile, but
        // without splinters or sound.
        if (owner && owner->getName() == "arrow") {
            SpawnBreakParticles();
            if (sounds)
                sounds->Play("arrow_break");
        }
    } else {
        const std::shared_ptr<Entity> dust = Factory::CreateArchetypeAt("arrow_collision_particles", at);
        // The city changes the dust's texture and the sound. The dust itself is created in both
        // cases, even when the arrow has no sound component.
        if (IsPlayerInCity()) {
            const auto particles = ComponentOf<ParticleSystemComponent>(dust);
            if (const auto emitter = particles ? particles->getFirstEmitter() : nullptr)
                emitter->SetTexture("Wall_Particle");
            if (sounds)
                sounds->Play("hit_metal");
        } else if (sounds) {
            sounds->Play("hit_dirt");
        }
    }
    StopArrow();
}

// Each part is optional and skipped when absent. The trail is not hidden like the sprite: it stops
// emitting and is no longer persistent, so it can run out and fire its callback.
void ArrowLogicComponent::StopArrow() {
    if (const auto trail = ComponentOf<ParticleSystemComponent>(Child("particles"))) {
        trail->setPersistent(false);
        trail->setEmit(false);
    }
    if (const auto light = ComponentOf<RenderableComponent>(Child("light")))
        light->setVisible(false);
    if (const auto sprite = GetOwnerComponent<RenderableComponent>())
        sprite->setVisible(false);
    if (const auto collider = GetOwnerComponent<CollisionComponent>())
        collider->SetActive(false);
    if (const auto body = GetOwnerComponent<PhysicsComponent>())
        body->SetActive(false);
}

void ArrowLogicComponent::SpawnBreakParticles() {
    const auto transform = GetOwnerComponent<TransformComponent>();
    const float o = transform ? transform->transform.get().orientation : 0.0f;
    // The orientation goes to sine and cosine as it is, in degrees.
    const float s = std::sin(o);
    const float c = std::cos(o);
    // This reduces to -s / 2, so h stays between -0.5 and 0.5 and kBreakSpread * h between -20 and
    // 20.
    const float h = (c * 0.0f - s * 1.0f) * 0.5f;
    const Vector2 at = transform ? transform->transform.get().translation : Vector2();
    const std::shared_ptr<Entity> splinters = Factory::CreateArchetypeAt("arrow_break_particles", at);
    const auto particles = ComponentOf<ParticleSystemComponent>(splinters);
    const auto emitter = particles ? particles->getFirstEmitter() : nullptr;
    if (!emitter)
        return;
    // The offsets are added to the ranges the emitter already has, so its own spread is kept and
    // shifted by the arrow's orientation. At orientation 0 both o and h are 0 and all four bounds
    // stay as they were.
    emitter->direction_angle_start.min += o - kBreakSpread * h;
    emitter->direction_angle_start.max += o + kBreakSpread * h;
    emitter->direction_angle_end.min += o - kBreakSpread * h;
    emitter->direction_angle_end.max += o + kBreakSpread * h;
}

// Gives null without a hierarchy, so callers have to test the result or pass it through
// ComponentOf, which accepts null.
std::shared_ptr<Entity> ArrowLogicComponent::Child(const std::string& name) const {
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    return hierarchy ? hierarchy->FindChild(name) : nullptr;
}

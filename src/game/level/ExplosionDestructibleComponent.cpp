/*
 * Waits in Idle until an explosive arrow hits, then enters Explote, which marks the prop
 * destroyed, calls Break for the lasting changes and adds the particles, the sound and the removal
 * of stuck arrows. Sticky arrows that hit earlier are gathered in stuckArrows for that moment. The
 * destroyed flag is written at each checkpoint, and loading a true flag calls Break directly,
 * without passing through Explote.
 */
#include "game/level/ExplosionDestructibleComponent.h"

#include "foundation/events/ListenerHandler.h"
#include "game/level/CheckpointEvents.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "sound/SoundComponent.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kName = "ExplosionDestructibleComponent";
// Saving and loading both look under this key, so changing it makes existing records unreadable.
constexpr const char* kRecord = "explosion_destructible";
// The mirroring bits of "flip_axis": horizontal and vertical.
constexpr int kFlipBits = 3;

} // namespace

ExplosionDestructibleComponent::ExplosionDestructibleComponent() : StateMachineComponent(kName) {}

bool ExplosionDestructibleComponent::ReadEditable(const Json::Value& object) {
    for (Property<Factory::CogPath>& linked : linkedObjects)
        linked.ReadEditable(object);
    useOtherTexture.ReadEditable(object);
    return false;
}

void ExplosionDestructibleComponent::WriteEditable(Json::Value& object) const {
    for (const Property<Factory::CogPath>& linked : linkedObjects)
        linked.WriteEditable(object);
    useOtherTexture.WriteEditable(object);
}

void ExplosionDestructibleComponent::Initialize() {
    kesh::ListenerHandler& listener = getOwner()->getEventListener();
    listener.AddHandler<ExplosionDestructibleComponent, const CollisionStartedEvent>(
        this, &ExplosionDestructibleComponent::OnCollisionStarted);
    listener.Subscribe<ExplosionDestructibleComponent, const CheckpointTakenEvent>(
        this, &ExplosionDestructibleComponent::OnCheckpointTaken);
    listener.Subscribe<ExplosionDestructibleComponent, const CheckpointLoadEvent>(
        this, &ExplosionDestructibleComponent::OnCheckpointLoad);
    AddState(this, "Explote", &ExplosionDestructibleComponent::ExploteEnter, nullptr, nullptr);
    AddState(this, "Idle", nullptr, nullptr, nullptr);
    SetInitialState("Idle");

    // The collision and checkpoint handlers are connected by now, so a prop without a renderable
    // skips only the mirroring and the texture and can still break.
    const auto own = GetOwnerComponent<RenderableComponent>();
    if (!own) {
        warning.Say(kName, "no RenderableComponent of its own");
        return;
    }
    if (const auto glass = Glass()) {
        // Replaces only the two mirroring bits of the glass: with 5 on the glass and 2 on the
        // prop, 5 & ~3 leaves 4, and 4 | 2 gives 6.
        const int mirrored = own->flip_axis.get() & kFlipBits;
        glass->flip_axis.value = (glass->flip_axis.get() & ~kFlipBits) | mirrored;
    }
    if (useOtherTexture.get())
        own->SetTexture("Break_Prop_2");
}

std::shared_ptr<RenderableComponent> ExplosionDestructibleComponent::Glass() {
    const std::shared_ptr<Entity> child = FindDescendant(getOwner(), "glass");
    const auto renderable = child ? child->GetComponent<RenderableComponent>() : nullptr;
    if (!renderable)
        warning.Say(kName, "no child \"glass\" with a RenderableComponent");
    return renderable;
}

// Holds only what must also happen on a checkpoint load; effects meant for the explosion itself
// belong in ExploteEnter.
void ExplosionDestructibleComponent::Break() {
    if (const auto glass = Glass())
        glass->visible.value = false;
    if (const auto collider = GetOwnerComponent<CollisionComponent>())
        collider->active = false;
    // Links that are unset or no longer resolve are skipped, so fewer than three may be used.
    for (const Property<Factory::CogPath>& linked : linkedObjects)
        if (const std::shared_ptr<Entity> object = linked.get().getEntity())
            object->Destroy(false);
}

void ExplosionDestructibleComponent::ExploteEnter() {
    // Set here and not in Break, because the loading path sets the flag from the record.
    destroyed = true;
    Break();
    const auto transform = GetOwnerComponent<TransformComponent>();
    // Without a TransformComponent the particles appear at the default Vector2 position.
    Factory::CreateArchetypeAt("glass_break_particles",
                               transform ? transform->transform.get().translation : Vector2());
    if (const auto sounds = GetOwnerComponent<SoundComponent>())
        sounds->Play("Glass_Break");
    for (const std::weak_ptr<Entity>& stuck : stuckArrows)
        if (const std::shared_ptr<Entity> arrow = stuck.lock())
            arrow->Destroy(false);
    stuckArrows.clear();
}

void ExplosionDestructibleComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    if (event.IsOtherNamed("explosive_arrow")) {
        ChangeState("Explote");
        return;
    }
    if (!event.IsOtherNamed("sticky_arrow"))
        return;
    const std::shared_ptr<Entity>& arrow = event.other;
    // An arrow can report contact more than once; it is listed a single time. Expired entries lock
    // to null and never match.
    const bool listed =
        std::any_of(stuckArrows.begin(), stuckArrows.end(),
                    [&](const std::weak_ptr<Entity>& stuck) { return stuck.lock() == arrow; });
    if (!listed)
        stuckArrows.push_back(arrow);
}

void ExplosionDestructibleComponent::OnCheckpointTaken(const CheckpointTakenEvent& event) {
    // An intact prop is recorded as well, with false. For id 42 the flag goes to
    // payload["explosion_destructible"]["42"].
    event.payload[kRecord][std::to_string(CheckpointId(getOwner()))] = destroyed;
}

void ExplosionDestructibleComponent::OnCheckpointLoad(const CheckpointLoadEvent& event) {
    const Json::Value& flag = ObjectRecord(event.payload, kRecord, getOwner());
    // A record of the wrong kind (a damaged file) reads as missing.
    if (!flag.isBool())
        return;
    // Restored even before breaking anything, so the next checkpoint writes the same state again.
    destroyed = flag.asBool();
    if (destroyed)
        Break();
}

/*
 * Keeps a list of capsules, each pairing a movement path with a weak link to its object. Update
 * launches one whenever the spawn timer runs out, then advances the paths under way and parks
 * those that have finished. The path's active flag doubles as the mark of a capsule in use, and an
 * inactive one with a living object is free for the next launch. Each path writes directly into
 * its object's transform, so the object must be known to be alive before the path is stepped.
 */
#include "game/ambient/EnergyCapsulesComponent.h"

#include "foundation/JsonUtils.h"
#include "foundation/Log.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"

namespace {

// The visible part is the object's "capsule" child, not the object itself. Any missing link in the
// chain gives null, which Show ignores.
std::shared_ptr<RenderableComponent> LookOf(const std::shared_ptr<Entity>& capsule) {
    const std::shared_ptr<ObjectHierarchyComponent> hierarchy =
        capsule ? capsule->GetComponent<ObjectHierarchyComponent>() : nullptr;
    return hierarchy ? hierarchy->GetChildComponent<RenderableComponent>("capsule") : nullptr;
}

void Show(const EnergyCapsulesComponent::Capsule& capsule, bool visible) {
    if (const std::shared_ptr<RenderableComponent> look = LookOf(capsule.entity.lock()))
        look->setVisible(visible);
}

// Rewinds the path but leaves its key frames alone, so a reused capsule repeats the same route in
// the same time. It is shown only after the rewind.
void Launch(EnergyCapsulesComponent::Capsule& capsule) {
    capsule.path.time = 0.0f;
    capsule.path.active = true;
    capsule.path.finished = false;
    capsule.path.currentFrame = 0;
    Show(capsule, true);
}

// Clearing active is what offers the capsule to SpawnCapsule again; its object stays alive,
// hidden.
void Park(EnergyCapsulesComponent::Capsule& capsule) {
    capsule.path.active = false;
    capsule.path.finished = false;
    Show(capsule, false);
}

std::shared_ptr<TransformComponent> EndOf(const std::shared_ptr<ObjectHierarchyComponent>& hierarchy,
                                          const char* name) {
    const std::shared_ptr<Entity> end = hierarchy ? hierarchy->FindChild(name) : nullptr;
    return end ? end->GetComponent<TransformComponent>() : nullptr;
}

} // namespace

void EnergyCapsulesComponent::Load(const Json::Value& value) {
    Utils::LoadValue(value["interp_time"], interp_time.value);
    Utils::LoadValue(value["spawn_time"], spawn_time.value);
}

bool EnergyCapsulesComponent::ReadEditable(const Json::Value& object) {
    // Each property is read into its own variable first. Joined directly with ||, the first change
    // would keep the remaining properties from being read.
    const bool right = to_the_right.ReadEditable(object);
    const bool interp = interp_time.ReadEditable(object);
    const bool spawn = spawn_time.ReadEditable(object);
    return right || interp || spawn;
}

void EnergyCapsulesComponent::WriteEditable(Json::Value& object) const {
    to_the_right.WriteEditable(object);
    interp_time.WriteEditable(object);
    spawn_time.WriteEditable(object);
}

void EnergyCapsulesComponent::Initialize() {
    RegisterProp();
    // Copied once, so a later edit of spawn_time takes effect only when Initialize runs again.
    spawn_timer.duration = spawn_time.value;
}

void EnergyCapsulesComponent::Update(const LogicUpdateEvent& event) {
    if (spawn_timer.ready) {
        SpawnCapsule();
        spawn_timer.Reset();
    } else {
        spawn_timer.elapsed += event.dt;
        // A launch falls on the first step that reaches the duration: at 0.6 s with steps of 0.25
        // s, that is the third one, at 0.75 s. At most one capsule is launched per update, however
        // long the step.
        if (spawn_timer.elapsed >= spawn_timer.duration) {
            SpawnCapsule();
            spawn_timer.Reset();
        }
    }
    for (Capsule& capsule : capsules) {
        // A capsule whose object is gone would write through its path into freed memory.
        if (!capsule.path.active || capsule.entity.expired())
            continue;
        capsule.path.Update(event.dt);
        // Parked in the same step as it arrives, so it is free again by the next launch.
        if (capsule.path.isFinished())
            Park(capsule);
    }
}

void EnergyCapsulesComponent::SpawnCapsule() {
    for (Capsule& capsule : capsules) {
        // Entries whose object is gone stay in the list but are passed over here and in Update.
        if (!capsule.path.active && !capsule.entity.expired()) {
            Launch(capsule);
            return;
        }
    }
    MakeCapsule();
}

// Checks everything it needs before it builds the path, so a failure adds nothing to the list. The
// false result only means that this launch is skipped; the next one tries again.
bool EnergyCapsulesComponent::MakeCapsule() {
    const std::shared_ptr<ObjectHierarchyComponent> hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    const std::shared_ptr<TransformComponent> left = EndOf(hierarchy, "left");
    const std::shared_ptr<TransformComponent> right = EndOf(hierarchy, "right");
    const std::shared_ptr<RenderableComponent> rail = GetOwnerComponent<RenderableComponent>();
    if (!left || !right || !rail) {
        Warn("needs the children \"left\" and \"right\" and a renderable");
        return false;
    }
    // World positions are taken because the path moves a separately created object, not a child of
    // the track. With to_the_right false the two ends swap, and a is the right one.
    const Vector2 a = (to_the_right.value ? left : right)->getWorldTransform().translation;
    const Vector2 b = (to_the_right.value ? right : left)->getWorldTransform().translation;
    const std::shared_ptr<Entity> object = Factory::CreateArchetype("EnergyCapsule", true);
    const std::shared_ptr<TransformComponent> place =
        object ? object->GetComponent<TransformComponent>() : nullptr;
    const std::shared_ptr<RenderableComponent> look = LookOf(object);
    if (!place || !look) {
        // An object lacking the needed parts would otherwise stay in the level with nothing to
        // move or hide it.
        if (object)
            object->Destroy();
        Warn("needs an \"EnergyCapsule\" archetype with a transform and a \"capsule\" child with a "
             "renderable");
        return false;
    }
    Capsule capsule;
    capsule.entity = object;
    // The target lies in the object's transform, not in the Capsule, so it stays good when the
    // list grows and moves its entries.
    capsule.path.setTarget(&place->transform.value.translation);
    capsule.path.setInterpFunction(0);
    // The travel time is fixed here for the life of this capsule; editing interp_time later
    // affects only newly made ones.
    capsule.path.AddKeyFrame(a, b, interp_time.value);
    // Just behind the rail, in the rail's layer.
    look->setZOrder(rail->z_order.value - 1);
    look->SetSpriteLayer(rail->getSpriteLayer());
    Launch(capsule);
    capsules.push_back(std::move(capsule));
    return true;
}

void EnergyCapsulesComponent::Warn(const char* what) {
    // A missing child or archetype fails again at every launch, so only the first failure is
    // logged.
    if (warned)
        return;
    warned = true;
    const std::shared_ptr<Entity> owner = getOwner();
    GetLogStream() << "WARNING EnergyCapsulesComponent::SpawnCapsule: "
                   << (owner ? owner->getName() : std::string("nobody")) << " " << what
                   << "; no capsule is made." << std::endl;
}

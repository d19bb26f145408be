/*
 * Keeps a pick-up switched off until its trigger condition holds, then switches it on and wakes
 * the tree's visuals. Initialize registers the states and starts in "Init", which disables the
 * pick-up and moves straight on to "Waiting". That state checks the named objects on each update
 * until it enters "Appearing", which nothing here leaves. The collision handler works beside the
 * states and depends on the pick-up's `taken` flag, not on the current state. Load has to run
 * before Initialize, since the city flag decides which components are set up.
 */
#include "game/player/AbilityTreeComponent.h"

#include "foundation/events/ListenerHandler.h"
#include "game/enemies/ShieldBehaviorComponent.h"
#include "game/level/CheckpointComponent.h"
#include "game/level/ItemUnlockerComponent.h"
#include "graphics/Animation.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/ParticleSystemComponent.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"

namespace {

constexpr const char* kWho = "AbilityTreeComponent";
// Frame 0 of a tree's sheets is asleep, frame 1 awake.
constexpr unsigned kAwakeFrame = 1;

} // namespace

AbilityTreeComponent::AbilityTreeComponent() : StateMachineComponent("AbilityTreeComponent") {}

// The warning member is left out, so a copy starts with a fresh one and can report its own missing
// data.
AbilityTreeComponent::AbilityTreeComponent(const AbilityTreeComponent& other)
    : StateMachineComponent(other), triggerShield(other.triggerShield),
      triggererObject(other.triggererObject), objectToShow(other.objectToShow), isCityTree(other.isCityTree) {
}

void AbilityTreeComponent::Load(const Json::Value& value) {
    const Json::Value& city = value["is_city_ability_tree"];
    // The type test comes first because asBool throws on a string, array or object. Such a value
    // reads as false here, while a number such as 1 reads as true.
    isCityTree = city.isConvertibleTo(Json::booleanValue) && city.asBool();
}

bool AbilityTreeComponent::ReadEditable(const Json::Value& object) {
    triggererObject.ReadEditable(object);
    objectToShow.ReadEditable(object);
    triggerShield.ReadEditable(object);
    return false;
}

void AbilityTreeComponent::WriteEditable(Json::Value& object) const {
    triggererObject.WriteEditable(object);
    objectToShow.WriteEditable(object);
    triggerShield.WriteEditable(object);
}

void AbilityTreeComponent::Initialize() {
    getOwner()->getEventListener().AddHandler<AbilityTreeComponent, const CollisionPersistedEvent>(
        this, &AbilityTreeComponent::OnCollisionPersisted);
    AddState(this, "Waiting", nullptr, &AbilityTreeComponent::WaitingUpdate, nullptr);
    AddState(this, "Appearing", &AbilityTreeComponent::AppearingEnter, nullptr, nullptr);
    AddState(this, "Init", &AbilityTreeComponent::InitEnter, nullptr, nullptr);
    SetInitialState("Init");
    // Returning inside this branch keeps the city tree, which has no glow, from being warned about
    // a missing one.
    if (isCityTree) {
        if (const auto renderable = GetOwnerComponent<RenderableComponent>())
            renderable->SetTexture("city_ability_tree");
        else
            warning.Say(kWho, "the city tree has no renderable");
        return;
    }
    const auto glow = GetOwnerComponent<GlowRenderableComponent>();
    const std::shared_ptr<Entity> back = Child("back");
    const auto backGlow = back ? back->GetComponent<GlowRenderableComponent>() : nullptr;
    if (glow)
        glow->render_glow = false;
    if (backGlow)
        backGlow->render_glow = false;
    if (!glow || !backGlow)
        warning.Say(kWho, "the tree or its child \"back\" has no glow");
}

std::shared_ptr<Entity> AbilityTreeComponent::Child(const char* name) {
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    const std::shared_ptr<Entity> child = hierarchy ? hierarchy->FindChild(name) : nullptr;
    if (!child)
        warning.Say(kWho, std::string("the tree has no child \"") + name + "\"");
    return child;
}

std::shared_ptr<ItemUnlockerComponent> AbilityTreeComponent::Unlocker() {
    const std::shared_ptr<Entity> shown = objectToShow.get().getEntity();
    const auto unlocker = shown ? shown->GetComponent<ItemUnlockerComponent>() : nullptr;
    if (!unlocker)
        warning.Say(kWho, "\"Object to show\" names no object with an ItemUnlockerComponent");
    return unlocker;
}

// The collider and the unlocker are handled separately, so a pick-up lacking one still has the
// other disabled. The change to "Waiting" happens even when neither was found.
void AbilityTreeComponent::InitEnter() {
    const std::shared_ptr<Entity> shown = objectToShow.get().getEntity();
    const auto collider = shown ? shown->GetComponent<CollisionComponent>() : nullptr;
    if (collider)
        collider->SetActive(false);
    else
        warning.Say(kWho, "\"Object to show\" names no object with a CollisionComponent");
    if (const auto unlocker = Unlocker())
        unlocker->SetActive(false);
    ChangeState("Waiting");
}

bool AbilityTreeComponent::ShieldIsDead() {
    const std::shared_ptr<Entity> shield = triggerShield.get().getEntity();
    const auto machine = shield ? shield->GetComponent<ShieldBehaviorComponent>() : nullptr;
    // A shield object without the behaviour counts as alive, so incomplete data leaves the tree
    // asleep instead of waking it early.
    if (!machine) {
        warning.Say(kWho, "\"Trigger shield\" has no ShieldBehaviorComponent");
        return false;
    }
    return machine->IsCurrentState("Dead");
}

// While a shield exists the triggerer is not looked at. Without one the tree wakes as soon as the
// triggerer is absent, so a tree naming neither wakes on its first waiting update. A pick-up
// already taken wakes it whatever the other two say.
void AbilityTreeComponent::WaitingUpdate() {
    if (const auto unlocker = Unlocker(); unlocker && unlocker->taken)
        ChangeState("Appearing");
    // A living triggerer keeps the tree asleep; a living shield too, until it is dead.
    if (!triggerShield.get().getEntity()) {
        if (!triggererObject.get().getEntity())
            ChangeState("Appearing");
    } else if (ShieldIsDead()) {
        ChangeState("Appearing");
    }
}

void AbilityTreeComponent::ShowAwakeFrame(const std::shared_ptr<Entity>& entity) {
    const auto animation = entity ? entity->GetComponent<AnimationComponent>() : nullptr;
    if (!animation) {
        warning.Say(kWho, "the tree or its child \"back\" has no animation");
        return;
    }
    const std::shared_ptr<Animation> current = animation->getCurrentAnimation();
    // Frame 1 exists only in an animation of two frames or more; a one-frame sheet stays as it is.
    if (current && current->getFrames() > 1)
        animation->setCurrentFrame(kAwakeFrame);
}

void AbilityTreeComponent::AppearingEnter() {
    if (const auto unlocker = Unlocker()) {
        // InitEnter switched the unlocker off, so it is activated again before it is told to
        // appear.
        unlocker->SetActive(true);
        unlocker->Appear();
    }
    // The city tree changes nothing but its own frame. Glow, back and particles are not looked up,
    // so their absence gives no warning.
    if (isCityTree) {
        ShowAwakeFrame(getOwner());
        return;
    }
    if (const auto glow = GetOwnerComponent<GlowRenderableComponent>())
        glow->render_glow = true;
    const std::shared_ptr<Entity> back = Child("back");
    if (const auto backGlow = back ? back->GetComponent<GlowRenderableComponent>() : nullptr)
        backGlow->render_glow = false;
    ShowAwakeFrame(getOwner());
    const std::shared_ptr<Entity> particles = Child("particles");
    if (const auto system = particles ? particles->GetComponent<ParticleSystemComponent>() : nullptr)
        system->setEmit(true);
    else
        warning.Say(kWho, "the tree's child \"particles\" has no particle system");
    ShowAwakeFrame(back);
}

// Looks the unlocker up directly instead of through Unlocker(), so contacts with incomplete data
// pass without a warning. Once the pick-up is taken, each persisting contact is forwarded again,
// and the other object is not checked here.
void AbilityTreeComponent::OnCollisionPersisted(const CollisionPersistedEvent& event) {
    const std::shared_ptr<Entity> shown = objectToShow.get().getEntity();
    const auto unlocker = shown ? shown->GetComponent<ItemUnlockerComponent>() : nullptr;
    if (!unlocker || !unlocker->taken)
        return;
    if (const auto checkpoint = GetOwnerComponent<CheckpointComponent>())
        checkpoint->OnCollisionStarted(event);
    else
        warning.Say(kWho, "the tree has no CheckpointComponent");
}

/*
 * Moves a pick-up through two states and hands its item over. In "Appear" the rise curve writes
 * the transform's height directly; once it has finished, "Float" sets the height from baseHeight
 * plus the offset the wave writes. A touch and a loaded checkpoint both end in Take, which sets
 * the taken flag that Appear and the collision handler test first. Initialize must follow Load and
 * the object's placement, since it builds both curves from the loaded distances and the current
 * height.
 */
#include "game/level/ItemUnlockerComponent.h"

#include "foundation/JsonUtils.h"
#include "foundation/events/ListenerHandler.h"
#include "game/level/CheckpointEvents.h"
#include "game/player/ArrowSelectionMenu.h"
#include "game/player/PlayerControlComponent.h"
#include "game/ui/ControlExplainComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "sound/SoundComponent.h"

namespace {

// The rise stops this share of the float's height above its lowest point.
constexpr float kRiseShortfall = 0.95f;
constexpr unsigned char kSineEaseOut = 2;
constexpr unsigned char kSmootherStep = 5;

} // namespace

ItemUnlockerComponent::ItemUnlockerComponent() : StateMachineComponent("ItemUnlockerComponent") {}

ItemUnlockerComponent::ItemUnlockerComponent(const ItemUnlockerComponent& other)
    : StateMachineComponent(other), rise(other.rise), riseTime(other.riseTime), floatWave(other.floatWave),
      floatingOffset(other.floatingOffset), baseHeight(other.baseHeight), floatAmplitude(other.floatAmplitude),
      floatHalfPeriod(other.floatHalfPeriod), riseDistance(other.riseDistance), taken(other.taken),
      itemToUnlock(other.itemToUnlock), explanationObject(other.explanationObject) {
    // The copy's curves write the copy's values once initialised.
    rise.setTarget(nullptr);
    floatWave.setTarget(nullptr);
}

void ItemUnlockerComponent::Load(const Json::Value& value) {
    // Clearing first replaces the defaults 50 and 1 too, so an item loaded without "floating_y"
    // does not bob.
    floatAmplitude = floatHalfPeriod = riseDistance = riseTime = 0.0f;
    Utils::LoadValue(value["floating_y"], floatAmplitude);
    Utils::LoadValue(value["floating_time"], floatHalfPeriod);
    Utils::LoadValue(value["distance_to_go_up"], riseDistance);
    Utils::LoadValue(value["time_to_go_up"], riseTime);
}

Json::Value ItemUnlockerComponent::Save() const {
    Json::Value out(Json::objectValue);
    out["floating_y"] = floatAmplitude;
    out["floating_time"] = floatHalfPeriod;
    return out;
}

bool ItemUnlockerComponent::ReadEditable(const Json::Value& object) {
    itemToUnlock.ReadEditable(object);
    explanationObject.ReadEditable(object);
    return false;
}

void ItemUnlockerComponent::WriteEditable(Json::Value& object) const {
    itemToUnlock.WriteEditable(object);
    explanationObject.WriteEditable(object);
}

void ItemUnlockerComponent::Initialize() {
    kesh::ListenerHandler& listener = getOwner()->getEventListener();
    listener.AddHandler<ItemUnlockerComponent, const CollisionStartedEvent>(
        this, &ItemUnlockerComponent::OnCollisionStarted);
    listener.Subscribe<ItemUnlockerComponent, const CheckpointTakenEvent>(
        this, &ItemUnlockerComponent::OnCheckpointTaken);
    listener.Subscribe<ItemUnlockerComponent, const CheckpointLoadEvent>(
        this, &ItemUnlockerComponent::OnCheckpointLoad);
    AddState(this, "Appear", nullptr, &ItemUnlockerComponent::AppearUpdate, nullptr);
    AddState(this, "Float", nullptr, &ItemUnlockerComponent::FloatUpdate, nullptr);
    SetInitialState("Appear");
    const auto renderable = GetOwnerComponent<RenderableComponent>();
    // The glow has its own flag, so it has to be hidden along with the renderable.
    if (renderable && !renderable->visible.get())
        SetVisible(false);

    // A copy brings its frames along; without clearing, the new ones would be added to them.
    floatWave.frames.clear();
    floatWave.setTarget(&floatingOffset);
    // The two frames form one cycle of twice the half period: with 50 and 1 the offset goes from
    // -50 to 50 in 1 and back in 1. It starts at the bottom because the rise ends near there.
    floatWave.AddKeyFrame(-floatAmplitude, floatAmplitude, floatHalfPeriod);
    floatWave.AddKeyFrame(floatAmplitude, -floatAmplitude, floatHalfPeriod);
    floatWave.loop = true;
    floatWave.setInterpFunction(kSmootherStep);

    const auto transform = GetOwnerComponent<TransformComponent>();
    // The curve gets the address of the height itself, so the transform has to stay in place while
    // the rise runs. Without a transform the target is null and only the timing remains.
    float* y = transform ? &transform->transform.get().translation.y : nullptr;
    const float y0 = y ? *y : 0.0f;
    rise.frames.clear();
    // The end lies just above the wave's lowest point, which keeps the change of state smooth.
    // From 0, with a distance of 100 and an amplitude of 50, it stops at 100 - 47.5 = 52.5, while
    // the wave starts at 100 - 50 = 50.
    rise.AddKeyFrame(y0, y0 + riseDistance - kRiseShortfall * floatAmplitude, riseTime);
    rise.setTarget(y);
    rise.setInterpFunction(kSineEaseOut);
    rise.loop = false;
    baseHeight = y0 + riseDistance;

    if (const auto explanation = Explanation())
        explanation->SetTriggerObject(getOwner());
}

std::shared_ptr<ControlExplainComponent> ItemUnlockerComponent::Explanation() const {
    const std::shared_ptr<Entity> object = explanationObject.get().getEntity();
    return object ? object->GetComponent<ControlExplainComponent>() : nullptr;
}

// Shows the item and lets it be touched, unless it was taken. The rise is not restarted: the
// states run it whether the item is visible or not.
void ItemUnlockerComponent::Appear() {
    if (taken)
        return;
    if (const auto sounds = GetOwnerComponent<SoundComponent>())
        sounds->PlayLooped("levitate", false, -1.0f);
    SetVisible(true);
    if (const auto collider = GetOwnerComponent<CollisionComponent>())
        collider->active = true;
}

void ItemUnlockerComponent::SetVisible(bool visible) {
    if (const auto renderable = GetOwnerComponent<RenderableComponent>())
        renderable->visible.value = visible;
    if (const auto glow = GetOwnerComponent<GlowRenderableComponent>())
        glow->render_glow = visible;
}

void ItemUnlockerComponent::AppearUpdate() {
    rise.Update(lastUpdateEvent.dt);
    if (rise.isFinished())
        ChangeState("Float");
}

void ItemUnlockerComponent::FloatUpdate() {
    floatWave.Update(lastUpdateEvent.dt);
    // Sets the height outright instead of adding to it, so no error builds up and other changes to
    // y are overwritten.
    if (const auto transform = GetOwnerComponent<TransformComponent>())
        transform->transform.get().translation.y = baseHeight + floatingOffset;
}

void ItemUnlockerComponent::OnCollisionStarted(const CollisionStartedEvent& event) {
    if (taken || !event.IsOtherNamed("red_davide"))
        return;
    // Visibility has to be read before Take hides the item. One touched while invisible is still
    // unlocked, but without sound or particles.
    const auto renderable = GetOwnerComponent<RenderableComponent>();
    Take(renderable && renderable->visible.get());
    const std::shared_ptr<Entity> menuObject = Factory::FindObject("ArrowSelectionMenu");
    const auto menu = menuObject ? menuObject->GetComponent<ArrowSelectionMenu>() : nullptr;
    if (!menu) {
        warning.Say("ItemUnlockerComponent", "no object \"ArrowSelectionMenu\" with an ArrowSelectionMenu");
        return;
    }
    const std::string& item = itemToUnlock.get();
    // Two names are exceptions: "sticky_arrow" is selected without feedback, "dash_arrow" gets
    // feedback but is not selected. Other items get both.
    if (item != "sticky_arrow")
        menu->PlaySelectionFeedback(false);
    if (item != "dash_arrow") {
        menu->SelectArrowByName(item);
        menu->AddFastSelectionArrow(item);
    }
}

void ItemUnlockerComponent::Take(bool withEffects) {
    taken = true;
    const std::shared_ptr<Entity> player = Factory::FindObject("red_davide");
    if (const auto control = player ? player->GetComponent<PlayerControlComponent>() : nullptr) {
        // Searching instead of indexing keeps a name the map lacks from being added; such an item
        // changes no lock.
        const auto entry = control->lockedItems.find(itemToUnlock.get());
        if (entry != control->lockedItems.end())
            entry->second = false;
    } else {
        warning.Say("ItemUnlockerComponent", "no object \"red_davide\" with a PlayerControlComponent");
    }
    SetVisible(false);
    if (const auto collider = GetOwnerComponent<CollisionComponent>())
        collider->active = false;
    if (const auto explanation = Explanation())
        explanation->Show();
    // Everything above also runs for a loaded checkpoint, the explanation included; only the
    // sounds and particles are held back.
    if (!withEffects)
        return;
    if (const auto sounds = GetOwnerComponent<SoundComponent>()) {
        sounds->Pause("levitate");
        sounds->Play("Pick");
    }
    const auto transform = GetOwnerComponent<TransformComponent>();
    Factory::CreateArchetypeAt("item_unlock_particles",
                               transform ? transform->transform.get().translation : Vector2());
}

// The id as text is the key OnCheckpointLoad looks up, so both must build it alike. Untaken items
// are recorded as well.
void ItemUnlockerComponent::OnCheckpointTaken(const CheckpointTakenEvent& event) {
    Json::Value record(Json::objectValue);
    record["taken"] = taken;
    event.payload["item_unlockers"][std::to_string(CheckpointId(getOwner()))] = record;
}

void ItemUnlockerComponent::OnCheckpointLoad(const CheckpointLoadEvent& event) {
    if (!event.payload)
        return;
    const Json::Value& record =
        MemberOf(MemberOf(*event.payload, "item_unlockers"), std::to_string(CheckpointId(getOwner())));
    const Json::Value& flag = MemberOf(record, "taken");
    // A missing or non-boolean flag counts as not taken.
    taken = flag.isBool() && flag.asBool();
    if (taken)
        Take(false);
}

/*
 * Keeps the mana count and moves its bar through two states. Initialize fills the mana, works out
 * the bar's two heights and starts in the hidden state, whose update polls the hero until the
 * sticky arrow is unlocked. The second state shows the bar, slides it home and listens for the
 * recharge action. Both updates step the same one-frame slide, whose ends SlideOut and
 * AbleToShootEnter rewrite before restarting it.
 */
#include "game/player/ManaComponent.h"

#include "app/Input.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"

#include <algorithm>

namespace {

// The slide's length in seconds.
constexpr float kSlideTime = 0.6f;
// How far above its home the hidden bar sits, in bar heights.
constexpr float kOutHeights = 1.5f;

void SetRenderableVisible(const std::shared_ptr<Entity>& entity, bool visible) {
    if (const auto renderable = entity ? entity->GetComponent<RenderableComponent>() : nullptr)
        renderable->setVisible(visible);
}

} // namespace

ManaComponent::ManaComponent() : StateMachineComponent("ManaComponent") {}

// The weak references are copied as they are, so a clone points at the source's transform, back
// layer and hero until its own Initialize looks them up again.
ManaComponent::ManaComponent(const ManaComponent& other)
    : StateMachineComponent(other), IManaBar(other), transform(other.transform), manaLimit(other.manaLimit),
      mana(other.mana), player(other.player), backLayer(other.backLayer), shown(other.shown),
      slide(other.slide), homeY(other.homeY), outY(other.outY) {}

void ManaComponent::Load(const Json::Value& value) {
    manaLimit = value["mana_limit"].asInt();
}

Json::Value ManaComponent::Save() const {
    Json::Value value(Json::objectValue);
    value["mana_limit"] = manaLimit;
    return value;
}

void ManaComponent::Initialize() {
    AddState(this, "NotAbleToShoot", &ManaComponent::NotAbleToShootEnter,
             &ManaComponent::NotAbleToShootUpdate, nullptr);
    AddState(this, "AbleToShoot", &ManaComponent::AbleToShootEnter, &ManaComponent::AbleToShootUpdate,
             nullptr);
    SetInitialState("NotAbleToShoot");
    const std::shared_ptr<TransformComponent> own = GetOwnerComponent<TransformComponent>();
    transform = own;
    SetRenderableVisible(getOwner(), false);
    // The current mana is not part of Save, so the bar starts full.
    mana = manaLimit;
    const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>();
    backLayer = hierarchy ? hierarchy->FindChild("BackLay") : nullptr;
    // With a home y of 500 and a scale of 40, the hidden height is 500 + 1.5 * 40 = 560.
    if (own) {
        homeY = own->transform.get().translation.y;
        outY = homeY + kOutHeights * own->transform.get().scale.y;
    }
    // Starting from a new interpolator keeps a second Initialize from adding a second key frame;
    // the slide code rewrites frame 0 alone.
    slide = Interpolator<float>();
    slide.AddKeyFrame(homeY, outY, kSlideTime);
    slide.setActive(false);
    player = Factory::FindObject("red_davide");
}

void ManaComponent::SlideOut(bool out) {
    if (!slide.frames.empty()) {
        slide.frames[0].start = out ? homeY : outY;
        slide.frames[0].end = out ? outY : homeY;
    }
    shown = !out;
    slide.Restart();
}

void ManaComponent::NotAbleToShootEnter() {
    ShowAll(false);
    shown = false;
}

void ManaComponent::NotAbleToShootUpdate() {
    AdvanceSlide();
    const std::shared_ptr<Entity> hero = Player();
    // The unlock is polled here, and the hero may not exist yet. Neither state's own code leads
    // back, so the bar stays in AbleToShoot once it gets there.
    const auto control = hero ? hero->GetComponent<PlayerControlComponent>() : nullptr;
    if (control && control->IsStickyArrowUnlocked())
        ChangeState("AbleToShoot");
}

void ManaComponent::AbleToShootEnter() {
    ShowAll(true);
    if (!slide.frames.empty()) {
        slide.frames[0].start = outY;
        slide.frames[0].end = homeY;
    }
    shown = true;
    slide.Restart();
}

void ManaComponent::AbleToShootUpdate() {
    AdvanceSlide();
    // The sum is capped at the limit: 30 of 100 gives 130, cut to 100. A negative mana gains one
    // full limit, so -10 becomes 90.
    if (IsActionPressed("RechargeMana", true) && mana != manaLimit)
        mana = std::min(mana + manaLimit, manaLimit);
}

void ManaComponent::AdvanceSlide() {
    const std::shared_ptr<TransformComponent> own = transform.lock();
    if (!own)
        return;
    slide.setTarget(&own->transform.value.translation.y);
    slide.Update(lastUpdateEvent.dt);
    // Clearing the target leaves no raw pointer into the transform once the lock taken above is
    // gone.
    slide.setTarget(nullptr);
}

void ManaComponent::ShowAll(bool show) {
    const std::shared_ptr<Entity> owner = getOwner();
    SetRenderableVisible(owner, show);
    SetRenderableVisible(backLayer.lock(), show);
    if (const auto hierarchy = GetOwnerComponent<ObjectHierarchyComponent>())
        hierarchy->ForEachChild(
            [show](const std::shared_ptr<Entity>& child) { SetRenderableVisible(child, show); }, true);
}

std::shared_ptr<Entity> ManaComponent::Player() {
    // The hero may come after the bar in the scene: look again until found.
    if (player.expired())
        player = Factory::FindObject("red_davide");
    return player.lock();
}

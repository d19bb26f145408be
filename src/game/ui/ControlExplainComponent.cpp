/*
 * Picks an explanation from to_explain_datas by the name in what_to_explain and puts its animation
 * and texture on the owner. Initialize chooses the picture for the current control type; the first
 * update gives it the fade's starting colour, and later updates watch trigger_object until it no
 * longer yields an entity, then fade in. Device changes go through the same ShowPicture, even
 * before the fade, so the picture already matches the device when it appears.
 */
#include "game/ui/ControlExplainComponent.h"

#include "app/ControlType.h"
#include "app/InputEvents.h"
#include "foundation/JsonUtils.h"
#include "foundation/events/ListenerHandler.h"
#include "graphics/AnimationComponent.h"
#include "graphics/FadingComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"

void ControlExplainComponent::ToExplainThingData::Load(const Json::Value& value) {
    Utils::LoadValue(value["controler"], controler);
    Utils::LoadValue(value["keyboard"], keyboard);
    Utils::LoadValue(value["frame_number"], frame_number);
}

ControlExplainComponent::ControlExplainComponent() : StateMachineComponent("ControlExplainComponent") {}

// Members are listed by hand, so a new one must be added here or copies would start with its
// default.
ControlExplainComponent::ControlExplainComponent(const ControlExplainComponent& other)
    : StateMachineComponent(other), shown_control_type(other.shown_control_type),
      to_explain_datas(other.to_explain_datas), what_to_explain(other.what_to_explain),
      trigger_object(other.trigger_object) {}

void ControlExplainComponent::Load(const Json::Value& value) {
    StateMachineComponent::Load(value);
    const Json::Value& datas = value["to_explain_datas"];
    // Without an object here the map keeps what it had.
    if (datas.isObject())
        Utils::LoadMap(datas, to_explain_datas);
}

bool ControlExplainComponent::ReadEditable(const Json::Value& object) {
    what_to_explain.ReadEditable(object);
    trigger_object.ReadEditable(object);
    return false;
}

void ControlExplainComponent::WriteEditable(Json::Value& object) const {
    what_to_explain.WriteEditable(object);
    trigger_object.WriteEditable(object);
}

void ControlExplainComponent::Initialize() {
    getOwner()->getEventListener().Subscribe<ControlExplainComponent, const ControlTypeChangeEvent>(
        this, &ControlExplainComponent::OnControlTypeChange);
    AddState(this, "Init", nullptr, &ControlExplainComponent::InitUpdate, nullptr);
    AddState(this, "CheckAppearance", nullptr, &ControlExplainComponent::CheckAppearanceUpdate, nullptr);
    AddState(this, "Idle", nullptr, nullptr, nullptr);
    SetInitialState("Init");
    // Recorded before any event is handled, so OnControlTypeChange can skip events that bring no
    // change.
    shown_control_type = ControlType;
    ShowPicture(shown_control_type == kControlController);
}

void ControlExplainComponent::Show() {
    if (const auto fading = GetOwnerComponent<FadingComponent>())
        fading->FadeIn();
}

void ControlExplainComponent::SetTriggerObject(const std::shared_ptr<Entity>& entity) {
    trigger_object.value.setEntity(entity);
}

void ControlExplainComponent::OnControlTypeChange(const ControlTypeChangeEvent& event) {
    if (event.newType == shown_control_type)
        return;
    shown_control_type = event.newType;
    ShowPicture(shown_control_type == kControlController);
}

// Forces a look without touching shown_control_type, so a later event naming the recorded type
// does not undo it.
void ControlExplainComponent::ShowKeyboardPicture() {
    ShowPicture(false);
}

void ControlExplainComponent::ShowGamepadPicture() {
    ShowPicture(true);
}

void ControlExplainComponent::ShowPicture(bool gamepad) {
    // A name with no entry leaves the present look untouched.
    const auto found = to_explain_datas.find(what_to_explain.get());
    if (found == to_explain_datas.end())
        return;
    const ToExplainThingData& data = found->second;
    if (const auto animation = GetOwnerComponent<AnimationComponent>()) {
        animation->currentAnimation = std::to_string(data.frame_number);
        animation->loop = true;
        animation->Restart();
        // The dash is explained by one still picture.
        animation->play = what_to_explain.get() != "explain_dash";
        animation->ApplyAnimationTexture(animation->getCurrentAnimation());
    }
    // Set last, so the sheet for the device is what remains whatever texture the animation has
    // applied.
    if (const auto renderable = GetOwnerComponent<RenderableComponent>())
        renderable->SetTexture(gamepad ? data.controler : data.keyboard);
}

void ControlExplainComponent::InitUpdate() {
    const auto fading = GetOwnerComponent<FadingComponent>();
    const auto renderable = GetOwnerComponent<RenderableComponent>();
    // Takes the colour the fade starts from, so the later FadeIn begins without a jump.
    if (fading && renderable)
        renderable->color.value = fading->color_from;
    ChangeState("CheckAppearance");
}

void ControlExplainComponent::CheckAppearanceUpdate() {
    // Asked again on each update until the entity is gone; Idle then has no update handler, so the
    // picture fades in once.
    if (trigger_object.get().getEntity())
        return;
    if (const auto animation = GetOwnerComponent<AnimationComponent>())
        animation->Restart();
    Show();
    ChangeState("Idle");
}

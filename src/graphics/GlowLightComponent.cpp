/*
 * Drives the alpha of the owner's renderable from a glow's alpha. Initialize adds the single
 * state, settles the factor and hands the owner to the tracked glow; GlowUpdate then looks the
 * glow up and writes the scaled alpha. A later setObjectToTrack changes which glow is followed,
 * but only Initialize makes the link from the glow back to the light.
 */
#include "graphics/GlowLightComponent.h"

#include "foundation/JsonUtils.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"

#include <algorithm>

GlowLightComponent::GlowLightComponent() : StateMachineComponent("GlowLightComponent") {}

GlowLightComponent::GlowLightComponent(const GlowLightComponent& other)
    : StateMachineComponent(other), object_to_track(other.object_to_track), track_myself(other.track_myself),
      original_alpha(other.original_alpha) {}

std::shared_ptr<IClonable> GlowLightComponent::Clone() const {
    return CloneOf(*this);
}

void GlowLightComponent::Load(const Json::Value& value) {
    Utils::LoadValue(value["track_myself"], track_myself);
    Utils::LoadValue(value["original_alpha"], original_alpha);
}

void GlowLightComponent::Initialize() {
    AddState(this, "Glow", nullptr, &GlowLightComponent::GlowUpdate, nullptr);
    SetInitialState("Glow");
    const std::shared_ptr<Entity> owner = getOwner();
    const std::shared_ptr<RenderableComponent> light = GetOwnerComponent<RenderableComponent>();
    // A factor of 0 or more is kept. A negative one is replaced by the light's own alpha, so 128
    // becomes 128 / 255, about 0.502. A copy of an initialised component carries that factor along
    // instead of reading its own light.
    if (original_alpha < 0.0f && light)
        original_alpha = light->color.value.a / 255.0f;
    const std::shared_ptr<Entity> tracked = object_to_track.value.getEntity();
    if (const auto glow = tracked ? tracked->GetComponent<GlowRenderableComponent>() : nullptr)
        glow->setGlowLight(owner);
}

void GlowLightComponent::GlowUpdate() {
    const std::shared_ptr<Entity> owner = getOwner();
    const std::shared_ptr<RenderableComponent> light = GetOwnerComponent<RenderableComponent>();
    if (!light)
        return;
    const std::shared_ptr<Entity> tracked = object_to_track.value.getEntity();
    // A tracked entity takes precedence over track_myself: when it exists but has no glow, the
    // owner's glow is not used instead.
    const std::shared_ptr<GlowRenderableComponent> glow =
        tracked ? tracked->GetComponent<GlowRenderableComponent>()
                : (track_myself ? owner->GetComponent<GlowRenderableComponent>() : nullptr);
    if (!glow)
        return;
    // "original_alpha" comes from data and may be above 1: the product is kept within a byte.
    const int alpha = static_cast<int>(static_cast<float>(glow->getGlowAlpha()) * original_alpha);
    // With a factor of 0.502, a glow alpha of 200 gives 100.4, cut to 100.
    light->color.value.a = static_cast<unsigned char>(std::clamp(alpha, 0, 255));
}

bool GlowLightComponent::ReadEditable(const Json::Value& object) {
    object_to_track.ReadEditable(object);
    return false;
}

void GlowLightComponent::WriteEditable(Json::Value& object) const {
    object_to_track.WriteEditable(object);
}

void GlowLightComponent::setObjectToTrack(const std::shared_ptr<Entity>& entity) {
    object_to_track.value.setEntity(entity);
}

/*
 * Plays the two light curves of an arrow's blast on a child entity. Bind must find that child
 * before Advance can move anything; Show makes it visible, and repeated Advance calls then run the
 * growth and the fade.
 */
#include "game/player/ExplosionLight.h"

#include "foundation/JsonUtils.h"
#include "foundation/Log.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"

namespace {

std::shared_ptr<Entity> LightOf(const std::shared_ptr<Entity>& arrow) {
    const auto hierarchy = arrow ? arrow->GetComponent<ObjectHierarchyComponent>() : nullptr;
    return hierarchy ? hierarchy->FindChild("explosion_light") : nullptr;
}

} // namespace

void ExplosionLight::Load(const Json::Value& arrowValue) {
    const Json::Value& light = arrowValue["arrow_explosion_light_effect"];
    if (!Utils::IsMissing(light))
        effect.Load(light);
}

// Without the child the effect stays unbound, and Advance skips both curves.
void ExplosionLight::Bind(const std::shared_ptr<Entity>& arrow, const char* who) {
    const std::shared_ptr<Entity> light = LightOf(arrow);
    if (!light) {
        LogLine(std::string("WARNING ") + who + ": ",
                "no child \"explosion_light\"; the arrow stays until the level ends.");
        return;
    }
    effect.SetTarget(light);
}

void ExplosionLight::Show(const std::shared_ptr<Entity>& arrow) const {
    const std::shared_ptr<Entity> light = LightOf(arrow);
    if (const auto sprite = light ? light->GetComponent<RenderableComponent>() : nullptr)
        sprite->setVisible(true);
}

bool ExplosionLight::Advance(float dt) {
    if (effect.isBound()) {
        // The fade is tested before the growth moves, so the two never start in the same update:
        // if the growth finishes in update 2, the fade takes its first step in update 3.
        if (effect.scaleCurve.isFinished())
            effect.alphaCurve.Update(dt);
        effect.scaleCurve.Update(dt);
    }
    return effect.scaleCurve.isFinished() && effect.alphaCurve.isFinished();
}

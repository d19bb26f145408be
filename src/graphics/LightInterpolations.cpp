/*
 * Animates a light's scale and alpha through two curves. SetTarget records both values, and the
 * start methods set a curve's first frame from those records and restart it. The records are
 * needed because the curves overwrite the live values. Without a bound target, starting does
 * nothing.
 */
#include "graphics/LightInterpolations.h"

#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"

void LightInterpolations::Load(const Json::Value& value) {
    scaleCurve.AddKeyFrame(Vector2(), Vector2(), value.get("explosion_light_on_time", 0.0).asFloat());
    alphaCurve.AddKeyFrame(100, 0, value.get("light_fade_out_time", 0.0).asFloat());
}

void LightInterpolations::SetTarget(const std::shared_ptr<Entity>& target) {
    if (!target) {
        bound = false;
        return;
    }
    bound = true;
    const std::shared_ptr<TransformComponent> transform = target->GetComponent<TransformComponent>();
    if (transform) {
        // Bind the light at its full size: a scale taken mid-animation would become the new goal.
        boundScale = transform->transform.value.scale;
        scaleCurve.setTarget(&transform->transform.value.scale);
        scaleCurve.SetFirstFrame(Vector2(), boundScale, 0.0f, false);
    } else {
        scaleCurve.setTarget(nullptr);
    }
    scaleCurve.setActive(true);
    const std::shared_ptr<RenderableComponent> renderable = target->GetComponent<RenderableComponent>();
    if (renderable) {
        boundAlpha = renderable->color.value.a;
        alphaCurve.setTarget(&renderable->color.value.a);
        alphaCurve.SetFirstFrame(boundAlpha, 0, 0.0f, false);
    } else {
        alphaCurve.setTarget(nullptr);
    }
    alphaCurve.setActive(true);
}

void LightInterpolations::StartLightOn() {
    if (!bound)
        return;
    // Equal ends hold the alpha steady, which also undoes an earlier fade-out.
    alphaCurve.SetFirstFrame(boundAlpha, boundAlpha, 0.0f, false);
    alphaCurve.Restart();
    scaleCurve.SetFirstFrame(Vector2(), boundScale, 0.0f, false);
    scaleCurve.Restart();
}

void LightInterpolations::StartFadeOut() {
    if (!bound)
        return;
    // The first frame is set again because StartLightOn leaves it holding the alpha constant.
    alphaCurve.SetFirstFrame(boundAlpha, 0, 0.0f, false);
    alphaCurve.Restart();
}

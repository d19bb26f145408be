/*
 * Draws up to three textures through one renderable by swapping the inherited texture before each
 * base Draw, and cuts only the bar by way of two shader uniforms. Load stores names and flags,
 * Initialize prepares the interpolator, and ReloadResources turns the names into weak texture
 * handles. SetPercentage either writes percentage at once or starts the interpolator, which Update
 * then advances; the drawing code reads percentage alone, whichever path set it. Initialize must
 * come before a slide, since it supplies the target and the key frame.
 */
#include "game/ui/LifeBarRenderableComponent.h"

#include "foundation/JsonUtils.h"
#include "foundation/MathUtils.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"

#include <algorithm>

namespace {

constexpr unsigned char kEaseOut = 2;

// Anything but a JSON string, a missing key included, gives an empty name, so no number or flag is
// converted into a texture name.
std::string TextureName(const Json::Value& value) {
    return value.isString() ? value.asString() : std::string();
}

} // namespace

LifeBarRenderableComponent::LifeBarRenderableComponent()
    : RenderableComponent("LifeBarRenderableComponent") {}

LifeBarRenderableComponent::LifeBarRenderableComponent(const LifeBarRenderableComponent& other)
    : RenderableComponent(other), render_front_texture(other.render_front_texture),
      render_back_texture(other.render_back_texture), vertical_percentage(other.vertical_percentage),
      interpolate_percentage(other.interpolate_percentage), interpolation_time(other.interpolation_time),
      back_texture(other.back_texture), bar_texture(other.bar_texture), front_texture(other.front_texture),
      percentage(other.percentage), percentage_interpolator(other.percentage_interpolator),
      drawing_bar(other.drawing_bar), backTexture(other.backTexture), barTexture(other.barTexture),
      frontTexture(other.frontTexture) {
    // The copied interpolator still points at the other bar's percentage, so a slide here would
    // move that bar. A null target means Initialize has not run yet, and it is left for Initialize
    // to set.
    if (percentage_interpolator.getTarget())
        percentage_interpolator.setTarget(&percentage);
}

std::shared_ptr<IClonable> LifeBarRenderableComponent::Clone() const {
    return CloneOf(*this);
}

void LifeBarRenderableComponent::Load(const Json::Value& value) {
    RenderableComponent::Load(value["RenderableComponent"]);
    back_texture = TextureName(value["back_texture"]);
    bar_texture = TextureName(value["bar_texture"]);
    front_texture = TextureName(value["front_texture"]);
    Utils::LoadValue(value["render_front_texture"], render_front_texture);
    Utils::LoadValue(value["interpolate_percentage"], interpolate_percentage);
    Utils::LoadValue(value["interpolation_time"], interpolation_time);
    Utils::LoadValue(value["render_back_texture"], render_back_texture);
    Utils::LoadValue(value["vertical_percentage"], vertical_percentage);
}

void LifeBarRenderableComponent::Initialize() {
    RenderableComponent::Initialize();
    percentage_interpolator.setTarget(&percentage);
    // One frame whatever the number of starts: a second frame would make every slide two.
    percentage_interpolator.frames.clear();
    percentage_interpolator.AddKeyFrame(1.0f, 1.0f, 0.0f);
    percentage_interpolator.setActive(false);
    percentage_interpolator.setInterpFunction(kEaseOut);
}

void LifeBarRenderableComponent::ReloadResources() {
    RenderableComponent::ReloadResources();
    backTexture = GraphicsSystem::getTexture(back_texture);
    barTexture = GraphicsSystem::getTexture(bar_texture);
    frontTexture = GraphicsSystem::getTexture(front_texture);
}

void LifeBarRenderableComponent::Update(const LogicUpdateEvent& event) {
    RenderableComponent::Update(event);
    if (!interpolate_percentage)
        return;
    // The interpolator writes percentage through its target. It is switched off once finished, and
    // SetPercentage switches it on again for the next slide.
    percentage_interpolator.Update(event.dt);
    if (percentage_interpolator.isFinished())
        percentage_interpolator.setActive(false);
}

void LifeBarRenderableComponent::SetPercentage(float value) {
    if (!interpolate_percentage) {
        percentage = std::clamp(value, 0.0f, 1.0f);
        return;
    }
    // The elapsed time stays: a slide started during another goes on from where that one is.
    percentage_interpolator.SetFirstFrame(percentage, value, interpolation_time, true);
    percentage_interpolator.setActive(true);
}

void LifeBarRenderableComponent::Draw(const Matrix3& view) {
    if (!visible.value)
        return;
    if (render_back_texture)
        DrawWith(backTexture, view);
    // Raised around this one draw only, so that SetTextureTransform can tell the bar from the back
    // and front, which go through the same DrawWith.
    drawing_bar = true;
    DrawWith(barTexture, view);
    drawing_bar = false;
    if (render_front_texture)
        DrawWith(frontTexture, view);
}

// Leaves the inherited texture set to the last one drawn, so every pass has to name its own.
void LifeBarRenderableComponent::DrawWith(const std::weak_ptr<Texture>& drawn, const Matrix3& view) {
    texture = drawn;
    RenderableComponent::Draw(view);
}

void LifeBarRenderableComponent::SetTextureTransform() {
    RenderableComponent::SetTextureTransform();
    // A program's uniforms start at 0, which would cut away all of a first back texture.
    if (!drawing_bar) {
        PostDraw();
        return;
    }
    // Only the fill direction is cut, the other stays at 1. At 0.4 a vertical bar gives fx 1, fy
    // 0.4 and UseX 0, while a horizontal one gives 0.4, 1 and UseX 1. A full vertical bar has both
    // at 1 and falls back to UseX 1.
    const float fx = vertical_percentage ? 1.0f : percentage;
    const float fy = vertical_percentage ? percentage : 1.0f;
    const bool alongY = math::IsNearZero(fx - 1.0f) && !math::IsNearZero(fy - 1.0f);
    Renderer::setUniform(Renderer::UseX, alongY ? 0 : 1);
    Renderer::setUniform(Renderer::PartialTexturePercentages, fx, fy);
}

void LifeBarRenderableComponent::PostDraw() {
    Renderer::setUniform(Renderer::UseX, 1);
    Renderer::setUniform(Renderer::PartialTexturePercentages, 1.0f, 1.0f);
}

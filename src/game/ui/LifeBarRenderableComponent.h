#pragma once
// A bar filled to a percentage: an optional back texture, the bar texture cut at the filled
// fraction, and an optional front frame over it, all at the owner's transform. Users only call
// SetPercentage; the bar jumps to the value or slides to it over "interpolation_time".
#include "foundation/Interpolator.h"
#include "graphics/RenderableComponent.h"

#include <memory>
#include <string>

class Texture;

class LifeBarRenderableComponent : public RenderableComponent {
public:
    LifeBarRenderableComponent();
    // The copy's slide writes the copy's own percentage.
    LifeBarRenderableComponent(const LifeBarRenderableComponent& other);

    std::shared_ptr<IClonable> Clone() const override;
    // The flags only when present; a missing texture name reads as empty.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(); }
    void Initialize() override;
    void ReloadResources() override;
    // The base's update, then the slide.
    void Update(const LogicUpdateEvent& event) override;
    // Back, bar, front; nothing when hidden.
    void Draw(const Matrix3& view) override;
    // Cuts the bar texture at the fill; back and front are drawn whole.
    void SetTextureTransform() override;
    // Later renderables of the same program are drawn whole.
    void PostDraw() override;

    // Without a slide the value is clamped to [0, 1]; a slide goes to it as given.
    void SetPercentage(float value);
    float getPercentage() const { return percentage; }
    const Interpolator<float>& getInterpolator() const { return percentage_interpolator; }

    bool render_front_texture = false;
    bool render_back_texture = true;
    bool vertical_percentage = false;
    bool interpolate_percentage = false;
    float interpolation_time = 0.0f;
    std::string back_texture;
    std::string bar_texture;
    std::string front_texture;

private:
    void DrawWith(const std::weak_ptr<Texture>& drawn, const Matrix3& view);

    float percentage = 1.0f;
    Interpolator<float> percentage_interpolator;
    // Set only while the bar texture is drawn: a bar cut before its first draw must not cut its
    // back texture.
    bool drawing_bar = false;
    std::weak_ptr<Texture> backTexture;
    std::weak_ptr<Texture> barTexture;
    std::weak_ptr<Texture> frontTexture;
};

#pragma once
// A sprite with a flickering glow: the quad is drawn with the sprite's texture and again with a
// glow texture whose alpha follows a looping random curve, built once when the component starts.
// The light that pulses with it (a GlowLightComponent) registers itself here.
#include "foundation/Interpolator.h"
#include "foundation/MinMax.h"
#include "foundation/Property.h"
#include "graphics/RenderableComponent.h"

#include <cstdint>
#include <memory>
#include <string>

class Entity;

class GlowRenderableComponent : public RenderableComponent {
public:
    static constexpr unsigned kNoFrame = 4294967295u;

    GlowRenderableComponent();
    // The copy's curve writes the copy's own glow alpha.
    GlowRenderableComponent(const GlowRenderableComponent& other);

    std::shared_ptr<IClonable> Clone() const override;
    // Every key keeps its value when missing.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(); }
    // The renderable's start, the glow curve and the fixed frame of the owner's animation.
    void Initialize() override;
    // Looks the glow texture up again, every time.
    void ReloadResources() override;
    // The base's update, then the curve.
    void Update(const LogicUpdateEvent& event) override;
    // The sprite, with the glow after it (or before it when the glow is behind).
    void Draw(const Matrix3& view) override;

    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;

    void SetGlowTexture(const std::string& name);
    // Null clears the texture and its name.
    void SetGlowTexture(std::shared_ptr<Texture> value);
    std::shared_ptr<Texture> getGlowTexture() const { return glowTexture.lock(); }
    std::shared_ptr<Entity> getGlowLight() const { return glowLight.lock(); }
    void setGlowLight(const std::shared_ptr<Entity>& light) { glowLight = light; }
    std::uint8_t getGlowAlpha() const { return glowAlpha; }
    // Holds only while the curve does not run (the component inactive).
    void setGlowAlpha(std::uint8_t value) { glowAlpha = value; }
    const Interpolator<unsigned char>& getGlowCurve() const { return glowCurve; }

    bool render_glow = true;
    bool render_as_anim = false;
    bool add_glow = false;
    // Seconds each key frame of the curve lasts, drawn from this range.
    Min_Max<float> time_interp{0.6f, 1.0f};
    Property<std::string> glow_texture{"glow_texture", std::string()};
    // A frame of the owner's animation to show instead of playing it; kNoFrame for none.
    Property<unsigned> frop_frame{"frop_frame", kNoFrame};
    bool render_glow_as_anim = false;
    bool glow_in_front = true;

private:
    void BuildGlowCurve();
    void DrawMesh(Mesh& held);
    void GlowPass(Mesh& held);

    std::weak_ptr<Texture> glowTexture;
    std::uint8_t glowAlpha = 255;
    Interpolator<unsigned char> glowCurve;
    std::weak_ptr<Entity> glowLight;
};

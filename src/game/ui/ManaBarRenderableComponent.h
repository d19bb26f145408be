#pragma once
// The HUD's mana bar, on the object that also carries the hero's ManaComponent. It slides its fill
// towards the mana, keeps the marker child "Decresing" at the fill's edge, and draws in passes
// through two shared render textures: the fill, then its own emitter's motes masked by the fill
// and added on top.
#include "foundation/Interpolator.h"
#include "graphics/RenderableComponent.h"

#include <memory>
#include <string>

class ParticleEmitter;
class RenderTexture;

class ManaBarRenderableComponent : public RenderableComponent {
public:
    ManaBarRenderableComponent();
    // The fill, the mana seen and the slide start afresh; the emitter is a clone.
    ManaBarRenderableComponent(const ManaBarRenderableComponent& other);

    std::shared_ptr<IClonable> Clone() const override;
    // An absent, empty or non-object "particle_emitter" keeps the emitter.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    void Initialize() override;
    void Update(const LogicUpdateEvent& event) override;
    void Draw(const Matrix3& view) override;
    // Cuts the bar at the shown fill, inside the art's fillable part.
    void SetTextureTransform() override;
    // Later renderables of the same program are drawn whole.
    void PostDraw() override;

    float getDisplayedFill() const { return displayed_fill; }
    int getLastMana() const { return last_mana; }
    const Interpolator<float>& getFillInterpolator() const { return fill_interpolator; }
    std::shared_ptr<ParticleEmitter> getEmitter() const { return emitter; }
    std::shared_ptr<RenderTexture> getFillTexture() const { return fillTexture.lock(); }
    std::shared_ptr<RenderTexture> getParticleTexture() const { return particleTexture.lock(); }

    std::string mana_bar_object_name;

private:
    void DrawParticles();
    void DrawOnScreen(const Matrix3& bar);

    float displayed_fill = 0.0f;
    int last_mana = 0;
    Interpolator<float> fill_interpolator;
    std::shared_ptr<ParticleEmitter> emitter;
    std::weak_ptr<RenderTexture> fillTexture;
    std::weak_ptr<RenderTexture> particleTexture;
};

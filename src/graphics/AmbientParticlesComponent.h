#pragma once
// A level's drifting, turning motes: drawn into one off-screen texture, which is then repeated over
// a quad half again as large as the tile map and slid along with the main camera. The level's
// start fills it through GenerateParticles.
#include "foundation/Color.h"
#include "foundation/Interpolator.h"
#include "foundation/MinMax.h"
#include "foundation/Transform.h"
#include "graphics/DrawnArea.h"
#include "graphics/RenderableComponent.h"

#include <memory>
#include <string>
#include <vector>

class RenderTexture;
class Texture;

class AmbientParticlesComponent : public RenderableComponent {
public:
    struct AmbientParticle {
        AmbientParticle();
        // The curves of a copy drive the copy's own direction and rotation.
        AmbientParticle(const AmbientParticle& other);
        AmbientParticle& operator=(const AmbientParticle& other);

        Transform transform;
        std::weak_ptr<Texture> texture;
        Color color;
        Vector2 direction;
        float speed = 0.0f;
        Interpolator<Vector2> directionCurve;
        Interpolator<float> rotationCurve;
        bool turnedBack = false;

    private:
        void Target();
    };

    AmbientParticlesComponent();
    AmbientParticlesComponent(const AmbientParticlesComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    // The field's size, its quad over the tile map and its texture.
    void Initialize() override;
    // Follows the main camera and moves every particle.
    void Update(const LogicUpdateEvent& event) override;
    // The particles into the texture, then the texture over the quad; the view is not used.
    void Draw(const Matrix3& view) override;
    // Repeat while the field's quad draws, clamp to edge afterwards.
    void SetTextureTransform() override;
    void PostDraw() override;

    // Keeps the particles there are and sets up every one of them anew.
    void GenerateParticles(unsigned count, const Min_Max<Vector2>& scale, const Min_Max<float>& speed,
                           const Min_Max<Color>& color, const std::vector<std::string>& textures);

    std::vector<AmbientParticle>& getParticles() { return particles; }
    const Vector2& getAreaSize() const { return areaSize; }
    // How often the texture repeats across the quad.
    const Vector2& getRepeat() const { return repeat; }
    std::shared_ptr<RenderTexture> getRenderTexture() const { return renderTexture.lock(); }

    static constexpr const char* kTextureName = "ambient_particles";
    static constexpr const char* kMeshName = "ambient_particles_mesh";

private:
    bool IsInArea(const AmbientParticle& particle) const;
    void BuildMesh();

    std::weak_ptr<RenderTexture> renderTexture;
    // Where the particles went into the texture last, the one part its next clear needs.
    DrawnArea drawnArea;

public:
    // The owner follows the main camera's position times this.
    Vector2 moveFactor{1.0f, 1.0f};

private:
    Vector2 areaSize;
    std::vector<AmbientParticle> particles;
    Vector2 repeat{1.0f, 1.0f};
};

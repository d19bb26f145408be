#pragma once
// An enemy's field of view drawn as one world-space triangle from its eye to the cone's far
// corners, opaque at the eye and clear at the far edge; alert, it narrows to a beam on two points.
#include "graphics/RenderableComponent.h"
#include "graphics/TriangleMesh.h"

#include <memory>

struct ViewCone;

class EnemyViewRenderableComponent : public RenderableComponent {
public:
    EnemyViewRenderableComponent();
    // The copy draws from a buffer of its own, made at its first draw.
    EnemyViewRenderableComponent(const EnemyViewRenderableComponent& other);

    std::shared_ptr<IClonable> Clone() const override;
    // The base's keys inside "RenderableComponent", both ways.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    // Only the apex stays opaque.
    void Initialize() override;
    void Terminate() override {}
    // The triangle in world space: the owner's transform, flip and sheet play no part.
    void Draw(const Matrix3& view) override;
    void PostDraw() override {}

    // Vertices from the cone (plus the drawing offset) or, while alert, the eye and the laser
    // points; the texture is turned with the view direction (degrees), never mirrored.
    void SetViewCone(const ViewCone& cone, float viewDirection);
    void SetAlert(bool value);
    void SetLaserPoints(const Vector2& a, const Vector2& b);

    bool isAlert() const { return alert; }
    const TriangleMesh::Vertices& getVertices() const { return vertices; }

    // Added to the cone's corners, not to the laser points.
    Vector2 drawing_offset;

private:
    // Far corner 0, apex, far corner 2.
    TriangleMesh::Vertices vertices{};
    Vector2 laserA;
    Vector2 laserB;
    bool alert = false;
    // Every cone has its own: the shared meshes must not be rewritten under other sprites.
    std::shared_ptr<TriangleMesh> triangle;
};

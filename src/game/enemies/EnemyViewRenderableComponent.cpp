/*
 * Draws an enemy's view as a textured triangle that fades out from the eye, and turns it into a
 * beam while alert. SetAlert and SetLaserPoints only store their values; SetViewCone is what turns
 * them into vertices, so they must be called before it to count in the same update. Draw sends the
 * vertices as they last stood and computes no shape of its own.
 */
#include "game/enemies/EnemyViewRenderableComponent.h"

#include "foundation/Matrix3.h"
#include "game/enemies/ViewCone.h"
#include "graphics/GL.h"
#include "graphics/Renderer.h"

namespace {

// Only position and texture coordinates are written, so the alpha values set in Initialize survive
// every update of the cone.
void Place(TriangleMesh::Vertex& vertex, const Vector2& position, const Vector2& uv) {
    vertex.x = position.x;
    vertex.y = position.y;
    vertex.u = uv.x;
    vertex.v = uv.y;
}

} // namespace

EnemyViewRenderableComponent::EnemyViewRenderableComponent()
    : RenderableComponent("EnemyViewRenderableComponent") {}

EnemyViewRenderableComponent::EnemyViewRenderableComponent(const EnemyViewRenderableComponent& other)
    : RenderableComponent(other), drawing_offset(other.drawing_offset), vertices(other.vertices),
      laserA(other.laserA), laserB(other.laserB), alert(other.alert) {}

std::shared_ptr<IClonable> EnemyViewRenderableComponent::Clone() const {
    return CloneOf(*this);
}

void EnemyViewRenderableComponent::Load(const Json::Value& value) {
    RenderableComponent::Load(value["RenderableComponent"]);
}

Json::Value EnemyViewRenderableComponent::Save() const {
    Json::Value saved(Json::objectValue);
    saved["RenderableComponent"] = RenderableComponent::Save();
    return saved;
}

void EnemyViewRenderableComponent::Initialize() {
    RenderableComponent::Initialize();
    vertices[0].a = 0.0f;
    vertices[2].a = 0.0f;
}

void EnemyViewRenderableComponent::SetViewCone(const ViewCone& cone, float viewDirection) {
    // Texture space turns with the view about the image's centre, the eye.
    Matrix3 turn;
    // The direction arrives in degrees and is turned into radians: 90 gives about 1.571.
    turn.MakeRotation(viewDirection * 2.0f * 3.1415927f / 360.0f);
    const Vector2 centre(0.5f, 0.5f);
    // Alert replaces only the two far corners; the apex below still comes from the cone.
    const Vector2 upper = alert ? laserA : cone.edges[0].start + drawing_offset;
    const Vector2 lower = alert ? laserB : cone.edges[1].start + drawing_offset;
    // At direction 0 the far corners take the texture points (1, 1) and (1, 0), with the eye at
    // (0.5, 0.5).
    Place(vertices[0], upper, turn * Vector2(0.5f, 0.5f) + centre);
    Place(vertices[1], cone.edges[2].start + drawing_offset, centre);
    Place(vertices[2], lower, turn * Vector2(0.5f, -0.5f) + centre);
}

void EnemyViewRenderableComponent::SetAlert(bool value) {
    alert = value;
}

void EnemyViewRenderableComponent::SetLaserPoints(const Vector2& a, const Vector2& b) {
    laserA = a;
    laserB = b;
}

void EnemyViewRenderableComponent::Draw(const Matrix3& view) {
    // The mesh is made at the first draw, so a component can be built or cloned without one.
    if (!triangle)
        triangle = std::make_shared<TriangleMesh>();
    Renderer::setProgram(getProgram());
    Renderer::setUniform(Renderer::ObjColor, color.value);
    Renderer::setTexture(getTexture());
    Renderer::setBlendMode(blendMode);
    // The corners may run either way round, above all with laser points in a caller's order, and
    // culling would hide one of the two windings. It is switched on again after the draw for
    // whatever is drawn next.
    gl.Disable(GL_CULL_FACE);
    Renderer::setUniform(Renderer::ObjMtx, view);
    // The texture coordinates hold as given, whatever sheet cell the last sprite left.
    Renderer::setUniform(Renderer::AnimMtx, Matrix3());
    triangle->DrawVertices(vertices);
    gl.Enable(GL_CULL_FACE);
}

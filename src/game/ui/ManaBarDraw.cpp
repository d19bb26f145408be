// The mana bar's passes: the cut fill into the first render texture, the motes into the second,
// then both onto the screen at the bar's place, the motes masked by the fill and added.
#include "game/ui/ManaBarRenderableComponent.h"

#include "graphics/Camera.h"
#include "graphics/GL.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Mesh.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/Program.h"
#include "graphics/RenderTexture.h"
#include "graphics/Renderer.h"
#include "objects/TransformComponent.h"

namespace {

// The virtual screen the render textures stand for.
const Vector2 kScreen(1280.0f, 720.0f);
// Render textures are stored bottom row first: mirrored in v when copied out.
constexpr int kFlipV = 2;

void Clear(const std::shared_ptr<RenderTexture>& target) {
    Renderer::setRenderTarget(target);
    Renderer::setClearColor(Color(0, 0, 0, 0));
    Renderer::ClearTarget();
}

void DrawMesh(Mesh& mesh) {
    mesh.Bind();
    mesh.Draw();
}

} // namespace

void ManaBarRenderableComponent::Draw(const Matrix3& view) {
    const std::shared_ptr<TransformComponent> transform = transformComponent.lock();
    if (!transform || !visible.value)
        return;
    Clear(fillTexture.lock());
    Clear(particleTexture.lock());

    // Drawn over the whole virtual screen, the renderable fills the render texture.
    const Transform saved = transform->transform.value;
    const Matrix3 bar = transform->getWorldTransform().GetMatrix();
    transform->transform.value.translation = Vector2();
    transform->transform.value.scale = kScreen;
    Renderer::setRenderTarget(fillTexture.lock());
    RenderableComponent::Draw(view);
    if (emitter)
        DrawParticles();

    Renderer::setRenderTarget(nullptr);
    if (const std::shared_ptr<Camera> camera = getCamera())
        camera->viewport.Apply();
    DrawOnScreen(bar);
    Renderer::setUniform(Renderer::FlipTexture, 0);
    transform->transform.value = saved;
}

void ManaBarRenderableComponent::DrawParticles() {
    // Only the motes: an untextured quad of the bar here would be added over the fill as a
    // solid block.
    Renderer::setRenderTarget(particleTexture.lock());
    emitter->Draw(Transform(Vector2(50.0f, 0.0f), Vector2(1.0f, 1.0f), 0.0f).GetMatrix(), Transform());
}

void ManaBarRenderableComponent::DrawOnScreen(const Matrix3& bar) {
    const std::shared_ptr<Mesh> quad = mesh.lock();
    if (!quad)
        return;
    const std::shared_ptr<RenderTexture> fill = fillTexture.lock();
    // The fill already carries the renderable's colour, and neither program's colour is reset
    // between draws: both copies are drawn untinted.
    Renderer::setProgram(GraphicsSystem::getProgram("Simple"));
    Renderer::setUniform(Renderer::ObjColor, 1.0f, 1.0f, 1.0f, 1.0f);
    Renderer::setUniform(Renderer::FlipTexture, kFlipV);
    Renderer::setUniform(Renderer::ObjMtx, bar);
    // No sheet cell: the cell of the last sheet drawn would show instead of the whole fill.
    Renderer::setUniform(Renderer::AnimMtx, Matrix3());
    Renderer::setTexture(fill);
    DrawMesh(*quad);
    // Later sprites of this program that set no flip of their own are drawn upright.
    Renderer::setUniform(Renderer::FlipTexture, 0);

    Renderer::setProgram(GraphicsSystem::getProgram("MaskedTexture"));
    Renderer::setUniform(Renderer::ObjColor, 1.0f, 1.0f, 1.0f, 1.0f);
    Renderer::setUniform(Renderer::UseRed, 0);
    Renderer::setUniform(Renderer::TextureU, 1.0f);
    Renderer::setUniform(Renderer::TextureV, 1.0f);
    Renderer::setUniform(Renderer::FlipTexture, kFlipV);
    Renderer::setUniform(Renderer::ObjMtx, bar);
    Renderer::setTexture(particleTexture.lock());
    Renderer::setSecondTexture(fill);
    Renderer::setUniform(Renderer::Tex2, 2);
    Renderer::setBlendMode(1);
    DrawMesh(*quad);
    Renderer::setBlendMode(0);
}

// The renderer's textures and render targets.
#include "graphics/GL.h"
#include "graphics/Letterbox.h"
#include "graphics/RenderTexture.h"
#include "graphics/Renderer.h"
#include "graphics/RendererState.h"

namespace Renderer {

void ForgetTexture() {
    State& s = state();
    s.texture.reset();
    s.textureObject = nullptr;
    s.textureId = 0;
}

void setTexture(const std::shared_ptr<Texture>& texture) {
    State& s = state();
    // An expired texture counts as none: a new one may be allocated at the address the raw pointer
    // still holds, and would otherwise pass for the old one and never be bound.
    const Texture* current = s.texture.expired() ? nullptr : s.textureObject;
    if (texture.get() == current)
        return;
    s.texture = texture;
    s.textureObject = texture.get();
    BindTextureId(texture ? texture->getGLTexture() : 0);
}

std::shared_ptr<Texture> getTexture() {
    return state().texture.lock();
}

void BindTextureId(unsigned id) {
    state().textureId = id;
    gl.BindTexture(GL_TEXTURE_2D, id);
    setUniform(HasTexture, id != 0 ? 1 : 0);
    // A sampler uniform takes a texture unit number, not a GL texture name, hence 1 for unit 1
    // whatever the id.
    setUniform(Tex1, id != 0 ? 1 : 0);
}

void setSecondTexture(const std::shared_ptr<Texture>& texture) {
    gl.ActiveTexture(GL_TEXTURE2);
    if (texture) {
        gl.BindTexture(GL_TEXTURE_2D, texture->getGLTexture());
        setUniform(Tex2, 2);
    } else {
        gl.BindTexture(GL_TEXTURE_2D, 0);
    }
    // BindTextureId binds on whichever unit is active, so unit 1 has to be active again before the
    // next setTexture.
    gl.ActiveTexture(GL_TEXTURE1);
}

void setRenderTarget(const std::shared_ptr<RenderTexture>& target) {
    State& s = state();
    // Same guard as in setTexture against a new target at a dead one's address.
    const RenderTexture* current = s.target.expired() ? nullptr : s.targetObject;
    if (target.get() == current)
        return;
    const Viewport& viewport = s.viewport;
    if (target && target->IsLoaded()) {
        if (viewport.width != target->getWidth() || viewport.height != target->getHeight())
            setViewport(0, 0, target->getWidth(), target->getHeight(), false, false);
        gl.BindFramebuffer(GL_FRAMEBUFFER, target->getFramebuffer());
        target->CountBind();
    } else {
        if (viewport.width != kVirtualWidth || viewport.height != kVirtualHeight)
            setViewport(0, 0, kVirtualWidth, kVirtualHeight, true, false);
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Records the target asked for, which for an unloaded one differs from the default framebuffer
    // now bound.
    s.target = target;
    s.targetObject = target.get();
}

std::shared_ptr<RenderTexture> getRenderTarget() {
    return state().target.lock();
}

} // namespace Renderer

#pragma once
#include "graphics/Texture.h"

// A colour texture with its own framebuffer and depth texture, for drawing into.
class RenderTexture : public Texture {
public:
    // Creates the GL objects; it stays unloaded when any of them cannot be made.
    RenderTexture(const std::string& name, int width, int height);
    ~RenderTexture() override;

    // Its path is no image: there is nothing to read again.
    void Reload() override {}
    // Also deletes the depth texture and the framebuffer with the colour texture.
    bool FreeTexture() override;

    unsigned getFramebuffer() const { return framebuffer; }
    unsigned getDepthTexture() const { return depthTexture; }
    // How often the renderer made it the target: an owner that left it untouched can tell
    // whether anybody drew into it since.
    unsigned getBindCount() const { return bindCount; }
    void CountBind() { ++bindCount; }

private:
    void CreateRenderTexture(int width, int height);

    unsigned framebuffer = 0;
    unsigned depthTexture = 0;
    unsigned bindCount = 0;
};

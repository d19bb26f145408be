/*
 * Builds an offscreen drawing target from three GL objects: a colour texture, a depth texture and
 * a framebuffer that ties them together. The constructor creates them in that order, and a step
 * that fails undoes the earlier ones and logs the reason. FreeTexture releases the same set, and
 * the destructor goes through it.
 */
#include "graphics/RenderTexture.h"

#include "foundation/Log.h"
#include "graphics/GL.h"

namespace {

// Acts on whichever texture is bound to GL_TEXTURE_2D, so the caller has to bind first.
void Configure(GLint filter, GLint wrap) {
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

} // namespace

RenderTexture::RenderTexture(const std::string& name_, int width_, int height_) {
    path = "This is a RenderTexture";
    name = name_;
    width = width_;
    height = height_;
    CreateRenderTexture(width_, height_);
}

RenderTexture::~RenderTexture() {
    // The base destructor can no longer reach this class's override, so the depth texture and
    // framebuffer have to be released here.
    RenderTexture::FreeTexture();
}

void RenderTexture::CreateRenderTexture(int w, int h) {
    const char* const noTexture =
        "ERROR Texture::CreateRenderTexture: OpenGL could not create a render texture";
    gl.GenTextures(1, &glTexture);
    if (glTexture == 0) {
        GetLogStream() << noTexture << std::endl;
        return;
    }
    gl.BindTexture(GL_TEXTURE_2D, glTexture);
    Configure(GL_LINEAR, GL_CLAMP_TO_BORDER);
    // The null pointer reserves storage without filling it: the contents are undefined until
    // something is cleared or drawn into it.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);

    gl.GenTextures(1, &depthTexture);
    if (depthTexture == 0) {
        gl.DeleteTextures(1, &glTexture);
        glTexture = 0;
        GetLogStream() << noTexture << std::endl;
        return;
    }
    gl.BindTexture(GL_TEXTURE_2D, depthTexture);
    Configure(GL_NEAREST, GL_CLAMP_TO_EDGE);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE,
                  nullptr);
    gl.BindTexture(GL_TEXTURE_2D, 0);

    gl.GenFramebuffers(1, &framebuffer);
    if (framebuffer == 0) {
        gl.DeleteTextures(1, &glTexture);
        gl.DeleteTextures(1, &depthTexture);
        glTexture = 0;
        depthTexture = 0;
        GetLogStream() << "ERROR Texture::CreateRenderTexture: OpenGL could not create a frame buffer"
                       << std::endl;
        return;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glTexture, 0);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
    // Set ahead of the completeness test, so that FreeTexture on the failure path runs with the
    // count in place.
    useCount = std::make_shared<unsigned>(1);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        GetLogStream() << "ERROR GraphicsSystem::CreateRenderBuffer: The buffer could not be created"
                       << std::endl;
        FreeTexture();
    }
    channels = 4;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool RenderTexture::FreeTexture() {
    // When the base call returns false, the depth texture and framebuffer are kept as well.
    if (!Texture::FreeTexture())
        return false;
    GetLogStream() << "RenderTexture::FreeTexture: Freeing OGL Framebuffer." << std::endl;
    // The GL entry point may be null; the handles are zeroed below either way.
    if (gl.DeleteTextures) {
        gl.DeleteTextures(1, &depthTexture);
        gl.DeleteFramebuffers(1, &framebuffer);
    }
    depthTexture = 0;
    framebuffer = 0;
    return true;
}

#include "graphics/Renderer.h"

#include "graphics/GL.h"
#include "graphics/Letterbox.h"
#include "platform/Window.h"

namespace Renderer {
namespace {

Viewport viewport;

void SetGLViewport(int x, int y, int width, int height) {
    // No context yet (or any more): the state is kept all the same.
    if (gl.Viewport)
        gl.Viewport(x, y, width, height);
}

} // namespace

void GetLetterboxedViewport(int width, int height, int clientWidth, int clientHeight, int out[4]) {
    const Letterbox box = ComputeLetterbox(clientWidth, clientHeight);
    out[0] = static_cast<int>(box.offsetX);
    out[1] = static_cast<int>(box.offsetY);
    out[2] = static_cast<int>(static_cast<float>(width) * box.width / static_cast<float>(kVirtualWidth));
    out[3] = static_cast<int>(static_cast<float>(height) * box.height / static_cast<float>(kVirtualHeight));
}

void setViewport(int x, int y, int width, int height, int unused, bool letterbox, bool force) {
    if (!force && width == viewport.width && height == viewport.height)
        return;
    viewport = {x, y, width, height, unused};
    if (!letterbox) {
        SetGLViewport(0, 0, width, height);
        return;
    }
    const platform::WindowSize client = platform::GetClientSize();
    int fitted[4];
    GetLetterboxedViewport(width, height, client.width, client.height, fitted);
    SetGLViewport(fitted[0], fitted[1], fitted[2], fitted[3]);
}

void setViewport(int x, int y, int width, int height, bool letterbox, bool force) {
    setViewport(x, y, width, height, 0, letterbox, force);
}

const Viewport& getViewport() {
    return viewport;
}

} // namespace Renderer

#include "graphics/DrawnArea.h"

#include "graphics/GL.h"
#include "graphics/RenderTexture.h"
#include "graphics/Renderer.h"

#include <algorithm>
#include <cmath>

namespace {

// Past a quad's corners, for rounding: rasterising touches only pixels whose centre is inside.
constexpr int kMargin = 2;

} // namespace

void DrawnArea::BindAndClear(const std::shared_ptr<RenderTexture>& drawn) {
    const std::shared_ptr<RenderTexture> last = target.lock();
    // Already bound, it may have been drawn into without a new bind.
    const bool limited = drawn && drawn->IsLoaded() && drawn == last && drawn->getBindCount() == binds &&
                         Renderer::getRenderTarget() != drawn;
    Renderer::setRenderTarget(drawn);
    if (limited) {
        gl.Enable(GL_SCISSOR_TEST);
        for (const Box& box : boxes) {
            gl.Scissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
            Renderer::ClearTarget();
        }
        gl.Disable(GL_SCISSOR_TEST);
    } else {
        Renderer::ClearTarget();
    }
    boxes.clear();
    target = drawn && drawn->IsLoaded() ? drawn : nullptr;
    binds = target.lock() ? drawn->getBindCount() : 0;
}

void DrawnArea::AddQuad(const Matrix3& placement) {
    const std::shared_ptr<RenderTexture> drawn = target.lock();
    if (!drawn)
        return;
    const float width = static_cast<float>(drawn->getWidth());
    const float height = static_cast<float>(drawn->getHeight());
    float left = width;
    float right = 0.0f;
    float bottom = height;
    float top = 0.0f;
    for (const Vector2& corner :
         {Vector2(-0.5f, -0.5f), Vector2(0.5f, -0.5f), Vector2(0.5f, 0.5f), Vector2(-0.5f, 0.5f)}) {
        // The virtual 1280 x 720 screen spans the target's viewport.
        const Vector2 at = placement * corner;
        const float x = (at.x / 1280.0f + 0.5f) * width;
        const float y = (at.y / 720.0f + 0.5f) * height;
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    // NaN fails every comparison: such a quad keeps the whole target to be cleared.
    if (!(left <= right && bottom <= top)) {
        left = 0.0f;
        right = width;
        bottom = 0.0f;
        top = height;
    }
    Box box;
    box.x0 = static_cast<int>(std::max(0.0f, std::floor(left) - kMargin));
    box.y0 = static_cast<int>(std::max(0.0f, std::floor(bottom) - kMargin));
    box.x1 = static_cast<int>(std::min(width, std::ceil(right) + kMargin));
    box.y1 = static_cast<int>(std::min(height, std::ceil(top) + kMargin));
    if (box.x0 < box.x1 && box.y0 < box.y1)
        boxes.push_back(box);
}

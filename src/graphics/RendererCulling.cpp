/*
 * Tests an object's extent, moved into view space, against the 1280 x 720 virtual screen centred
 * on the origin.
 */
#include "graphics/RendererCulling.h"

#include "graphics/RendererState.h"

#include <algorithm>

namespace Renderer {

void setCullingEnabled(bool enabled) {
    state().cullingEnabled = enabled;
}

bool isCullingEnabled() {
    return state().cullingEnabled;
}

bool IsOnScreen(const Transform& transform, const Matrix3& view) {
    if (!state().cullingEnabled)
        return true;
    const Vector2 centre = view * transform.translation;
    const float size = std::max(transform.scale.x, transform.scale.y);
    const float halfX = view.m[0] * size * 0.5f;
    const float halfY = view.m[4] * size * 0.5f;
    // Touching an edge counts as visible: at view scale 1, size 100 gives half 50, so centre x 690
    // passes and 691 fails.
    return !(centre.x - halfX > 640.0f || centre.x + halfX < -640.0f || centre.y - halfY > 360.0f ||
             centre.y + halfY < -360.0f);
}

} // namespace Renderer

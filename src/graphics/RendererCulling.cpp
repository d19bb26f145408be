#include "graphics/RendererCulling.h"

namespace Renderer {
namespace {
bool cullingEnabled = true;
} // namespace

void setCullingEnabled(bool enabled) {
    cullingEnabled = enabled;
}

bool isCullingEnabled() {
    return cullingEnabled;
}

} // namespace Renderer

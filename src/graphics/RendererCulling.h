#pragma once

// Whether the renderer culls objects outside the virtual screen. On at program start; the
// level-start hook turns it on in levels and off in menus and other screens.
namespace Renderer {

void setCullingEnabled(bool enabled);
bool isCullingEnabled();

} // namespace Renderer

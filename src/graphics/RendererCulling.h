#pragma once
#include "foundation/Matrix3.h"
#include "foundation/Transform.h"

// Whether the renderer culls objects outside the virtual screen. On at program start; the
// level-start hook turns it on in levels and off in menus and other screens.
namespace Renderer {

void setCullingEnabled(bool enabled);
bool isCullingEnabled();

// Whether an object may show on the virtual screen: its centre through the view, with half its
// larger scale (scaled by the view) as its extent on both axes. Rotation is ignored. Always true
// while culling is off.
bool IsOnScreen(const Transform& transform, const Matrix3& view);

} // namespace Renderer

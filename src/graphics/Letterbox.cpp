/*
 * Fits the 16:9 virtual screen into a client area and turns the result into a matrix; the matrix
 * step relies on the zero size returned for an empty area to avoid dividing by it.
 */
#include "graphics/Letterbox.h"

#include "foundation/MathUtils.h"

Letterbox ComputeLetterbox(int clientWidth, int clientHeight) {
    Letterbox box;
    if (clientWidth <= 0 || clientHeight <= 0)
        return box;
    constexpr float kRatio = 16.0f / 9.0f;
    const float w = static_cast<float>(clientWidth);
    const float h = static_cast<float>(clientHeight);
    const float ratio = w / h;
    const float difference = kRatio - ratio;
    // Near-equal ratios keep the full area, so rounding leaves no sliver of a bar.
    if (math::IsNearZero(difference)) {
        box.width = w;
        box.height = h;
    } else if (ratio < kRatio) {
        box.width = w;
        // 1280 x 1024 gives height 720 and bars of 152.
        box.height = w / kRatio;
        box.offsetY = (h - box.height) * 0.5f;
    } else {
        // 2560 x 1080 gives width 1920 and bars of 320.
        box.width = h * kRatio;
        box.height = h;
        box.offsetX = (w - box.width) * 0.5f;
    }
    return box;
}

Matrix3 ComputeLetterboxMatrix(int clientWidth, int clientHeight) {
    Matrix3 matrix;
    const Letterbox box = ComputeLetterbox(clientWidth, clientHeight);
    if (box.width <= 0.0f || box.height <= 0.0f)
        return matrix;
    matrix.m[0] = static_cast<float>(kVirtualWidth) / box.width;
    matrix.m[4] = static_cast<float>(kVirtualHeight) / box.height;
    matrix.m[2] = -box.offsetX;
    matrix.m[5] = -box.offsetY;
    return matrix;
}

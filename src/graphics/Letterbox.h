#pragma once
#include "foundation/Matrix3.h"

// The 1280 x 720 virtual screen fitted into a client area: the largest 16:9 rectangle centred in
// it, with bars left and right (wider area) or top and bottom (taller area).
struct Letterbox {
    float width = 0.0f; // fitted rectangle, in window pixels
    float height = 0.0f;
    float offsetX = 0.0f; // left bar width
    float offsetY = 0.0f; // top bar height
};

inline constexpr int kVirtualWidth = 1280;
inline constexpr int kVirtualHeight = 720;

// An empty client area (a minimised window) fits nothing: everything reads 0.
Letterbox ComputeLetterbox(int clientWidth, int clientHeight);

// Scale (1280 / fitted width, 720 / fitted height) and translation (-left bar, -top bar); the
// translation is in window pixels. The identity for an empty client area.
Matrix3 ComputeLetterboxMatrix(int clientWidth, int clientHeight);

/*
 * Builds the disc as a closed run of wedges round the origin, each with one triangle out to the
 * inner radius and two filling the band beyond it.
 */
#include "graphics/Circle.h"

#include <cmath>

Circle::Circle(float scale, std::uint32_t ci, std::uint32_t co, float k) {
    StartBuildingMesh();
    const float radius = 0.5f * scale;
    float qx = radius;
    float qy = 0.0f;
    // 101 steps, the first one degenerate, so the ring closes on itself.
    for (int i = 0; i <= 100; ++i) {
        // A hundredth of a full turn per step: i = 25 is 90 degrees.
        const float angle = static_cast<float>(i) * 0.06283186f;
        const float px = radius * std::cos(angle);
        const float py = radius * std::sin(angle);
        AddTriangle({0, 0, ci, 0, 1}, {qx * k, qy * k, ci, 1, 1}, {px * k, py * k, ci, 0, 0});
        AddTriangle({qx * k, qy * k, ci, 0, 1}, {px, py, co, 1, 1}, {px * k, py * k, ci, 0, 0});
        AddTriangle({qx * k, qy * k, ci, 0, 1}, {qx, qy, co, 1, 1}, {px, py, co, 0, 0});
        qx = px;
        qy = py;
    }
    Upload();
}

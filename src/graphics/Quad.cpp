/*
 * Fills the mesh with a square of side 2s and uploads it.
 */
#include "graphics/Quad.h"

Quad::Quad(float s, std::uint32_t c) {
    StartBuildingMesh();
    AddTriangle({-s, s, c, 0, 0}, {-s, -s, c, 0, 1}, {s, -s, c, 1, 1});
    AddTriangle({s, -s, c, 1, 1}, {s, s, c, 1, 0}, {-s, s, c, 0, 0});
    Upload();
}

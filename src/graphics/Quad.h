#pragma once
#include "graphics/Mesh.h"

// A centred square of two counter-clockwise triangles; v grows downwards, so the top edge samples
// the first image row.
class Quad : public Mesh {
public:
    // An empty quad, filled by its maker.
    Quad() = default;
    Quad(float halfSize, std::uint32_t color);
};

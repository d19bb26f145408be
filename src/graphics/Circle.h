#pragma once
#include "graphics/Mesh.h"

// A disc of radius 0.5 x scale: an inner disc in the centre colour, then a ring from the inner
// radius (inner ratio x radius) to the edge, blending to the edge colour. Always 909 vertices.
class Circle : public Mesh {
public:
    Circle(float scale, std::uint32_t centreColor, std::uint32_t edgeColor, float innerRatio);
};

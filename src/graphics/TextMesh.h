#pragma once
#include "graphics/Mesh.h"

// One glyph quad of six (x, y, u, v) vertices in a dynamic buffer that the font code refills for
// every character. It keeps its GL objects for the program's lifetime.
class TextMesh : public Mesh {
public:
    TextMesh();
    ~TextMesh() override;
};

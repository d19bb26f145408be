#pragma once
#include "graphics/Mesh.h"

// A dynamic buffer of six vertices per segment for trail strips, in the static vertex layout with
// its own stride. It keeps its GL objects for the program's lifetime.
class TailMesh : public Mesh {
public:
    TailMesh(int segments, int floatsPerVertex);
    ~TailMesh() override;

    int getSegments() const { return segments; }
    int getFloatsPerVertex() const { return floatsPerVertex; }

private:
    int segments;
    int floatsPerVertex;
};

#pragma once
#include "graphics/Quad.h"

// A unit quad with three per-instance buffers (advancing once per instance) for the instanced
// particle draws: A (location 3, 4 floats), B (location 4, 1 float), C (location 5, 4 floats).
class IntancedRenderMesh : public Quad {
public:
    IntancedRenderMesh();
    ~IntancedRenderMesh() override;

    unsigned getInstanceBufferA() const { return instanceBufferA; }
    unsigned getInstanceBufferB() const { return instanceBufferB; }
    unsigned getInstanceBufferC() const { return instanceBufferC; }

private:
    void CreateInstanceBuffers();

    unsigned instanceBufferA = 0;
    unsigned instanceBufferC = 0;
    unsigned instanceBufferB = 0;
};

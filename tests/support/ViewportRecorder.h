#pragma once
// Stands in for glViewport in the function table, so tests can read the viewports that were set.
#include "graphics/GL.h"

#include <vector>

struct GLViewportCall {
    int x, y, width, height;
    bool operator==(const GLViewportCall&) const = default;
};

inline std::vector<GLViewportCall> viewportCalls;

inline void APIENTRY RecordViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    viewportCalls.push_back({x, y, width, height});
}

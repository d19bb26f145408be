/*
 * Holds the one function table and fills it by name from the list in the header.
 */
#include "graphics/GL.h"

#include <string>

GLFunctions gl;

namespace {

void* Find(const char* name, GLProcLookup lookup, GLProcLookup fallback) {
    void* address = lookup ? lookup(name) : nullptr;
    // Also reached when no lookup was given, so the fallback can serve alone.
    if (!address && fallback)
        address = fallback(name);
    return address;
}

} // namespace

int LoadGLFunctions(GLProcLookup lookup, GLProcLookup fallback) {
    int missing = 0;
#define QUELLON_GL_LOAD(type, name)                                                                          \
    gl.name = reinterpret_cast<type>(Find("gl" #name, lookup, fallback));                                    \
    if (!gl.name)                                                                                            \
        ++missing;
    // Expands to one lookup per entry; Clear is asked for as "glClear".
    QUELLON_GL_FUNCTIONS(QUELLON_GL_LOAD)
#undef QUELLON_GL_LOAD
    return missing;
}

void ClearGLFunctions() {
    // The members' default initialisers make this all nulls.
    gl = GLFunctions{};
}

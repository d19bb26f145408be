#pragma once
// OpenGL contexts on the game window, through SDL: the context itself, entry point lookup, the
// swap interval and the buffer swap. The pixel format is fixed when the window is created.
#include <string>

struct SDL_Window;

namespace platform {

struct GLContextVersion {
    int major = 3;
    int minor = 3;
    bool core = true;
    bool forwardCompatible = true;
};

using GLContextHandle = void*;

// A context of the given version on the window, made current; null on failure (see LastGLError).
GLContextHandle CreateGLContext(SDL_Window* window, const GLContextVersion& version);
// Makes the context current on the window; a null context releases the current one.
bool MakeGLContextCurrent(SDL_Window* window, GLContextHandle context);
void DeleteGLContext(GLContextHandle context);

// The address of a GL entry point of the current context's driver, or null.
void* GetGLProcAddress(const char* name);
// The same name looked up among the exports of the GL library itself, or null.
void* GetGLLibraryExport(const char* name);

// 0 off, 1 wait for the vertical blank. False when the driver refuses (headless drivers do).
bool SetSwapInterval(int interval);
void SwapGLBuffers(SDL_Window* window);

std::string LastGLError();

} // namespace platform

/*
 * Puts SDL's OpenGL context calls behind an opaque handle and turns its status codes into bools.
 * Entry points can be looked up in two ways: through SDL, or directly in the GL library's exports.
 */
#include "platform/GLContext.h"

#include <SDL.h>
#include <dlfcn.h>

namespace platform {
namespace {

void* LibraryHandle() {
    // Runs once, on first use. A failed load is remembered too, so later lookups return null
    // without retrying.
    static void* handle = [] {
        void* library = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            library = dlopen("libOpenGL.so.0", RTLD_NOW | RTLD_LOCAL);
        return library;
    }();
    return handle;
}

} // namespace

GLContextHandle CreateGLContext(SDL_Window* window, const GLContextVersion& version) {
    if (!window) {
        // Sets a reason, so LastGLError doesn't report an older error.
        SDL_SetError("no window");
        return nullptr;
    }
    // SDL reads these attributes when it creates a context, so they must be set before the call
    // below.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, version.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, version.minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        version.core ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS,
                        version.forwardCompatible ? SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG : 0);
    return SDL_GL_CreateContext(window);
}

bool MakeGLContextCurrent(SDL_Window* window, GLContextHandle context) {
    // Releasing passes null for the window as well as the context.
    return SDL_GL_MakeCurrent(context ? window : nullptr, static_cast<SDL_GLContext>(context)) == 0;
}

void DeleteGLContext(GLContextHandle context) {
    if (context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

void* GetGLProcAddress(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

void* GetGLLibraryExport(const char* name) {
    void* library = LibraryHandle();
    return library ? dlsym(library, name) : nullptr;
}

bool SetSwapInterval(int interval) {
    return SDL_GL_SetSwapInterval(interval) == 0;
}

void SwapGLBuffers(SDL_Window* window) {
    if (window)
        SDL_GL_SwapWindow(window);
}

std::string LastGLError() {
    const char* error = SDL_GetError();
    return error ? error : "";
}

} // namespace platform

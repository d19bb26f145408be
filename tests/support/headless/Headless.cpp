#include "support/headless/Headless.h"

#include <cstdlib>
#include <dlfcn.h>

namespace {

// SDL unloads Mesa's libraries at exit, which makes LeakSanitizer blame an unknown module;
// keeping them mapped lets it symbolise (and not report) their allocations.
struct KeepGlLibrariesMapped {
    KeepGlLibrariesMapped() {
        const char* libraries[] = {"libEGL_mesa.so.0", "libGLX_mesa.so.0",
                                   "libglapi.so.0",    "libEGL.so.1",
                                   "libGL.so.1",       "libGLX.so.0",
                                   "libOpenGL.so.0",   "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"};
        for (const char* library : libraries)
            dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
} keepGlLibrariesMapped;

} // namespace

void UseHeadlessDrivers(bool overwrite) {
    setenv("SDL_VIDEODRIVER", "offscreen", overwrite ? 1 : 0);
    setenv("SDL_AUDIODRIVER", "dummy", overwrite ? 1 : 0);
    // llvmpipe's rasteriser threads: tests draw small frames, many processes run at once, and
    // LeakSanitizer's exit-time check can crash while those threads are torn down.
    setenv("LP_NUM_THREADS", "0", 0);
}

std::string MakeTemporaryFolder(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "XXXXXX";
    if (!mkdtemp(pattern.data()))
        return "";
    return pattern;
}

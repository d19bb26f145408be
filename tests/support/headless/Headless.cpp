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

// LeakSanitizer's own record of dynamic TLS goes stale once Mesa's drivers are loaded (their TLS
// blocks come and go with each context), and its exit-time scan then crashes reading it. The
// sanitizer reads this hook before main; it is inert in builds without sanitizers.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

void UseHeadlessDrivers(bool overwrite) {
    setenv("SDL_VIDEODRIVER", "offscreen", overwrite ? 1 : 0);
    setenv("SDL_AUDIODRIVER", "dummy", overwrite ? 1 : 0);
    // Mesa's software renderer starts a thread per core in every context; with many test
    // processes at once those threads only fight over the cores, so one is enough.
    setenv("LP_NUM_THREADS", "1", 0);
}

std::string MakeTemporaryFolder(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "XXXXXX";
    if (!mkdtemp(pattern.data()))
        return "";
    return pattern;
}

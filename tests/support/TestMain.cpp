// Shared main() of every test executable: headless drivers and a throw-away home folder,
// so no test reaches a display, a sound card or the user's real save folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <string>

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

std::string MakeTemporaryHome() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quellon-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return "/tmp";
    return pattern;
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string home = MakeTemporaryHome();
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    if (home != "/tmp")
        std::filesystem::remove_all(home, ignored);
    return result;
}

// Shared main() of every test executable: headless drivers and a throw-away home folder,
// so no test reaches a display, a sound card or the user's real save folder.
#include "support/headless/Headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    UseHeadlessDrivers(false);
    std::string home = MakeTemporaryFolder("quellon-test-");
    const bool temporary = !home.empty();
    if (!temporary)
        home = "/tmp";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    if (temporary)
        std::filesystem::remove_all(home, ignored);
    return result;
}

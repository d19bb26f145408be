// The shipped level initializer in the sandbox: the backgrounds, the motes and the standing objects
// come once per level start, also after a restart.
#include "app/Application.h"
#include "objects/Entity.h"
#include "objects/Factory.h"

#include "AppDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

size_t LiveCount(const std::string& name) {
    size_t count = 0;
    for (const auto& entity : Factory::FindObjects(name))
        count += entity->isAlive() ? 1 : 0;
    return count;
}

TEST(SandboxLevelInitializerTest, EachLevelStartBuildsItsObjectsOnce) {
    int starts = 0;
    EXPECT_TRUE(RunSandboxFrames([&](const LogicUpdateEvent& event) {
        if (event.frame != 5)
            return true;
        ++starts;
        SCOPED_TRACE(starts);
        EXPECT_EQ(LiveCount("forest_background"), 4u);
        EXPECT_EQ(LiveCount("AmbientParticles"), 1u);
        EXPECT_EQ(LiveCount("LevelDataStorage"), 1u);
        EXPECT_EQ(LiveCount("Editor_BGSound"), 1u);
        EXPECT_EQ(LiveCount("LevelInitializer"), 0u);
        if (starts == 1)
            Application::getInstance().restart();
        return starts < 2;
    }));
    EXPECT_EQ(starts, 2);
}

} // namespace

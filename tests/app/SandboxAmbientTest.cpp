// The shipped sandbox's ambient life, run by the real game on the bundled data: seeds are
// released at the view's edges and puff, and ships cross the sky from the first frame.
#include "game/ambient/DandelionComponent.h"
#include "game/ambient/DandelionSystemComponent.h"
#include "game/ambient/MenuMovingShipsComponent.h"
#include "game/ambient/ScreenInsectsSystemComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"

#include "AppDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Gives null when no object has that name, so callers test the result before they use it.
template <class T> std::shared_ptr<T> On(const char* name) {
    const std::shared_ptr<Entity> object = Factory::FindObject(name);
    return object ? object->GetComponent<T>() : nullptr;
}

int Released(const DandelionSystemComponent& system) {
    // The pool holds weak references. A seed whose object is gone fails to lock and is left out,
    // and a living one counts in whatever state it is, except "Inactive".
    return static_cast<int>(std::count_if(system.pool.begin(), system.pool.end(), [](const auto& seed) {
        const auto live = seed.lock();
        return live && !live->IsCurrentState("Inactive");
    }));
}

int Flying(const MenuMovingShipsComponent& ships) {
    return static_cast<int>(
        std::count_if(ships.ships.begin(), ships.ships.end(), [](const auto& ship) { return ship.in_use; }));
}

TEST(SandboxAmbientTest, SeedsDriftAndShipsFlyFromTheFirstFrame) {
    // These starting values fail the expectations below, so a system that is never found fails the
    // test instead of passing unmeasured.
    int shipsAfterFirstFrame = -1;
    int seedsAfterFourSeconds = -1;
    std::size_t pool = 0;
    std::size_t insects = 0;
    EXPECT_TRUE(RunSandboxFrames([&](const LogicUpdateEvent& event) {
        if (event.frame == 2)
            if (const auto ships = On<MenuMovingShipsComponent>("menu_ships"))
                shipsAfterFirstFrame = Flying(*ships);
        // At about 60 frames a second, frame 240 is four seconds in. It is also the frame on which
        // the callback returns false, so this sample is the last thing taken from the run.
        if (event.frame == 240) {
            if (const auto system = On<DandelionSystemComponent>("DandelionSystem")) {
                pool = system->pool.size();
                seedsAfterFourSeconds = Released(*system);
            }
            // Only the sum of the two pools is checked, so moving insects from one to the other
            // keeps the test passing.
            if (const auto system = On<ScreenInsectsSystemComponent>("ScreenInsectSystem"))
                insects = system->screen_pool.size() + system->level_pool.size();
        }
        return event.frame < 240;
    }));
    EXPECT_GT(shipsAfterFirstFrame, 0);
    EXPECT_EQ(pool, 12u);
    EXPECT_GE(seedsAfterFourSeconds, 2);
    EXPECT_EQ(insects, 10u);
    const std::string log = ReadEngineLog();
    // Each entry is text that must not appear in the log; on a match the whole log is printed.
    for (const char* line :
         {"WARNING DandelionSystemComponent", "WARNING ScreenInsectsSystemComponent",
          "WARNING MenuMovingShipsComponent", "WARNING DandelionComponent", "archetype\"zz_",
          "archetype\"DandelionSystem", "archetype\"ScreenInsectSystem", "archetype\"menu_ships"})
        EXPECT_EQ(log.find(line), std::string::npos) << log;
}

} // namespace

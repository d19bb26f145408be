#pragma once
// Runs a check inside a level of the player fixture, once it has settled.
#include "../player/PlayerDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Runs `check` at frame 5 of the state.
inline void InLevel(const std::string& state, const std::function<void()>& check) {
    PlayerDriver driver;
    bool checked = false;
    driver.script = [&](int frame) {
        if (frame == 5) {
            check();
            checked = true;
            PlayerDriver::Quit();
        }
    };
    driver.Run(state);
    EXPECT_TRUE(checked) << state;
}

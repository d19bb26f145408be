/*
 * Runs SetControlType through a table of current and requested types and checks three effects
 * together: the stored ControlType, the broadcast with its old and new type, and the cursor
 * confinement kept by WindowManager. Each row sets all three up again, so no row depends on the
 * one before.
 */
#include "app/ControlType.h"
#include "app/WindowManager.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ControlTypeTest : public WindowTest {};

TEST_F(ControlTypeTest, ChangesAreBroadcastAndRuleTheCursorConfinement) {
    struct Case {
        unsigned char current;
        unsigned char requested;
        bool sent;
        unsigned char result;
        bool confined;
    };
    const Case cases[] = {
        {kControlKeyboardMouse, kControlController, true, kControlController, false},
        {kControlController, kControlKeyboardMouse, true, kControlKeyboardMouse, true},
        // A mouse key (device 0) is keyboard and mouse play, not a change to 0.
        {kControlController, 0, true, kControlKeyboardMouse, true},
        {kControlKeyboardMouse, 0, false, kControlKeyboardMouse, false},
        {kControlUnknown, kControlKeyboardMouse, true, kControlKeyboardMouse, true},
        {kControlController, kControlController, false, kControlController, false},
    };
    for (const Case& c : cases) {
        ControlType = c.current;
        // Starts the row unconfined, so a true at the end can only come from SetControlType. The
        // row that asks for device 0 under keyboard and mouse ends false: without a change of type
        // the confinement is left alone.
        WindowManager::SetCursorConfinement(false);
        broadcasts.controlTypes.clear();
        SetControlType(c.requested);
        EXPECT_EQ(ControlType, c.result) << int(c.current) << " -> " << int(c.requested);
        ASSERT_EQ(broadcasts.controlTypes.size(), c.sent ? 1u : 0u)
            << int(c.current) << " -> " << int(c.requested);
        if (c.sent) {
            EXPECT_EQ(broadcasts.controlTypes[0].previousType, c.current);
            EXPECT_EQ(broadcasts.controlTypes[0].newType, c.result);
        }
        EXPECT_EQ(WindowManager::GetCursorConfinement(), c.confined)
            << int(c.current) << " -> " << int(c.requested);
    }
}

} // namespace

/*
 * Drives FrameRateController with a fake clock, so that durations come from set advances and not
 * from the speed of the machine. A frame is BeginFrame, an advance of the clock, then EndFrame,
 * after which the duration, the frame rate and the counter are read.
 */
#include "app/FrameRateController.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

namespace {

// The controller's state is static and outlives a test, so it is reset on both sides: a limiter
// switched off in one test must not reach the next.
class FrameRateControllerTest : public testing::Test {
protected:
    void SetUp() override { FrameRateController::Reset(); }
    void TearDown() override { FrameRateController::Reset(); }

    FakeClock clock;
};

TEST_F(FrameRateControllerTest, MeasuredDurationBecomesNextDtClampedToOneThirtieth) {
    struct Case {
        double workMilliseconds;
        bool limiter;
        double expectedDuration;
        double expectedFps;
    };
    const Case cases[] = {
        {50.0, false, 1.0 / 30.0, 30.0}, // too slow: clamped
        {20.0, false, 0.020, 50.0},
        {4.0, false, 0.004, 250.0},
        {20.0, true, 0.020, 50.0}, // already above 1/60 s: the limiter does not wait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.workMilliseconds << " ms, limiter " << c.limiter);
        FrameRateController::SetLimiter(c.limiter);
        FrameRateController::BeginFrame();
        clock.AdvanceMilliseconds(c.workMilliseconds);
        FrameRateController::EndFrame();
        EXPECT_NEAR(FrameRateController::getLastFrameDuration(), c.expectedDuration, 1e-9);
        EXPECT_NEAR(FrameRateController::getFramesPerSecond(), c.expectedFps, 1e-6);
    }
}

// SetLimiter is not called, so this relies on Reset leaving the limiter on.
TEST_F(FrameRateControllerTest, LimiterHoldsAShortFrameBeyondOneSixtieth) {
    FrameRateController::BeginFrame();
    clock.AdvanceMilliseconds(5.0);
    clock.AdvanceOnEveryReading(100); // the spin reads the clock again and again
    FrameRateController::EndFrame();
    const double duration = FrameRateController::getLastFrameDuration();
    EXPECT_GT(duration, 1.0 / 60.0);
    // The wait may overshoot 1/60 s, about 16.67 ms, by less than 0.5 ms.
    EXPECT_LT(duration, 1.0 / 60.0 + 0.0005);
    EXPECT_NEAR(FrameRateController::getFramesPerSecond(), 1.0 / duration, 1e-9);
}

TEST_F(FrameRateControllerTest, CountsFramesUntilAStateResetsTheCounter) {
    // With the limiter on, each 1 ms frame would be held beyond 1/60 s, and the 0.001 s checked at
    // the end would not come out.
    FrameRateController::SetLimiter(false);
    for (int i = 0; i < 3; ++i) {
        FrameRateController::BeginFrame();
        clock.AdvanceMilliseconds(1.0);
        FrameRateController::EndFrame();
    }
    EXPECT_EQ(FrameRateController::getFrameCounter(), 3u);
    FrameRateController::ResetFrameCounter();
    EXPECT_EQ(FrameRateController::getFrameCounter(), 0u);
    EXPECT_EQ(FrameRateController::getFrameStart(), 0.0);
    // The measured duration survives the reset: the state's first frame carries it as its dt.
    EXPECT_NEAR(FrameRateController::getLastFrameDuration(), 0.001, 1e-9);
}

} // namespace

/*
 * Tests a cooldown that adds up elapsed time until it reaches its duration and then reports ready
 * until reset. The stopped flag overrides readiness, and loading takes a bare JSON number.
 */
#include "foundation/CoolDown.h"

#include "ValueTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(CoolDownTest, BecomesReadyOnceTheDurationIsReachedAndStopsCounting) {
    CoolDown cd;
    cd.Load(ParseJson("0.5"));
    EXPECT_FLOAT_EQ(cd.duration, 0.5f);

    cd.Update(0.2f);
    cd.Update(0.2f);
    EXPECT_FALSE(cd.isReady());
    cd.Update(0.2f);
    EXPECT_TRUE(cd.isReady());
    EXPECT_FLOAT_EQ(cd.elapsed, 0.6f);
    // Once ready, further updates leave elapsed at 0.6 instead of raising it to 0.8.
    cd.Update(0.2f);
    EXPECT_FLOAT_EQ(cd.elapsed, 0.6f);

    cd.Reset();
    EXPECT_FALSE(cd.isReady());
    EXPECT_EQ(cd.elapsed, 0.0f);
    cd.Update(0.5f);
    EXPECT_TRUE(cd.isReady());
}

TEST(CoolDownTest, StoppedNeverReportsReady) {
    CoolDown cd;
    cd.duration = 1.0f;
    cd.elapsed = 5.0f;
    cd.stopped = true;
    cd.Update(1.0f);
    EXPECT_FALSE(cd.isReady());
    EXPECT_EQ(cd.elapsed, 5.0f);

    // Even a ready flag set by hand stays hidden while stopped, and shows again once stopped is
    // cleared.
    cd.ready = true;
    EXPECT_FALSE(cd.isReady());
    cd.stopped = false;
    EXPECT_TRUE(cd.isReady());
}

TEST(CoolDownTest, NonPositiveDurationFiresOnFirstUpdate) {
    CoolDown cd;
    EXPECT_FALSE(cd.isReady());
    cd.Update(0.0f);
    EXPECT_TRUE(cd.isReady());
}

TEST(CoolDownTest, MissingKeyKeepsTheDurationAndNothingIsSaved) {
    CoolDown cd;
    cd.duration = 2.0f;
    const Json::Value object = ParseJson(R"({"other": 1, "bad": "x"})");
    // Indexing a const Json::Value with an absent key yields null, which Load takes as nothing to
    // change.
    cd.Load(object["shoot_cooldown"]);
    EXPECT_EQ(cd.duration, 2.0f);
    EXPECT_THROW(cd.Load(object["bad"]), std::exception);
    EXPECT_EQ(cd.duration, 2.0f);
    EXPECT_TRUE(cd.Save().isNull());
}

} // namespace

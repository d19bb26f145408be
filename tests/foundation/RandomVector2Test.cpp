/*
 * Pins how a random vector is made from the shared generator: which component takes which draw,
 * how many draws a call uses and which values it can give. The tests reseed to replay a known
 * sequence, so an added or reordered draw in the function shows up as a failure.
 */
#include "foundation/Utils.h"

#include "ValueTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(RandomVector2Test, DrawsYFirstThenX) {
    platform::SeedRandom(1234);
    const int first = platform::Random();
    const int second = platform::Random();

    // Over a range of 32767 each draw comes out unchanged.
    platform::SeedRandom(1234);
    const Vector2 v = Utils::GetRandomVector2(Vector2(0, 0), Vector2(32767, 32767));
    EXPECT_EQ(v, Vector2(static_cast<float>(second), static_cast<float>(first)));
}

TEST(RandomVector2Test, StaysWithinTheBox) {
    struct Case {
        Vector2 min, max;
    } cases[] = {
        {{-10, 5}, {10, 6}},
        {{3, 3}, {-3, -3}}, // reversed bounds give values between the two
        {{0, 100}, {0.5f, 1000}},
    };
    platform::SeedRandom(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.min) + " to " + ::testing::PrintToString(c.max));
        for (int i = 0; i < 200; ++i) {
            const Vector2 v = Utils::GetRandomVector2(c.min, c.max);
            // The limits are ordered here because the second box has its bounds reversed: (3, 3)
            // to (-3, -3) is checked as -3 to 3.
            EXPECT_GE(v.x, std::min(c.min.x, c.max.x));
            EXPECT_LE(v.x, std::max(c.min.x, c.max.x));
            EXPECT_GE(v.y, std::min(c.min.y, c.max.y));
            EXPECT_LE(v.y, std::max(c.min.y, c.max.y));
        }
    }
}

TEST(RandomVector2Test, EqualBoundsGiveTheMinimumAndStillTakeTwoDraws) {
    platform::SeedRandom(77);
    platform::Random();
    platform::Random();
    const int third = platform::Random();

    platform::SeedRandom(77);
    EXPECT_EQ(Utils::GetRandomVector2(Vector2(4, -2), Vector2(4, -2)), Vector2(4, -2));
    // The next draw must be the third of the sequence, so equal bounds may not skip the generator.
    EXPECT_EQ(platform::Random(), third);
}

TEST(RandomVector2Test, ExtremeDrawsReachTheBounds) {
    // Only y can be pinned, as it takes the first draw: 0 gives -5 and 32767 gives 5. The x bounds
    // are equal, so the second draw does not matter.
    for (const auto& [draw, expected] : {std::pair{0, Vector2(1, -5)}, std::pair{32767, Vector2(1, 5)}}) {
        SCOPED_TRACE(draw);
        platform::SeedRandom(SeedForFirstDraw(draw));
        EXPECT_EQ(Utils::GetRandomVector2(Vector2(1, -5), Vector2(1, 5)), expected);
    }
}

} // namespace

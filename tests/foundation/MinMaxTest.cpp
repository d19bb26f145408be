/*
 * Covers a minimum and maximum pair of numbers, vectors or colors. It is stored either as a
 * two-element array or as two keys in a larger object, and the two forms treat a missing bound
 * differently. The last tests draw random values by interpolating between the bounds, which
 * depends on the seeded platform generator.
 */
#include "foundation/MinMax.h"

#include "ValueTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(MinMaxTest, ArrayFormLoadsOnlyThePresentBounds) {
    struct Case {
        const char* json;
        float min, max;
    } cases[] = {
        {"[2, 5]", 2, 5}, {"[3]", 3, 3}, {"[]", 7, 8}, {"null", 7, 8}, {"[4, 6, 9]", 4, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Min_Max<float> range(7, 8);
        // A single element sets both bounds, elements past the second are ignored, and an empty
        // array or null keeps 7 and 8.
        range.Load(ParseJson(c.json));
        EXPECT_EQ(range.min, c.min);
        EXPECT_EQ(range.max, c.max);
    }

    Min_Max<Color> colors(Color(1, 1, 1, 1), Color(2, 2, 2, 2));
    // The one element is applied to both bounds, but each keeps its own remaining channels: 1 in
    // the minimum and 2 in the maximum.
    colors.Load(ParseJson(R"([{"r": 9}])"));
    EXPECT_EQ(colors.min, Color(9, 1, 1, 1));
    EXPECT_EQ(colors.max, Color(9, 2, 2, 2));

    Min_Max<unsigned> counts(1, 2);
    EXPECT_THROW(counts.Load(ParseJson("[-1, 3]")), std::exception);
    // The first element throws before the second is read, so the maximum is still 2 and not 3.
    EXPECT_EQ(counts.max, 2u);
}

TEST(MinMaxTest, SaveWritesTheArrayForm) {
    const Json::Value floats = Min_Max<float>(2, 5).Save();
    EXPECT_EQ(floats, ParseJson("[2.0, 5.0]"));
    // Whole floats must stay real numbers, since JsonCpp does not consider 2 and 2.0 equal.
    EXPECT_EQ(floats[0].type(), Json::realValue);
    EXPECT_EQ(Min_Max<unsigned>(1, 4).Save()[1].type(), Json::uintValue);

    const Min_Max<Color> colors(Color(0, 0, 0, 0), Color());
    const Json::Value saved = colors.Save();
    EXPECT_EQ(saved,
              ParseJson(R"([{"r": 0, "g": 0, "b": 0, "a": 0}, {"r": 255, "g": 255, "b": 255, "a": 255}])"));
    Min_Max<Color> back;
    back.Load(saved);
    EXPECT_EQ(back.min, colors.min);
    EXPECT_EQ(back.max, colors.max);
}

TEST(MinMaxTest, KeyPairFormWithOnlyTheMinimum) {
    const Json::Value object = ParseJson(R"({"lifetime_min": 2, "size_min": [1, 1], "tint_min": {"g": 0}})");

    Min_Max<float> lifetime(5, 9);
    // The keys are the name plus "_min" and "_max". When the second is absent, the outcome depends
    // on the type: float and Color keep their old maximum, while unsigned and Vector2 fall back to
    // zero.
    Utils::LoadMinMax("lifetime", lifetime, object);
    EXPECT_EQ(lifetime.min, 2.0f);
    EXPECT_EQ(lifetime.max, 9.0f); // kept

    Min_Max<unsigned> count(5, 9);
    Utils::LoadMinMax("lifetime", count, object);
    EXPECT_EQ(count.min, 2u);
    EXPECT_EQ(count.max, 0u); // reset

    Min_Max<Vector2> size(Vector2(5, 5), Vector2(9, 9));
    Utils::LoadMinMax("size", size, object);
    EXPECT_EQ(size.min, Vector2(1, 1));
    EXPECT_EQ(size.max, Vector2(0, 0)); // reset

    Min_Max<Color> tint(Color(5, 5, 5, 5), Color(9, 9, 9, 9));
    Utils::LoadMinMax("tint", tint, object);
    // Only green is given, so the other channels keep the 5 they had before the load.
    EXPECT_EQ(tint.min, Color(5, 0, 5, 5));
    EXPECT_EQ(tint.max, Color(9, 9, 9, 9)); // kept
}

TEST(MinMaxTest, KeyPairFormRoundTrips) {
    Json::Value object = ParseJson(R"({"other": 1, "speed_min": "replaced"})");
    // The text stored under "speed_min" is overwritten whatever its kind, and unrelated members
    // stay.
    Utils::SaveMinMax("speed", Min_Max<float>(1.5f, 3), object);
    Utils::SaveMinMax("count", Min_Max<unsigned>(2, 4), object);
    Utils::SaveMinMax("dir", Min_Max<Vector2>(Vector2(1, 2), Vector2(3, 4)), object);
    Utils::SaveMinMax("tint", Min_Max<Color>(Color(1, 2, 3, 4), Color()), object);
    EXPECT_EQ(object["other"], Json::Value(1));
    EXPECT_EQ(object["speed_min"], Json::Value(1.5));

    Min_Max<float> speed;
    Min_Max<unsigned> count;
    Min_Max<Vector2> dir;
    Min_Max<Color> tint;
    Utils::LoadMinMax("speed", speed, object);
    Utils::LoadMinMax("count", count, object);
    Utils::LoadMinMax("dir", dir, object);
    Utils::LoadMinMax("tint", tint, object);
    EXPECT_EQ(speed.min, 1.5f);
    EXPECT_EQ(speed.max, 3.0f);
    EXPECT_EQ(count.min, 2u);
    EXPECT_EQ(count.max, 4u);
    EXPECT_EQ(dir.max, Vector2(3, 4));
    EXPECT_EQ(tint.min, Color(1, 2, 3, 4));
}

TEST(MinMaxTest, RandomValueTakesOneDrawForTheWholeValue) {
    struct Case {
        int draw;
        float floatValue;
        unsigned unsignedValue;
    } cases[] = {
        {0, 2.0f, 1u},
        {16384, 2.0f + 3.0f * (16384.0f / 32767.0f), 1u},
        {32766, 2.0f + 3.0f * (32766.0f / 32767.0f), 1u},
        {32767, 5.0f, 2u},
    };
    const Min_Max<float> floats(2, 5);
    const Min_Max<unsigned> counts(1, 2);
    const Min_Max<Vector2> points(Vector2(0, 0), Vector2(10, 20));
    const Min_Max<Color> colors(Color(0, 0, 0, 0), Color(200, 100, 50, 250));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        // The seed is chosen so that the first number drawn is c.draw, which makes each expected
        // value computable.
        const std::uint32_t seed = SeedForFirstDraw(c.draw);
        platform::SeedRandom(seed);
        // The first draw is thrown away so that next holds the second one. If a later GetRandom
        // drew twice, the number following it would no longer match.
        platform::Random();
        const int next = platform::Random();

        platform::SeedRandom(seed);
        EXPECT_NEAR(floats.GetRandom(), c.floatValue, 1e-5f);
        EXPECT_EQ(platform::Random(), next); // exactly one draw consumed

        platform::SeedRandom(seed);
        // The unsigned result is cut to a whole number: 1 + 1 * t reaches 2 only at t = 1, so of
        // these draws only 32767 returns the maximum.
        EXPECT_EQ(counts.GetRandom(), c.unsignedValue);

        const float t = static_cast<float>(c.draw) / 32767.0f;
        platform::SeedRandom(seed);
        const Vector2 point = points.GetRandom();
        // Both coordinates use the same t. A draw of 16384 gives t of about 0.5 and a point near
        // (5, 10).
        EXPECT_EQ(point, Vector2(10 * t, 20 * t)); // on the diagonal, never a box corner
        EXPECT_EQ(platform::Random(), next);

        platform::SeedRandom(seed);
        EXPECT_EQ(colors.GetRandom(), Lerp<Color>(colors.min, colors.max, t));
        EXPECT_EQ(platform::Random(), next);
    }
}

TEST(MinMaxTest, ReversedRangeRunsFromMaxToMin) {
    const Min_Max<float> reversed(5, 2);
    EXPECT_EQ(reversed.Lerp(0), 5.0f);
    EXPECT_EQ(reversed.Lerp(1), 2.0f);
    // Taking 4 - 10 in unsigned arithmetic would wrap around, so the difference has to be signed
    // or floating: 10 - 6 * 0.5 = 7.
    EXPECT_EQ(Min_Max<unsigned>(10, 4).Lerp(0.5f), 7u);
    // 1 + 3 * 0.99 is 3.97, which becomes 3 without rounding up.
    EXPECT_EQ(Min_Max<unsigned>(1, 4).Lerp(0.99f), 3u); // truncated toward zero
}

} // namespace

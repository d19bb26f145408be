/*
 * Pins down the byte arithmetic of colours: products are truncated, and results outside 0 to 255
 * keep their low 8 bits. It also covers reading and writing colours as JSON, where absent or null
 * channels stay as they were. Most checks run through tables of cases, with a scoped trace naming
 * the row that failed.
 */
#include "foundation/Color.h"

#include "ValueTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Default construction gives white, which the first test confirms and later tables rely on.
const Color kWhite;
const Color kClear(0, 0, 0, 0);

TEST(ColorTest, NewColourIsOpaqueWhite) {
    EXPECT_EQ(kWhite, Color(255, 255, 255, 255));
}

TEST(ColorTest, ScalingTruncatesAndWraps) {
    struct Case {
        Color in;
        float s;
        Color expected;
    } cases[] = {
        {{100, 100, 100, 100}, 0.5f, {50, 50, 50, 50}}, {{255, 255, 255, 255}, 0.5f, {127, 127, 127, 127}},
        {{200, 0, 0, 0}, 2.0f, {144, 0, 0, 0}},         {{10, 20, 30, 40}, 0.0f, {0, 0, 0, 0}},
        {{1, 2, 255, 0}, -1.0f, {255, 254, 1, 0}}, // negative products keep their low 8 bits
        {{99, 7, 255, 1}, 0.999f, {98, 6, 254, 0}},
    };
    // In the table, 200 x 2 = 400 wraps to 400 - 256 = 144, and 99 x 0.999 = 98.9 is cut to 98.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.in) + " x " + std::to_string(c.s));
        EXPECT_EQ(c.in * c.s, c.expected);
    }
}

TEST(ColorTest, AdditionWrapsModulo256) {
    EXPECT_EQ(Color(200, 0, 255, 1) + Color(100, 0, 1, 2), Color(44, 0, 0, 3));
}

TEST(ColorTest, LerpTruncatesEachProductBeforeAdding) {
    struct Case {
        Color a, b;
        float t;
        Color expected;
    } cases[] = {
        {kWhite, kWhite, 0.5f, {254, 254, 254, 254}},
        {kClear, kWhite, 1.0f, kWhite},
        {kWhite, kClear, 0.25f, {191, 191, 191, 191}},
        {{0, 100, 200, 255}, {200, 100, 0, 255}, 0.0f, {0, 100, 200, 255}},
        {{10, 20, 30, 40}, {110, 220, 130, 40}, 0.5f, {60, 120, 80, 40}},
    };
    // White blended with white at one half gives 127.5 twice; each is cut to 127 before the sum,
    // hence 254 and not 255.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.a) + " to " + ::testing::PrintToString(c.b));
        EXPECT_EQ(Lerp<Color>(c.a, c.b, c.t), c.expected);
    }
}

TEST(ColorTest, LoadChangesOnlyThePresentChannels) {
    struct Case {
        const char* json;
        Color expected;
    } cases[] = {
        {"{\"r\": 10}", {10, 255, 255, 255}},
        {"{\"r\": 300, \"a\": 0}", {44, 255, 255, 0}},
        {"{\"g\": 127.9, \"b\": null}", {255, 127, 0, 255}},
        {"{}", kWhite},
        {"null", kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Starts as opaque white, so a 255 in the expected colour marks a channel that Load left
        // alone. A red of 300 wraps to 44.
        Color color;
        color.Load(ParseJson(c.json));
        EXPECT_EQ(color, c.expected);
    }
}

TEST(ColorTest, LoadOfABadChannelThrowsKeepingEarlierChannels) {
    for (const char* json :
         {"{\"r\": 1, \"g\": -1}", "{\"r\": 1, \"g\": \"red\"}", "{\"r\": 1, \"g\": 5e10}"}) {
        SCOPED_TRACE(json);
        Color color;
        // Red is stored before green fails, so the colour is left partly loaded: red is 1 and the
        // rest is still white.
        EXPECT_THROW(color.Load(ParseJson(json)), std::exception);
        EXPECT_EQ(color, Color(1, 255, 255, 255));
    }
}

TEST(ColorTest, SaveWritesFourIntegers) {
    EXPECT_EQ(kWhite.Save(), ParseJson("{\"r\": 255, \"g\": 255, \"b\": 255, \"a\": 255}"));
    const Json::Value saved = Color(1, 2, 3, 4).Save();
    for (const char* key : {"r", "g", "b", "a"}) {
        EXPECT_TRUE(saved[key].isIntegral()) << key;
    }
    // Starts with values that differ from the saved ones, so a channel that Load skipped would
    // show.
    Color back(9, 9, 9, 9);
    back.Load(saved);
    EXPECT_EQ(back, Color(1, 2, 3, 4));
}

TEST(ByteLerpTest, BlendsInFloatThenTruncates) {
    struct Case {
        unsigned char a, b;
        float t;
        unsigned char expected;
    } cases[] = {
        {0, 255, 0.5f, 127}, {200, 100, 0.25f, 175}, {10, 10, 0.5f, 10},
        {0, 200, 1.0f, 200}, {100, 200, 1.6f, 4}, // past the end: 260 keeps its low 8 bits
    };
    for (const Case& c : cases) {
        // The casts to int make the bytes print as numbers instead of characters.
        SCOPED_TRACE(::testing::Message() << int(c.a) << " to " << int(c.b) << " at " << c.t);
        EXPECT_EQ(int(Lerp<unsigned char>(c.a, c.b, c.t)), int(c.expected));
    }
}

} // namespace

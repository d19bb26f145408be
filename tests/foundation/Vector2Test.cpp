/*
 * Checks the two-component vector: its arithmetic, normalising, reset, and its JSON and text
 * forms. Exact comparison is used where the floats come out exact, and a tolerant one for
 * normalised results. The loading tests begin with non-zero values, so a component that was
 * overwritten can be told from one left alone.
 */
#include "foundation/Vector2.h"

#include "ValueTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(Vector2Test, Arithmetic) {
    const Vector2 a(1.0f, 2.0f);
    const Vector2 b(3.0f, -5.0f);
    EXPECT_EQ(a + b, Vector2(4.0f, -3.0f));
    EXPECT_EQ(a - b, Vector2(-2.0f, 7.0f));
    EXPECT_EQ(-a, Vector2(-1.0f, -2.0f));
    EXPECT_EQ(a.GetOpposite(), -a);
    EXPECT_EQ(a * 3.0f, Vector2(3.0f, 6.0f));
    EXPECT_EQ(3.0f * a, a * 3.0f);
    EXPECT_FLOAT_EQ(a.Dot(b), -7.0f);
    EXPECT_FLOAT_EQ(Vector2(3.0f, 4.0f).Length(), 5.0f);

    Vector2 c = a;
    // Comparing addresses checks that the operator returns the vector itself and not a copy.
    EXPECT_EQ(&(c *= 2.0f), &c);
    EXPECT_EQ(c, Vector2(2.0f, 4.0f));
    c += b;
    EXPECT_EQ(c, Vector2(5.0f, -1.0f));
    c -= b;
    EXPECT_EQ(c, Vector2(2.0f, 4.0f));
}

// The perpendicular is the unit vector turned to (y, -x): (3, 4) has length 5, giving (0.6, 0.8)
// and then (0.8, -0.6). A length of 0.000001 counts as zero and gives (0, 0), which avoids
// dividing by almost nothing.
TEST(Vector2Test, NormalisingTreatsTinyLengthsAsZero) {
    struct Case {
        Vector2 in;
        Vector2 normalized;
        Vector2 perpendicular;
    } cases[] = {
        {{3.0f, 4.0f}, {0.6f, 0.8f}, {0.8f, -0.6f}},
        {{0.0f, 2.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}},
        {{0.000001f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}},
        {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.in));
        const Vector2 n = c.in.GetNormalized();
        EXPECT_FLOAT_EQ(n.x, c.normalized.x);
        EXPECT_FLOAT_EQ(n.y, c.normalized.y);
        const Vector2 p = c.in.GetPerpendicular();
        EXPECT_FLOAT_EQ(p.x, c.perpendicular.x);
        EXPECT_FLOAT_EQ(p.y, c.perpendicular.y);
        Vector2 inPlace = c.in;
        EXPECT_EQ(&inPlace.Normalize(), &inPlace);
        EXPECT_EQ(inPlace, n);
    }
}

TEST(Vector2Test, ResetReturnsTheOldValueAndClears) {
    Vector2 v(2.0f, 3.0f);
    EXPECT_EQ(v.Reset(), Vector2(2.0f, 3.0f));
    EXPECT_EQ(v, Vector2(0.0f, 0.0f));
}

// A single element fills both components, elements after the second are ignored, and an empty
// array or null gives (0, 0).
TEST(Vector2Test, LoadsArraysOfAnyLength) {
    struct Case {
        const char* json;
        Vector2 expected;
    } cases[] = {
        {"[1, 2]", {1.0f, 2.0f}}, {"[5]", {5.0f, 5.0f}},       {"[]", {0.0f, 0.0f}},
        {"null", {0.0f, 0.0f}},   {"[1, 2, 3]", {1.0f, 2.0f}}, {"[1, null]", {1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Vector2 v(7.0f, 7.0f);
        v.Load(ParseJson(c.json));
        EXPECT_EQ(v, c.expected);
    }
}

TEST(Vector2Test, LoadOfANonArrayThrowsAndKeepsWhatWasRead) {
    for (const char* json : {"{\"x\": 1}", "\"text\"", "4"}) {
        SCOPED_TRACE(json);
        Vector2 v(7.0f, 7.0f);
        EXPECT_THROW(v.Load(ParseJson(json)), std::exception);
        EXPECT_EQ(v, Vector2(7.0f, 7.0f));
    }
    Vector2 v(7.0f, 7.0f);
    EXPECT_THROW(v.Load(ParseJson("[1, \"y\"]")), std::exception);
    // x was stored before the text in place of y threw, so it holds 1 while y keeps 7. A failed
    // load can leave a vector half updated.
    EXPECT_EQ(v, Vector2(1.0f, 7.0f));
}

TEST(Vector2Test, SavesTwoRealsAndPrints) {
    const Json::Value saved = Vector2(1.5f, -2.0f).Save();
    ASSERT_TRUE(saved.isArray());
    ASSERT_EQ(saved.size(), 2u);
    // Both are stored as reals even when whole, as -2.0 is here.
    EXPECT_EQ(saved[0].type(), Json::realValue);
    EXPECT_EQ(saved[1].type(), Json::realValue);
    EXPECT_DOUBLE_EQ(saved[0].asDouble(), 1.5);
    EXPECT_DOUBLE_EQ(saved[1].asDouble(), -2.0);

    Vector2 back;
    back.Load(saved);
    EXPECT_EQ(back, Vector2(1.5f, -2.0f));

    std::ostringstream os;
    Vector2(1.5f, -2.0f).Print(os);
    // Default stream formatting drops the fraction of a whole number, so -2.0 prints as -2.
    EXPECT_EQ(os.str(), "1.5, -2");
}

} // namespace

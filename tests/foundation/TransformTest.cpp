/*
 * Checks a transform of translation, scale and orientation in degrees: its matrix and inverse, its
 * composition with a parent, and its JSON and text forms. Hand-worked cases fix the order of
 * scaling, rotating and translating. Composition is then compared with the product of the
 * matrices, so the two ways of placing a child agree where they can.
 */
#include "foundation/Transform.h"

#include "ValueTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

void ExpectNear(const Vector2& actual, const Vector2& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

struct MappingCase {
    Transform transform;
    Vector2 local;
    Vector2 world;
};

// In the second case (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by (10,
// 20) to (10, 22). The unequal scale tells the order apart: rotating first would give a length of
// 3 instead of 2.
const MappingCase kMappings[] = {
    {Transform(), {3.0f, 4.0f}, {3.0f, 4.0f}},
    {Transform({10.0f, 20.0f}, {2.0f, 3.0f}, 90.0f), {1.0f, 0.0f}, {10.0f, 22.0f}},
    {Transform({10.0f, 20.0f}, {2.0f, 3.0f}, 90.0f), {0.0f, 1.0f}, {7.0f, 20.0f}},
    {Transform({-5.0f, 5.0f}, {1.0f, 1.0f}, 180.0f), {1.0f, 0.0f}, {-6.0f, 5.0f}},
    {Transform({0.0f, 0.0f}, {2.0f, 2.0f}, 45.0f), {1.0f, 0.0f}, {std::sqrt(2.0f), std::sqrt(2.0f)}},
    {Transform({1.0f, 1.0f}, {1.0f, 2.0f}, -90.0f), {1.0f, 1.0f}, {3.0f, 0.0f}},
    {Transform({4.0f, -2.0f}, {0.5f, 4.0f}, 0.0f), {2.0f, 1.0f}, {5.0f, 2.0f}},
};

TEST(TransformTest, MatrixScalesRotatesThenTranslatesAndInverseMapsBack) {
    for (const MappingCase& c : kMappings) {
        std::ostringstream name;
        c.transform.Print(name);
        SCOPED_TRACE(name.str());
        ExpectNear(c.transform.GetMatrix() * c.local, c.world);
        ExpectNear(c.transform.GetInverseMatrix() * c.world, c.local);

        Matrix3 roundTrip = c.transform.GetInverseMatrix();
        roundTrip *= c.transform.GetMatrix();
        for (int i = 0; i < 9; ++i) {
            // Indices 0, 4 and 8 are the diagonal of the 3x3 matrix, so the product has to be the
            // identity.
            EXPECT_NEAR(roundTrip.m[i], (i % 4 == 0) ? 1.0f : 0.0f, 1e-5f) << "m[" << i << "]";
        }
    }
}

// With both scale components zero the inverse stays finite and sends the tested point to the
// origin, rather than filling the matrix with infinities.
TEST(TransformTest, InverseOfAZeroScale) {
    const Transform flat({5.0f, 5.0f}, {0.0f, 0.0f}, 30.0f);
    const Matrix3 inverse = flat.GetInverseMatrix();
    for (float entry : inverse.m) {
        EXPECT_TRUE(std::isfinite(entry));
    }
    EXPECT_EQ(inverse * Vector2(7.0f, 9.0f), Vector2(0.0f, 0.0f));

    // Only one zero component: its reciprocal is taken as it is.
    const Transform thin({0.0f, 0.0f}, {0.0f, 2.0f}, 0.0f);
    EXPECT_TRUE(std::isinf(thin.GetInverseMatrix().m[0]));
    EXPECT_FLOAT_EQ(thin.GetInverseMatrix().m[4], 0.5f);
}

// The child's translation is scaled and turned by the parent before the parent's own is added;
// scales multiply and orientations add. In the first case (1, 0) becomes (2, 0), then (0, 2), then
// (10, 2).
TEST(TransformTest, ParentTimesChildComposes) {
    struct Case {
        Transform parent, child, expected;
    } cases[] = {
        {Transform({10, 0}, {2, 2}, 90), Transform({1, 0}, {1, 1}, 0), Transform({10, 2}, {2, 2}, 90)},
        {Transform(), Transform({3, -4}, {5, 6}, 7), Transform({3, -4}, {5, 6}, 7)},
        {Transform({5, 5}, {3, 1}, 0), Transform({2, 2}, {2, 2}, 30), Transform({11, 7}, {6, 2}, 30)},
        {Transform({0, 0}, {2, 4}, 180), Transform({1, 1}, {1, 1}, -90), Transform({-2, -4}, {2, 4}, 90)},
    };
    for (const Case& c : cases) {
        std::ostringstream name;
        c.parent.Print(name);
        name << " x ";
        c.child.Print(name);
        SCOPED_TRACE(name.str());
        const Transform world = c.parent * c.child;
        ExpectNear(world.translation, c.expected.translation);
        ExpectNear(world.scale, c.expected.scale);
        EXPECT_NEAR(world.orientation, c.expected.orientation, 1e-4f);

        Transform inPlace = c.parent;
        // The compound form has to return the object itself, and its result is compared exactly,
        // without a tolerance, with that of the binary operator.
        EXPECT_EQ(&(inPlace *= c.child), &inPlace);
        EXPECT_EQ(inPlace.translation, world.translation);
        EXPECT_EQ(inPlace.scale, world.scale);
        EXPECT_EQ(inPlace.orientation, world.orientation);
    }
}

// The parent scale must be uniform here. An unequal one applied after a child turned by -60
// degrees would shear it, and a translation, scale and orientation cannot express a shear, so the
// two sides would differ.
TEST(TransformTest, CompositionAgreesWithMatricesUnderAUniformParentScale) {
    const Transform parent({-3.0f, 8.0f}, {2.0f, 2.0f}, 35.0f);
    const Transform child({4.0f, 1.5f}, {0.5f, 3.0f}, -60.0f);
    const Transform world = parent * child;
    for (const Vector2& p : {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(-2, 5)}) {
        ExpectNear(world.GetMatrix() * p, parent.GetMatrix() * (child.GetMatrix() * p));
    }
}

TEST(TransformTest, LoadResetsWhatIsMissing) {
    struct Case {
        const char* json;
        Vector2 translation, scale;
        float orientation;
    } cases[] = {
        {"{}", {0, 0}, {0, 0}, 0.0f},
        {"null", {0, 0}, {0, 0}, 0.0f},
        {"{\"scale\": [2]}", {0, 0}, {2, 2}, 0.0f},
        {"{\"translation\": [1, 2], \"scale\": [3, 4], \"orientation\": 45}", {1, 2}, {3, 4}, 45.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Starting from 9 everywhere shows that missing parts are overwritten. A missing scale
        // becomes (0, 0), not the (1, 1) of a default transform.
        Transform t({9, 9}, {9, 9}, 9);
        t.Load(ParseJson(c.json));
        EXPECT_EQ(t.translation, c.translation);
        EXPECT_EQ(t.scale, c.scale);
        EXPECT_EQ(t.orientation, c.orientation);
    }
}

TEST(TransformTest, LoadOfTheWrongKindThrowsKeepingEarlierParts) {
    Transform t({9, 9}, {9, 9}, 9);
    EXPECT_THROW(t.Load(ParseJson("[1, 2]")), std::exception);
    // Translation is read before scale, so it already holds (1, 2) when the object given as scale
    // throws. Loading is not all or nothing: a caller that catches the exception has a partly
    // changed transform.
    EXPECT_THROW(t.Load(ParseJson("{\"translation\": [1, 2], \"scale\": {\"x\": 1}}")), std::exception);
    EXPECT_EQ(t.translation, Vector2(1, 2));
    EXPECT_EQ(t.scale, Vector2(9, 9));
}

TEST(TransformTest, SaveWritesAllThreeKeysAndPrints) {
    const Transform t({1.5f, 2.0f}, {3.0f, 4.0f}, 90.0f);
    const Json::Value saved = t.Save();
    // jsoncpp returns member names sorted, so this order says nothing about the order of writing.
    EXPECT_EQ(saved.getMemberNames(), (std::vector<std::string>{"orientation", "scale", "translation"}));
    EXPECT_EQ(saved["orientation"].type(), Json::realValue);

    Transform back;
    back.Load(saved);
    EXPECT_EQ(back.translation, t.translation);
    EXPECT_EQ(back.scale, t.scale);
    EXPECT_EQ(back.orientation, t.orientation);

    std::ostringstream os;
    Transform().Print(os);
    EXPECT_EQ(os.str(), "Translation: 0, 0 / Scale: 1, 1 / Orientation: 0");
}

} // namespace

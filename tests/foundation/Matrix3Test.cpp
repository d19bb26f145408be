/*
 * Checks the 3x3 matrix used for 2D points and sprite sheet coordinates. Values are stored row by
 * row, with the translation in m[2] and m[5]. Each builder starts over from the identity, so old
 * contents never leak in.
 */
#include "foundation/Matrix3.h"

#include "ValueTestSupport.h"

#include <gtest/gtest.h>

namespace {

void ExpectMatrix(const Matrix3& actual, const std::array<float, 9>& expected) {
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(actual.m[i], expected[i], 1e-6f) << "m[" << i << "]";
    }
}

TEST(Matrix3Test, NewMatrixIsTheIdentity) {
    ExpectMatrix(Matrix3(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
}

TEST(Matrix3Test, RotationIsCounterClockwiseAndSkipsTinyAngles) {
    Matrix3 m;
    m.m[2] = 9.0f; // cleared: a rotation starts from the identity
    m.MakeRotation(1.5707964f);
    ExpectMatrix(m, {0, -1, 0, 1, 0, 0, 0, 0, 1});
    const Vector2 p = m * Vector2(1.0f, 0.0f);
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);

    // The sine of this angle is 0.000005, above the 1e-6 tolerance of ExpectMatrix, so the check
    // passes only if the angle is treated as zero.
    m.MakeRotation(0.000005f);
    ExpectMatrix(m, {1, 0, 0, 0, 1, 0, 0, 0, 1});
}

TEST(Matrix3Test, ProductAppliesTheRightHandMatrixFirst) {
    Matrix3 translate;
    translate.m[2] = 10.0f;
    Matrix3 rotate;
    rotate.MakeRotation(1.5707964f);

    Matrix3 combined = translate;
    EXPECT_EQ(&(combined *= rotate), &combined);
    // The point is first rotated to (0, 1) and then shifted to (10, 1). The opposite order would
    // shift to (11, 0) and rotate to (0, 11).
    const Vector2 p = combined * Vector2(1.0f, 0.0f);
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);

    const Vector2 q = (translate * rotate) * Vector2(1.0f, 0.0f);
    EXPECT_NEAR(q.x, p.x, 1e-6f);
    EXPECT_NEAR(q.y, p.y, 1e-6f);
}

TEST(Matrix3Test, AnimationFramePicksTheSheetCell) {
    struct Case {
        unsigned frame, rows, columns;
        float su, sv, u, v;
    } cases[] = {
        {5, 2, 4, 0.25f, 0.5f, 0.25f, 0.5f},
        {0, 1, 1, 1.0f, 1.0f, 0.0f, 0.0f},
        {7, 3, 3, 1.0f / 3, 1.0f / 3, 1.0f / 3, 2.0f / 3},
        {3, 2, 0, 0.0f, 0.5f, 0.0f, 0.0f}, // no columns: cell 0, nothing divided by zero
        {2, 0, 4, 0.25f, 0.0f, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frame << " of " << c.rows << "x" << c.columns);
        Matrix3 m;
        m.m[1] = 5.0f;
        // The scale is one cell, 1 / columns by 1 / rows, and the offset is the cell's corner.
        // Frame 5 with 4 columns is column 5 % 4 = 1, row 5 / 4 = 1, which gives u = 0.25 and,
        // with 2 rows, v = 0.5.
        m.SetAnimationFrame(c.frame, c.rows, c.columns);
        ExpectMatrix(m, {c.su, 0, c.u, 0, c.sv, c.v, 0, 0, 1});
    }
}

} // namespace

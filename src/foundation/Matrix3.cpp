/*
 * Builds and applies 2D affine matrices for rotation, composition and sprite-sheet cells. The
 * builders first reset to identity, so earlier contents never leak into the result.
 */
#include "foundation/Matrix3.h"

#include "foundation/MathUtils.h"

void Matrix3::MakeRotation(float radians) {
    *this = Matrix3();
    if (math::IsNearZero(radians)) {
        return;
    }
    const float c = math::Cos(radians);
    const float s = math::Sin(radians);
    m[0] = c;
    m[1] = -s;
    m[3] = s;
    m[4] = c;
}

Matrix3& Matrix3::operator*=(const Matrix3& other) {
    *this = *this * other;
    return *this;
}

Matrix3 Matrix3::operator*(const Matrix3& other) const {
    Matrix3 out;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            out.m[row * 3 + col] = m[row * 3] * other.m[col] + m[row * 3 + 1] * other.m[3 + col] +
                                   m[row * 3 + 2] * other.m[6 + col];
        }
    }
    return out;
}

Vector2 Matrix3::operator*(const Vector2& point) const {
    // The third coordinate is taken as 1 and the bottom row is not read.
    return {m[0] * point.x + m[1] * point.y + m[2], m[3] * point.x + m[4] * point.y + m[5]};
}

void Matrix3::SetAnimationFrame(unsigned frame, unsigned rows, unsigned columns) {
    *this = Matrix3();
    const float cols = static_cast<float>(columns);
    const float rowCount = static_cast<float>(rows);
    const float su = math::IsNearZero(cols) ? 0.0f : 1.0f / cols;
    const float sv = math::IsNearZero(rowCount) ? 0.0f : 1.0f / rowCount;
    // With 2 rows and 4 columns, frame 5 is column 1, row 1: scale (0.25, 0.5), offset (0.25,
    // 0.5). Rows do not wrap, so frame 8 gets offset 1.0 in y.
    const unsigned column = columns == 0 ? 0 : frame % columns;
    const unsigned row = columns == 0 ? 0 : frame / columns;
    m[0] = su;
    m[4] = sv;
    m[2] = static_cast<float>(column) * su;
    m[5] = static_cast<float>(row) * sv;
}

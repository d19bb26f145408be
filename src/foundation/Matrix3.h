#pragma once

#include "foundation/Vector2.h"

// 3x3 float matrix of a 2D affine map, row-major, acting on column vectors (x, y, 1): the
// translation sits in m[2] and m[5]. A column-major graphics interface takes it transposed.
struct Matrix3 {
    float m[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    // Becomes a rotation by the angle in radians; the identity for an angle near zero.
    void MakeRotation(float radians);
    // this = this * other: other acts on a point first.
    Matrix3& operator*=(const Matrix3& other);
    Matrix3 operator*(const Matrix3& other) const;
    Vector2 operator*(const Vector2& point) const;
    // Texture matrix of one cell of a sheet of rows x columns cells, counted row by row.
    void SetAnimationFrame(unsigned frame, unsigned rows, unsigned columns);
};

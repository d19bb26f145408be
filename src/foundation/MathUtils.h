#pragma once

#include <cmath>

// Shared numeric rules of the value types: trigonometry and roots are evaluated in double
// precision and narrowed back to float; a small band around zero counts as zero before a
// division or a rotation.
namespace math {

inline constexpr float kEpsilon = 0.00001f;

inline bool IsNearZero(float value) {
    return value > -kEpsilon && value < kEpsilon;
}

inline float Sqrt(float value) {
    return static_cast<float>(std::sqrt(static_cast<double>(value)));
}

inline float Cos(float angle) {
    return static_cast<float>(std::cos(static_cast<double>(angle)));
}

inline float Sin(float angle) {
    return static_cast<float>(std::sin(static_cast<double>(angle)));
}

} // namespace math

#pragma once

#include <cmath>
#include <cstdint>

// Shared numeric rules of the value types: trigonometry and roots are evaluated in double
// precision and narrowed back to float; a small band around zero counts as zero before a
// division or a rotation; floats become bytes by truncation with wrap-around.
namespace math {

inline constexpr float kEpsilon = 0.00001f;

inline bool IsNearZero(float value) {
    return value > -kEpsilon && value < kEpsilon;
}

// Truncates toward zero through a signed integer and keeps the low 8 bits, so that negative
// and large values wrap instead of being undefined. Values beyond the 32-bit range give 0, as
// the processor's own truncation does.
inline unsigned char TruncateToByte(float value) {
    if (!(value > -2147483648.0f && value < 2147483648.0f)) {
        return 0;
    }
    return static_cast<unsigned char>(static_cast<std::int32_t>(value) & 0xFF);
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

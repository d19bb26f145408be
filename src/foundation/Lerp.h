#pragma once

#include "foundation/MathUtils.h"

// a * (1 - t) + b * t with the type's own arithmetic.
template <class T> T Lerp(const T& a, const T& b, const float& t) {
    return a * (1.0f - t) + b * t;
}

// Blended in float from the two bytes, then truncated.
template <>
inline unsigned char Lerp<unsigned char>(const unsigned char& a, const unsigned char& b, const float& t) {
    return math::TruncateToByte(static_cast<float>(a) * (1.0f - t) + static_cast<float>(b) * t);
}

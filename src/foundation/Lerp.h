#pragma once

#include <cstdint>

// a * (1 - t) + b * t with the type's own arithmetic.
template <class T> T Lerp(const T& a, const T& b, const float& t) {
    return a * (1.0f - t) + b * t;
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

// Blended in float from the two bytes, then truncated.
template <>
inline unsigned char Lerp<unsigned char>(const unsigned char& a, const unsigned char& b, const float& t) {
    return TruncateToByte(static_cast<float>(a) * (1.0f - t) + static_cast<float>(b) * t);
}

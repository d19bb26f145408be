#pragma once

#include "foundation/Lerp.h"
#include "foundation/Persistence.h"

// RGBA colour of four bytes, opaque white when new. The arithmetic wraps modulo 256; it does
// not saturate. Saved as {"r", "g", "b", "a"}.
class Color : public IPersistable {
public:
    unsigned char r = 255;
    unsigned char g = 255;
    unsigned char b = 255;
    unsigned char a = 255;

    Color() = default;
    Color(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
    Color(const Color& other) = default;
    Color& operator=(const Color& other) = default;

    // Each channel times s, truncated toward zero, low 8 bits kept.
    Color operator*(float s) const;
    // Channel-wise sum modulo 256.
    Color operator+(const Color& other) const;
    bool operator==(const Color& other) const;

    // Only the channels whose keys are present change; a channel keeps the low 8 bits.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
};

// Lerp<Color> is the generic a * (1 - t) + b * t: each product is truncated on its own, so the
// blend can come out one below the exact value.

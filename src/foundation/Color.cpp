/*
 * Implements byte-wise colour arithmetic and the JSON form of a colour, with Load sending each
 * channel through one helper that skips missing keys.
 */
#include "foundation/Color.h"

#include "foundation/JsonUtils.h"

Color::Color(unsigned char r_, unsigned char g_, unsigned char b_, unsigned char a_)
    : r(r_), g(g_), b(b_), a(a_) {}

Color Color::operator*(float s) const {
    return {math::TruncateToByte(static_cast<float>(r) * s), math::TruncateToByte(static_cast<float>(g) * s),
            math::TruncateToByte(static_cast<float>(b) * s), math::TruncateToByte(static_cast<float>(a) * s)};
}

// The bytes are added as int and then masked, so 200 + 100 = 300 becomes 44.
Color Color::operator+(const Color& other) const {
    return {
        static_cast<unsigned char>((r + other.r) & 0xFF), static_cast<unsigned char>((g + other.g) & 0xFF),
        static_cast<unsigned char>((b + other.b) & 0xFF), static_cast<unsigned char>((a + other.a) & 0xFF)};
}

bool Color::operator==(const Color& other) const {
    return r == other.r && g == other.g && b == other.b && a == other.a;
}

namespace {
// A missing key keeps the channel, but a key present with null sets it to 0. A value of 300 is
// stored as 44, and a negative one makes asUInt throw.
void LoadChannel(const Json::Value& value, const char* key, unsigned char& channel) {
    const Json::Value& member = value[key];
    if (!Utils::IsMissing(member)) {
        channel = static_cast<unsigned char>(member.asUInt() & 0xFF);
    }
}
} // namespace

void Color::Load(const Json::Value& value) {
    LoadChannel(value, "r", r);
    LoadChannel(value, "g", g);
    LoadChannel(value, "b", b);
    LoadChannel(value, "a", a);
}

Json::Value Color::Save() const {
    Json::Value out(Json::objectValue);
    out["r"] = static_cast<int>(r);
    out["g"] = static_cast<int>(g);
    out["b"] = static_cast<int>(b);
    out["a"] = static_cast<int>(a);
    return out;
}

#pragma once

#include "foundation/Color.h"
#include "foundation/Vector2.h"
#include "platform/Random.h"

#include <json/json.h>

#include <ostream>
#include <stdexcept>
#include <string>

// Readable failure messages for the value types.
inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}

inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

inline Json::Value ParseJson(const std::string& text) {
    Json::Value value;
    Json::Reader reader;
    if (!reader.parse(text, value)) {
        throw std::invalid_argument("bad JSON in test: " + text);
    }
    return value;
}

// Compact text of a value. JSON values compare their kinds too (an unsigned 7 differs from a
// parsed 7), so expectations about the text written compare this form.
inline std::string Compact(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

// A seed whose first draw is the wanted value, so a test can pin the draw an operation sees.
inline std::uint32_t SeedForFirstDraw(int wanted) {
    for (std::uint32_t seed = 0; seed < (1u << 26); ++seed) {
        platform::SeedRandom(seed);
        if (platform::Random() == wanted) {
            return seed;
        }
    }
    throw std::runtime_error("no seed gives the wanted draw");
}

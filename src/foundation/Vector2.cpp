/*
 * Does component-wise float arithmetic on 2D vectors and derives lengths, directions and a JSON
 * form from them. The const operations return new values, while the compound operators, Normalize,
 * Reset and Load overwrite this vector. Normalize and GetPerpendicular both go through
 * GetNormalized, so its near-zero rule holds for them too.
 */
#include "foundation/Vector2.h"

#include "foundation/MathUtils.h"

Vector2::Vector2(float x_, float y_) : x(x_), y(y_) {}

Vector2 Vector2::operator+(const Vector2& other) const {
    return {x + other.x, y + other.y};
}

Vector2 Vector2::operator-(const Vector2& other) const {
    return {x - other.x, y - other.y};
}

Vector2 Vector2::operator-() const {
    return {x * -1.0f, y * -1.0f};
}

Vector2 Vector2::operator*(float s) const {
    return {x * s, y * s};
}

Vector2& Vector2::operator*=(const float& s) {
    x *= s;
    y *= s;
    return *this;
}

Vector2& Vector2::operator+=(const Vector2& other) {
    x += other.x;
    y += other.y;
    return *this;
}

Vector2& Vector2::operator-=(const Vector2& other) {
    x -= other.x;
    y -= other.y;
    return *this;
}

bool Vector2::operator==(const Vector2& other) const {
    return x == other.x && y == other.y;
}

Vector2 Vector2::GetOpposite() const {
    return {-x, -y};
}

float Vector2::Dot(const Vector2& other) const {
    return x * other.x + y * other.y;
}

float Vector2::LengthSquared() const {
    return x * x + y * y;
}

float Vector2::Length() const {
    return math::Sqrt(LengthSquared());
}

Vector2 Vector2::GetNormalized() const {
    const float len = Length();
    // Dividing by a length near zero would give huge or non-finite components, so a caller can't
    // count on a result of length 1.
    if (math::IsNearZero(len)) {
        return {};
    }
    return {x / len, y / len};
}

Vector2& Vector2::Normalize() {
    *this = GetNormalized();
    return *this;
}

// (3, 4) turns into (4, -3), which divided by its length 5 gives (0.8, -0.6).
Vector2 Vector2::GetPerpendicular() const {
    return Vector2(y, -x).GetNormalized();
}

Vector2 Vector2::Reset() {
    const Vector2 old = *this;
    x = 0.0f;
    y = 0.0f;
    return old;
}

void Vector2::Load(const Json::Value& value) {
    x = value[0u].asFloat();
    // Save writes two elements, so the one-element case serves other input: [2] loads as (2, 2).
    y = value.size() == 1 ? value[0u].asFloat() : value[1u].asFloat();
}

Json::Value Vector2::Save() const {
    Json::Value out(Json::arrayValue);
    out.append(static_cast<double>(x));
    out.append(static_cast<double>(y));
    return out;
}

void Vector2::Print(std::ostream& os) const {
    os << x << ", " << y;
}

Vector2 operator*(float s, const Vector2& v) {
    return v * s;
}

#pragma once

#include "foundation/Lerp.h"
#include "foundation/Persistence.h"

// A point, direction, size or velocity. Saved as the JSON array [x, y].
class Vector2 : public IPrintable, public IPersistable {
public:
    float x = 0.0f;
    float y = 0.0f;

    Vector2() = default;
    Vector2(float x, float y);
    Vector2(const Vector2& other) = default;
    Vector2& operator=(const Vector2& other) = default;

    Vector2 operator+(const Vector2& other) const;
    Vector2 operator-(const Vector2& other) const;
    Vector2 operator-() const;
    Vector2 operator*(float s) const;
    Vector2& operator*=(const float& s);
    Vector2& operator+=(const Vector2& other);
    Vector2& operator-=(const Vector2& other);
    bool operator==(const Vector2& other) const;

    Vector2 GetOpposite() const;
    float Dot(const Vector2& other) const;
    float LengthSquared() const;
    float Length() const;
    // Unit vector of the same direction, (0, 0) for a length near zero.
    Vector2 GetNormalized() const;
    Vector2& Normalize();
    // Unit vector a quarter turn clockwise: (y, -x) normalised.
    Vector2 GetPerpendicular() const;
    // Returns the current value and clears the vector.
    Vector2 Reset();

    // [x, y]; a one-element array sets both, missing elements read 0.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    void Print(std::ostream& os) const override;
};

Vector2 operator*(float s, const Vector2& v);

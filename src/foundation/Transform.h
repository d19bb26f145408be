#pragma once

#include "foundation/Matrix3.h"
#include "foundation/Vector2.h"

// An object's placement: translation, scale and orientation in degrees (counter-clockwise).
// Saved as {"translation": [x, y], "scale": [x, y], "orientation": degrees}.
class Transform : public IPrintable, public IPersistable {
public:
    Vector2 translation;
    Vector2 scale{1.0f, 1.0f};
    float orientation = 0.0f;

    Transform() = default;
    Transform(const Vector2& translation, const Vector2& scale, float orientation);
    Transform(const Transform& other) = default;
    Transform& operator=(const Transform& other) = default;

    // Model matrix: scale, then rotate, then translate.
    Matrix3 GetMatrix() const;
    // Maps world points back into the object's space.
    Matrix3 GetInverseMatrix() const;
    // This transform (the parent) composed with a child's local transform.
    Transform operator*(const Transform& child) const;
    Transform& operator*=(const Transform& child);

    // Reads all three keys; a missing one resets its part, so a missing "scale" gives (0, 0).
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    void Print(std::ostream& os) const override;
};

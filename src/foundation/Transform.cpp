/*
 * Turns a placement into matrices, composes parent with child, and converts it to and from JSON.
 * GetMatrix and GetInverseMatrix are rebuilt from the three parts on each call, so nothing cached
 * can go stale when a part changes.
 */
#include "foundation/Transform.h"

#include "foundation/MathUtils.h"

namespace {
// Degrees to radians: the matrices use 2 pi / 360 and the composition pi / 180, so the two
// angles may differ in the last bit.
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
} // namespace

Transform::Transform(const Vector2& translation_, const Vector2& scale_, float orientation_)
    : translation(translation_), scale(scale_), orientation(orientation_) {}

Matrix3 Transform::GetMatrix() const {
    Matrix3 out;
    if (math::IsNearZero(orientation)) {
        out.m[0] = scale.x;
        out.m[4] = scale.y;
        out.m[2] = translation.x;
        out.m[5] = translation.y;
        return out;
    }
    Matrix3 rotation;
    rotation.MakeRotation(orientation * kTwoPi / 360.0f);
    Matrix3 scaling;
    scaling.m[0] = scale.x;
    scaling.m[4] = scale.y;
    // Starts as the pure translation and is multiplied on the right, giving T * R * S. Swapping
    // the two products would scale along the world axes instead of the object's own.
    out.m[2] = translation.x;
    out.m[5] = translation.y;
    out *= rotation;
    out *= scaling;
    return out;
}

Matrix3 Transform::GetInverseMatrix() const {
    // Scale only one axis to zero and its reciprocal is infinite; both at zero collapse to 0.
    Vector2 inverseScale;
    if (!(math::IsNearZero(scale.x) && math::IsNearZero(scale.y))) {
        inverseScale = Vector2(1.0f / scale.x, 1.0f / scale.y);
    }
    Matrix3 rotation;
    rotation.MakeRotation(-orientation * kTwoPi / 360.0f);
    // The rotation was made with the negated angle, so m[1], which holds minus its sine, is the
    // sine of the original orientation.
    const float c = rotation.m[0];
    const float s = rotation.m[1];
    const float tx = translation.x;
    const float ty = translation.y;

    // S^-1 * R * T^-1, written out.
    Matrix3 out;
    out.m[0] = inverseScale.x * c;
    out.m[1] = inverseScale.x * s;
    out.m[2] = inverseScale.x * (-c * tx - s * ty);
    out.m[3] = -inverseScale.y * s;
    out.m[4] = inverseScale.y * c;
    out.m[5] = inverseScale.y * (s * tx - c * ty);
    return out;
}

// The child's offset is scaled, rotated and then moved by the parent: translation (10,0), scale
// (2,2) and 90 degrees take a child at (3,0) to (10,6). Scales multiply and angles add without
// wrapping. Under a non-uniform parent scale and a rotated child, the matrix product contains a
// shear that these three parts cannot express.
Transform Transform::operator*(const Transform& child) const {
    Transform out;
    out.scale = Vector2(scale.x * child.scale.x, scale.y * child.scale.y);
    out.orientation = orientation + child.orientation;
    const float angle = orientation * kPi / 180.0f;
    const float c = math::Cos(angle);
    const float s = math::Sin(angle);
    out.translation.x = c * scale.x * child.translation.x + translation.x - scale.y * s * child.translation.y;
    out.translation.y = s * scale.x * child.translation.x + translation.y + scale.y * c * child.translation.y;
    return out;
}

Transform& Transform::operator*=(const Transform& child) {
    *this = *this * child;
    return *this;
}

void Transform::Load(const Json::Value& value) {
    translation.Load(value["translation"]);
    scale.Load(value["scale"]);
    // A missing key reads as null, which converts to 0 degrees.
    orientation = value["orientation"].asFloat();
}

Json::Value Transform::Save() const {
    Json::Value out(Json::objectValue);
    out["translation"] = translation.Save();
    out["scale"] = scale.Save();
    out["orientation"] = static_cast<double>(orientation);
    return out;
}

void Transform::Print(std::ostream& os) const {
    os << "Translation: ";
    translation.Print(os);
    os << " / Scale: ";
    scale.Print(os);
    os << " / Orientation: " << orientation;
}

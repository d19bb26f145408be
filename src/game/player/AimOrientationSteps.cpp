/*
 * Loads and saves a list of angle ranges with their poses and finds the range holding an angle,
 * which FoldToRightHalf can first bring into the half the ranges cover.
 */
#include "game/player/AimOrientationSteps.h"

#include "foundation/JsonUtils.h"

void AimOrientationSteps::AimStep::Load(const Json::Value& value) {
    angleMin = value["angle_min"].asFloat();
    angleMax = value["angle_max"].asFloat();
    correctAngleMin = value["correct_angle_min"].asFloat();
    correctAngleMax = value["correct_angle_max"].asFloat();
    frameTop = value["frame_top"].asUInt();
    frameBot = value["frame_bot"].asUInt();
    Utils::LoadValue(value["arrow_transform"], arrowTransform);
}

Json::Value AimOrientationSteps::AimStep::Save() const {
    Json::Value value(Json::objectValue);
    value["angle_min"] = angleMin;
    value["angle_max"] = angleMax;
    value["correct_angle_min"] = correctAngleMin;
    value["correct_angle_max"] = correctAngleMax;
    value["frame_top"] = frameTop;
    value["frame_bot"] = frameBot;
    value["arrow_transform"] = arrowTransform.Save();
    return value;
}

void AimOrientationSteps::Load(const Json::Value& value) {
    Utils::LoadVector(value, steps);
}

Json::Value AimOrientationSteps::Save() const {
    Json::Value value(Json::arrayValue);
    Utils::SaveVector(value, steps);
    return value;
}

// Both bounds are excluded: with ranges 0 to 10 and 10 to 20, exactly 10 gives -1, so the result
// needs a check before it is used as an index.
int AimOrientationSteps::FindStep(float degrees) const {
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i].angleMin < degrees && degrees < steps[i].angleMax)
            return static_cast<int>(i);
    return -1;
}

float AimOrientationSteps::FoldToRightHalf(float degrees, float& sign) {
    sign = 1.0f;
    if (degrees > 90.0f) {
        degrees = 180.0f - degrees;
        sign = -1.0f;
    }
    // -150 becomes -30 with sign -1. An angle of 300 passes both tests: first -120, then -60, and
    // the second flip restores sign to 1, since 300 and -60 are the same direction.
    if (degrees < -90.0f) {
        degrees = -(degrees + 180.0f);
        sign = -sign;
    }
    return degrees;
}

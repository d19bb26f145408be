#pragma once
// The bow's poses by aim angle: for each range of angles (for a player facing right, -90 to 90
// degrees), the upper body's rotation, the body frames and the arrow sprite's local pose.
#include "foundation/Persistence.h"
#include "foundation/Transform.h"

#include <vector>

class AimOrientationSteps : public IPersistable {
public:
    class AimStep : public IPersistable {
    public:
        // A missing number reads 0; "arrow_transform" only when present.
        void Load(const Json::Value& value) override;
        Json::Value Save() const override;

        float angleMin = 0.0f;
        float angleMax = 0.0f;
        float correctAngleMin = 0.0f;
        float correctAngleMax = 0.0f;
        Transform arrowTransform;
        unsigned frameTop = 0;
        unsigned frameBot = 0;
    };

    // Appends one step per element.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    // The first step strictly between its bounds; -1 when none.
    int FindStep(float degrees) const;
    // An aim angle folded onto the right half (-90 to 90) the steps are given for; sign becomes -1
    // when the folding mirrored it (a turn taken from the step is then turned back).
    static float FoldToRightHalf(float degrees, float& sign);

    std::vector<AimStep> steps;
};

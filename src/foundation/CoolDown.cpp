/*
 * Counts time up to a duration and latches ready, which holds until Reset.
 */
#include "foundation/CoolDown.h"

#include "foundation/JsonUtils.h"

void CoolDown::Update(float dt) {
    if (stopped || ready) {
        return;
    }
    elapsed += dt;
    // Reaching the duration exactly counts; elapsed keeps any overshoot until Reset zeroes it.
    if (elapsed >= duration) {
        ready = true;
    }
}

bool CoolDown::isReady() const {
    return ready && !stopped;
}

void CoolDown::Reset() {
    ready = false;
    elapsed = 0.0f;
}

void CoolDown::Load(const Json::Value& value) {
    Utils::LoadValue(value, duration);
}

Json::Value CoolDown::Save() const {
    return Json::Value();
}

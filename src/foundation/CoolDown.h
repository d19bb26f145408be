#pragma once

#include "foundation/Persistence.h"

// Adds up frame time until it reaches its duration and then reports ready. In data it is a plain
// number of seconds. Owners read and set the fields directly (a shorter first wait starts
// elapsed at a fraction of the duration; setting stopped makes it fire only once).
class CoolDown : public IPersistable {
public:
    float duration = 0.0f;
    float elapsed = 0.0f;
    bool ready = false;
    bool stopped = false;

    // Counts only while neither stopped nor ready.
    void Update(float dt);
    bool isReady() const;
    // Back to counting from zero; stopped is left as it is.
    void Reset();

    void Load(const Json::Value& value) override;
    // Nothing of a cool-down is saved.
    Json::Value Save() const override;
};

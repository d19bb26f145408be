#pragma once

#include "foundation/Color.h"
#include "foundation/JsonUtils.h"
#include "foundation/Lerp.h"
#include "foundation/Vector2.h"
#include "platform/Random.h"

#include <json/json.h>

#include <string>
#include <type_traits>

// A range given in data, sampled uniformly along the line from min to max. Instances: float,
// unsigned int, Vector2 and Color. Its own JSON form is the array [min, max] ([value] sets both);
// the key-pair form is Utils::LoadMinMax / Utils::SaveMinMax.
template <class T> class Min_Max : public IPersistable {
public:
    T min{};
    T max{};

    Min_Max() = default;
    Min_Max(const T& min_, const T& max_) : min(min_), max(max_) {}

    // Each bound only when its element exists; a one-element array sets max from it as well.
    void Load(const Json::Value& value) override {
        const Json::Value& first = value[0u];
        if (!Utils::IsMissing(first)) {
            Utils::ReadValue(first, min);
        }
        const Json::Value& second = value.size() == 1 ? first : value[1u];
        if (!Utils::IsMissing(second)) {
            Utils::ReadValue(second, max);
        }
    }

    Json::Value Save() const override {
        Json::Value out(Json::arrayValue);
        out.append(Utils::ToJson(min));
        out.append(Utils::ToJson(max));
        return out;
    }

    T Lerp(float t) const {
        if constexpr (std::is_same_v<T, unsigned int>) {
            const float value = static_cast<float>(min) * (1.0f - t) + static_cast<float>(max) * t;
            if (!(value > 0.0f)) {
                return 0u;
            }
            if (value >= 4294967296.0f) {
                return 0xFFFFFFFFu;
            }
            return static_cast<unsigned int>(value);
        } else {
            return ::Lerp<T>(min, max, t);
        }
    }

    // One draw serves all components: a Vector2 range yields points on the segment between
    // the two corners, not anywhere in the box they span.
    T GetRandom() const {
        const float t = static_cast<float>(platform::Random()) / static_cast<float>(platform::kRandomMax);
        return Lerp(t);
    }
};

namespace Utils {

// The key-pair form of a range: key + "_min" and key + "_max" of the owner's object. A missing
// key keeps a float or Color bound and resets an unsigned or Vector2 bound.
template <class T> void LoadMinMax(const std::string& key, Min_Max<T>& range, const Json::Value& object) {
    const std::string minKey = key + "_min";
    const std::string maxKey = key + "_max";
    if constexpr (std::is_same_v<T, float>) {
        range.min = object.get(minKey, static_cast<double>(range.min)).asFloat();
        range.max = object.get(maxKey, static_cast<double>(range.max)).asFloat();
    } else if constexpr (std::is_same_v<T, unsigned int>) {
        range.min = object[minKey].asUInt();
        range.max = object[maxKey].asUInt();
    } else {
        range.min.Load(object[minKey]);
        range.max.Load(object[maxKey]);
    }
}

template <class T> void SaveMinMax(const std::string& key, const Min_Max<T>& range, Json::Value& object) {
    object[key + "_min"] = ToJson(range.min);
    object[key + "_max"] = ToJson(range.max);
}

} // namespace Utils

#pragma once

#include "foundation/JsonUtils.h"
#include "foundation/Persistence.h"
#include "foundation/Transform.h"

#include <type_traits>

// A value with a label. It has two key schemes: the owner loads and saves it under its own
// snake_case key (IPersistable), and editor objects hold it under the label (IEditable).
template <class T> class Property : public IEditable, public IPersistable {
public:
    // Not owned: the owner passes a string literal.
    const char* label;
    T value;

    Property(const char* label_, const T& value_) : label(label_), value(value_) {}
    Property(const Property& other) = default;
    Property& operator=(const Property& other) = default;

    T& get() { return value; }
    const T& get() const { return value; }

    // Reads the member named by the label when it exists and answers whether it did.
    bool ReadEditable(const Json::Value& object) override {
        const Json::Value& member = object[label];
        if (Utils::IsMissing(member)) {
            return false;
        }
        if constexpr (std::is_same_v<T, Transform>) {
            // Scene overrides name only the parts they change, unlike the transform's own load.
            Utils::LoadValue(member["translation"], value.translation);
            Utils::LoadValue(member["scale"], value.scale);
            Utils::LoadValue(member["orientation"], value.orientation);
        } else {
            Utils::ReadValue(member, value);
        }
        return true;
    }

    void WriteEditable(Json::Value& object) const override { object[label] = Utils::ToJson(value); }

    void Edit() override {}

    void Load(const Json::Value& v) override { Utils::LoadValue(v, value); }

    Json::Value Save() const override { return Utils::ToJson(value); }
};

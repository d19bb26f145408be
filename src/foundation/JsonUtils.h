#pragma once

#include "foundation/Persistence.h"

#include <json/json.h>

#include <map>
#include <string>
#include <type_traits>
#include <vector>

// How every Load and Save moves single values, lists and name-keyed maps (ranges: MinMax.h).
// Members are looked up with the read-only access, so a missing key yields the library's shared
// null value; the conversions are the library's own and throw Json::LogicError for values that
// don't convert.
namespace Utils {

// True when the value is the library's shared null value: the key was missing. A key that is
// present with the value null is a different object and does not count as missing.
inline bool IsMissing(const Json::Value& value) {
    return &value == &Json::Value::nullSingleton();
}

// Converts v into d, whether or not v is the shared null value.
template <class T> void ReadValue(const Json::Value& v, T& d) {
    if constexpr (std::is_base_of_v<IPersistable, T>) {
        d.Load(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        d = v.asString();
    } else if constexpr (std::is_same_v<T, bool>) {
        d = v.asBool();
    } else if constexpr (std::is_same_v<T, float>) {
        d = v.asFloat();
    } else if constexpr (std::is_same_v<T, double>) {
        d = v.asDouble();
    } else if constexpr (std::is_same_v<T, int>) {
        d = v.asInt();
    } else if constexpr (std::is_same_v<T, unsigned int>) {
        d = v.asUInt();
    } else if constexpr (std::is_same_v<T, unsigned char>) {
        d = static_cast<unsigned char>(v.asUInt() & 0xFF);
    } else {
        static_assert(sizeof(T) == 0, "no JSON conversion for this type");
    }
}

// The saved form of one value: a JSON value of its kind, or a record's own Save.
template <class T> Json::Value ToJson(const T& value) {
    if constexpr (std::is_base_of_v<IPersistable, T>) {
        return value.Save();
    } else if constexpr (std::is_same_v<T, float>) {
        return Json::Value(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, unsigned char>) {
        return Json::Value(static_cast<Json::UInt>(value));
    } else {
        return Json::Value(value);
    }
}

// A missing key (the shared null value) leaves d unchanged; a present null gives the null
// conversion (empty text, 0, false).
template <class T> void LoadValue(const Json::Value& v, T& d) {
    if (IsMissing(v)) {
        return;
    }
    ReadValue(v, d);
}

template <class T> void SaveValue(Json::Value& destination, const T& value) {
    destination = ToJson(value);
}

// Appends one default element per array element, loaded from it; existing elements stay in front.
template <class T> void LoadVectorItems(const Json::Value& array, std::vector<T>& vector) {
    const Json::ArrayIndex size = array.size();
    for (Json::ArrayIndex i = 0; i < size; ++i) {
        T item{};
        LoadValue(array[i], item);
        vector.push_back(std::move(item));
    }
}

template <class T> void LoadVector(const Json::Value& array, std::vector<T>& vector) {
    vector.reserve(vector.size() + array.size());
    LoadVectorItems(array, vector);
}

// Appends each element's saved form; an empty vector leaves the destination untouched.
template <class T> void SaveVector(Json::Value& array, const std::vector<T>& vector) {
    for (const T& item : vector) {
        array.append(ToJson(item));
    }
}

// Loads the entry of every member, in the byte order of the member names; entries the object
// lacks stay as they are.
template <class T> void LoadMap(const Json::Value& object, std::map<std::string, T>& map) {
    if (!object.isObject() && !object.isArray()) {
        return;
    }
    // An array has no member names: the library throws here.
    for (const std::string& name : object.getMemberNames()) {
        LoadValue(object[name], map[name]);
    }
}

template <class T> void SaveMap(Json::Value& object, const std::map<std::string, T>& map) {
    for (const auto& [name, value] : map) {
        object[name] = ToJson(value);
    }
}

} // namespace Utils

#pragma once
// Type ids: the 32-bit FNV-1a hash of a type's readable run-time name. They key the components
// of an entity, the engine's systems, the resource storages and the event types.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <typeinfo>

// 32-bit FNV-1a over the bytes of a text.
constexpr std::uint32_t Fnv1a(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

struct TypeInfo {
    // Lives as long as the program.
    const char* name;
    std::uint32_t id;

    static std::uint32_t Hash(const std::type_info& type);

    // The record of T, filled on first use.
    template <class T> static const TypeInfo& get() {
        static const TypeInfo& info = get(typeid(T));
        return info;
    }

    // The record of a type known at run time (the dynamic type of an object behind a base).
    static const TypeInfo& get(const std::type_info& type);

    std::string getName() const { return name; }
};

std::ostream& operator<<(std::ostream& stream, const TypeInfo& info);

#include "foundation/TypeInfo.h"

#include "platform/TypeName.h"

#include <map>
#include <typeindex>

std::uint32_t TypeInfo::Hash(const std::type_info& type) {
    return get(type).id;
}

const TypeInfo& TypeInfo::get(const std::type_info& type) {
    // Node-based containers: records and name texts never move once made.
    struct Entry {
        std::string name;
        TypeInfo info;
    };
    // Never destroyed: the names must outlive every static that may still print a type at exit.
    static auto& records = *new std::map<std::type_index, Entry>;
    auto found = records.find(type);
    if (found == records.end()) {
        found = records.emplace(type, Entry{platform::ReadableTypeName(type), {}}).first;
        found->second.info = TypeInfo{found->second.name.c_str(), Fnv1a(found->second.name)};
    }
    return found->second.info;
}

std::ostream& operator<<(std::ostream& stream, const TypeInfo& info) {
    return stream << info.getName();
}

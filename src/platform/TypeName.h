#pragma once
#include <string>
#include <typeinfo>

namespace platform {

// The readable name of a type: demangled, and "class " before the name of a class type
// (scene files key component properties by that form).
std::string ReadableTypeName(const std::type_info& type);

} // namespace platform

#include "platform/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace platform {

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Class types have class type information in this ABI; fundamental types read bare.
    if (dynamic_cast<const abi::__class_type_info*>(&type))
        name.insert(0, "class ");
    return name;
}

} // namespace platform

#include "platform/ui/View.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace platform::ui {

std::string demangledTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Views are named the way their authors know them, without the namespace.
    if (auto colon = name.rfind("::"); colon != std::string::npos && name.find('<') == name.npos) {
        name = name.substr(colon + 2);
    }
    return name;
}

} // namespace platform::ui

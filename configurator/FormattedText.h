#pragma once

#include <string>

namespace velmora {

// A localized format ("Selected Accessory %lld", "Edit \"%@\"") with its one placeholder
// replaced by `argument`. A format without a placeholder is returned unchanged.
inline std::string formatted(std::string format, const std::string& argument) {
    for (const char* placeholder : {"%lld", "%@"}) {
        if (auto at = format.find(placeholder); at != std::string::npos) {
            return format.replace(at, std::string(placeholder).size(), argument);
        }
    }
    return format;
}

} // namespace velmora

/*
 * Reduces a version text to its major number by trimming it, cutting it at a dot and reading the
 * leading digits.
 */
#include "launcher/JavaVersion.h"

#include <cctype>
#include <string_view>

namespace ketrix {

int extractMajorVersion(const std::optional<std::string>& version) {
    if (!version) {
        return 0;
    }
    auto keep = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; };
    std::string_view text = *version;
    while (!text.empty() && !keep(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && !keep(text.back())) {
        text.remove_suffix(1);
    }
    // In the older 1.x form the major number comes second: "1.8.0_202" becomes "8.0_202", and the
    // cut at the dot leaves "8".
    if (text.starts_with("1.")) {
        text.remove_prefix(2);
    }
    text = text.substr(0, text.find('.'));
    int major = 0;
    // "17-ea+1" arrives here whole and stops at the dash, giving 17.
    for (char c : text) {
        // Leading digits only, and a bound well above any version so the value cannot overflow.
        if (!std::isdigit(static_cast<unsigned char>(c)) || major > 100000) {
            break;
        }
        major = major * 10 + (c - '0');
    }
    return major;
}

} // namespace ketrix

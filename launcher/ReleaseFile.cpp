/*
 * Scans a Java home's release file line by line and returns the first JAVA_VERSION value.
 */
#include "launcher/ReleaseFile.h"

#include "platform/foundation/WholeFile.h"

#include <string_view>

namespace ketrix {

std::optional<std::string> releaseJavaVersion(const std::filesystem::path& home) {
    const auto text = platform::foundation::readWholeFile(home / "release");
    if (!text) {
        return std::nullopt;
    }
    constexpr std::string_view prefix = "JAVA_VERSION=";
    std::string_view rest = *text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line without a newline empties rest, which ends the loop after that line is
        // checked.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.starts_with(prefix)) {
            auto value = line.substr(prefix.size());
            // The length test keeps a single quote character from counting as both the opening and
            // the closing one.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            return std::string(value);
        }
    }
    return std::nullopt;
}

} // namespace ketrix

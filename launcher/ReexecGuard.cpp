/*
 * Stores and recognises the mark, "<process id>:<library path>", that tells a re-executed launcher
 * from a fresh start.
 */
#include "launcher/ReexecGuard.h"

#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace ketrix {

namespace {

constexpr const char* markVariable = "KETRIX_LAUNCHED";

} // namespace

void ReexecGuard::mark(const std::string& libraryPath) {
    auto value = std::to_string(getpid()) + ":" + libraryPath;
    setenv(markVariable, value.c_str(), 1);
}

std::optional<std::string> ReexecGuard::continuedLaunchLibrary() {
    const char* value = std::getenv(markVariable);
    if (value == nullptr) {
        return std::nullopt;
    }
    std::string_view mark(value);
    // The colon belongs to the prefix, so process 12 does not accept a mark that begins with
    // "123:". Colons in the path itself survive.
    auto expectedPrefix = std::to_string(getpid()) + ":";
    if (!mark.starts_with(expectedPrefix)) {
        return std::nullopt;
    }
    return std::string(mark.substr(expectedPrefix.size()));
}

} // namespace ketrix

/*
 * Prints diagnostic lines while either log flag is set, and prepares optional values and paths for
 * them.
 */
#include "launcher/Log.h"

#include "launcher/LauncherState.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace ketrix {

void Log(std::string_view message) {
    if (isDebugging || isVerbose) {
        // std::endl flushes, so no line is lost in a buffer if the process image is replaced.
        std::cout << message << std::endl;
    }
}

std::string describe(const std::optional<std::string>& value) {
    return value.value_or("(null)");
}

std::string convertRelativeFilePath(std::string_view path) {
    std::string expanded(path);
    // Only the user's own home is expanded; "~name" stays as written.
    if (expanded == "~" || expanded.starts_with("~/")) {
        const char* home = std::getenv("HOME");
        expanded = std::string(home != nullptr ? home : "") + expanded.substr(1);
    }
    auto normal = std::filesystem::path(expanded).lexically_normal().string();
    if (normal.size() > 1 && normal.ends_with('/')) {
        normal.pop_back();
    }
    return normal;
}

} // namespace ketrix

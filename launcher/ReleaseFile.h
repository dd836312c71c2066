#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ketrix {

// JAVA_VERSION from the `release` file of a Java home, quoted ("17.0.9") or not; nothing when
// the file cannot be read or has no such line.
std::optional<std::string> releaseJavaVersion(const std::filesystem::path& home);

} // namespace ketrix

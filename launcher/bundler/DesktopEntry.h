#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ketrix::bundler {

// A freedesktop desktop entry that starts the bundle's ketrix, so the application appears in a
// desktop's menu. Paths are absolute; the name must hold no control characters.
std::string desktopEntry(const std::string& name, const std::filesystem::path& executable,
                         const std::optional<std::filesystem::path>& icon);

} // namespace ketrix::bundler

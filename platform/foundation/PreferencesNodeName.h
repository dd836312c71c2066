#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

// Where Java's preferences keep a node on Linux: one folder per name of the node's path, a name
// with characters outside Java's plain set encoded as Java encodes it. Nothing for a path with an
// empty name or one that does not start with "/".
std::optional<std::filesystem::path> preferencesNodeDirectory(const std::filesystem::path& root,
                                                              std::string_view nodePath);

// The node of a domain: "com.example.app" is "/com/example/app", the global domain "" is "/".
std::string preferencesNodeOfDomain(std::string_view domain);

} // namespace platform::foundation

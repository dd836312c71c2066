#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ketrix {

// Writes message and a newline to standard output when "-dbg" or "-verbose" is on; else nothing.
void Log(std::string_view message);

// How a missing value shows in a log line.
std::string describe(const std::optional<std::string>& value);

// The path with "~", "." and ".." resolved, for log lines.
std::string convertRelativeFilePath(std::string_view path);

} // namespace ketrix

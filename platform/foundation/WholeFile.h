#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace platform::foundation {

// Every byte of a file, or nothing when it cannot be opened or a read fails part way: a file is
// never handed on cut short. error then says why, as std::filesystem reports it.
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::error_code& error);
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

} // namespace platform::foundation

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ketrix::bundler {

// Whether a jar (a zip archive) holds an entry; read with libzip.
bool jarContains(const std::filesystem::path& jar, const std::string& entry);

// The jar entry of a main class: "org.example.Main" and "module/org.example.Main" are both
// "org/example/Main.class".
std::string classEntry(std::string_view mainClass);

} // namespace ketrix::bundler

#pragma once

#include <span>
#include <string_view>

namespace platform::ui::web {

// A file compiled into the binary (see cmake/EmbedFiles.cmake).
struct EmbeddedFile {
    std::string_view name;
    std::string_view bytes;
};

std::span<const EmbeddedFile> embeddedFiles();

} // namespace platform::ui::web

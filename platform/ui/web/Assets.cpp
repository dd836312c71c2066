#include "platform/ui/web/Assets.h"

#include "platform/ui/web/EmbeddedFiles.h"

#include <array>
#include <string>
#include <utility>

namespace platform::ui::web {

namespace {

std::optional<std::string_view> embedded(std::string_view name) {
    for (const auto& file : embeddedFiles()) {
        if (file.name == name) {
            return file.bytes;
        }
    }
    return std::nullopt;
}

std::string_view contentTypeOf(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> types{{
        {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
        {".woff2", "font/woff2"},
    }};
    for (const auto& [suffix, type] : types) {
        if (path.ends_with(suffix)) {
            return type;
        }
    }
    return "application/octet-stream";
}

} // namespace

std::optional<Asset> findAsset(std::string_view path) {
    // Icons are inlined into the page, never fetched one by one.
    if (!path.starts_with("assets/") && !path.starts_with("licenses/")) {
        return std::nullopt;
    }
    auto bytes = embedded(path);
    if (!bytes) {
        return std::nullopt;
    }
    return Asset{contentTypeOf(path), *bytes};
}

std::string_view systemImageSvg(std::string_view systemName) {
    std::string name = "icons/" + std::string(systemName);
    if (auto svg = embedded(name)) {
        return *svg;
    }
    return embedded("icons/questionmark.square.dashed").value_or("");
}

} // namespace platform::ui::web

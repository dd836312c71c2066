/*
 * Serves the page's static files and the SVG markup of system images, mostly from a table compiled
 * into the binary. Asset requests are limited to two path prefixes, so icons in the same table
 * cannot be fetched by path. Image lookups try the main bundle first, then the table, then a
 * placeholder. Results are views into the table or into a cache that lives as long as the process,
 * so callers need not free them.
 */
#include "platform/ui/web/Assets.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/WholeFile.h"
#include "platform/ui/web/EmbeddedFiles.h"

#include <array>
#include <map>
#include <mutex>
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

// Read once per file; an app has a handful, and tests that swap the main bundle get their own.
std::optional<std::string_view> bundleDrawing(std::string_view systemName) {
    auto file = foundation::Bundle::main().url(systemName, "svg", "SystemImages");
    if (!file) {
        return std::nullopt;
    }
    static std::mutex mutex;
    // Returned views point into these strings after the lock is released. That holds because map
    // nodes do not move on insertion and no entry is erased or changed. A failed read is stored as
    // an empty optional, so that file is not tried again.
    static std::map<std::filesystem::path, std::optional<std::string>> drawings;
    std::lock_guard lock(mutex);
    auto found = drawings.find(*file);
    if (found == drawings.end()) {
        found = drawings.emplace(*file, foundation::readWholeFile(*file)).first;
    }
    if (!found->second) {
        return std::nullopt;
    }
    return std::string_view(*found->second);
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
    if (auto drawing = bundleDrawing(systemName)) {
        return *drawing;
    }
    std::string name = "icons/" + std::string(systemName);
    if (auto svg = embedded(name)) {
        return *svg;
    }
    // If even the placeholder is absent from the table, the caller gets an empty view and not an
    // error.
    return embedded("icons/questionmark.square.dashed").value_or("");
}

} // namespace platform::ui::web

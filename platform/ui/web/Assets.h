#pragma once

#include <optional>
#include <string_view>

namespace platform::ui::web {

// A static file the page loads (script, style sheet, licence text).
struct Asset {
    std::string_view contentType;
    std::string_view bytes;
};

// The asset served at `path` ("assets/app.js"), if there is one.
std::optional<Asset> findAsset(std::string_view path);

// The SVG markup for a system image name ("car.2"): the main bundle's own drawing
// (SystemImages/<name>.svg), else the icon set's; a neutral placeholder for names without either,
// so a missing mapping shows as a visible box instead of nothing.
std::string_view systemImageSvg(std::string_view systemName);

} // namespace platform::ui::web

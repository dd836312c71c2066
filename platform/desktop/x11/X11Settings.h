#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform::desktop {

class X11Connection;

// An integer setting ("Net/DoubleClickTime") of the XSETTINGS a settings manager publishes for the
// screen; none without a manager, without the setting, or when the data is malformed.
std::optional<std::int32_t> xsettingsInteger(X11Connection& connection, std::string_view name);

// The reading of the published bytes, checked against their length at every step.
std::optional<std::int32_t> parseXsettingsInteger(std::span<const std::uint8_t> data,
                                                  std::string_view name);

} // namespace platform::desktop

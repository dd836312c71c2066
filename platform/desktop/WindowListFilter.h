#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform::desktop {

// The option bits of a window-list request.
namespace window_list_option {
constexpr std::uint32_t OnScreenOnly = 1;
constexpr std::uint32_t OnScreenAboveWindow = 2;
constexpr std::uint32_t OnScreenBelowWindow = 4;
constexpr std::uint32_t IncludingWindow = 8;
constexpr std::uint32_t ExcludeDesktopElements = 16;
} // namespace window_list_option

struct ListedWindow {
    std::uint32_t number = 0;
    bool onScreen = false;
    int layer = 0;
};

// Whether the window at `index` (front to back) belongs in the list; `relative` is the index of
// the window the request is relative to, when it exists.
bool windowListed(const ListedWindow& window, std::size_t index,
                  std::optional<std::size_t> relative, std::uint32_t option,
                  std::uint32_t relativeTo);

} // namespace platform::desktop

/*
 * Decides window by window whether a list request includes it: a base rule first, then the named
 * window is added, then desktop elements are removed.
 */
#include "platform/desktop/WindowListFilter.h"

namespace platform::desktop {

bool windowListed(const ListedWindow& window, std::size_t index,
                  std::optional<std::size_t> relative, std::uint32_t option,
                  std::uint32_t relativeTo) {
    using namespace window_list_option;
    bool include;
    if (option & (OnScreenAboveWindow | OnScreenBelowWindow)) {
        // Without a relative window, each requested side accepts any index.
        bool above = (option & OnScreenAboveWindow) && (!relative || index < *relative);
        bool below = (option & OnScreenBelowWindow) && (!relative || index > *relative);
        include = window.onScreen && (above || below);
    } else if (option & OnScreenOnly) {
        include = window.onScreen;
    } else {
        // IncludingWindow alone starts from nothing; no options list everything.
        include = !(option & IncludingWindow);
    }
    if ((option & IncludingWindow) && window.number == relativeTo) {
        include = true;
    }
    // Runs last, so it overrides IncludingWindow.
    if ((option & ExcludeDesktopElements) && window.layer < 0) {
        include = false;
    }
    return include;
}

} // namespace platform::desktop

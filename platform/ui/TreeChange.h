#pragma once

#include "platform/ui/Element.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

// What the last rebuild of a window's element tree changed, so that a host can redraw only that.
struct TreeChange {
    // An element that was replaced in place: how it was, and where it is (child indices from
    // the window down). What stands there now may have another key.
    struct Replacement {
        Element before;
        std::vector<size_t> path;
    };

    // The whole tree as it was, when it was built again as a whole.
    std::optional<Element> previousTree;
    // Otherwise the parts replaced, in the order they changed.
    std::vector<Replacement> replaced;
};

} // namespace platform::ui

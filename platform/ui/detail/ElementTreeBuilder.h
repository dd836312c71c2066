#pragma once

#include "platform/ui/Element.h"
#include "platform/ui/detail/ViewHost.h"

namespace platform::ui {

// Splices every host's output into one element tree, then arranges what the screen shows
// elsewhere than where it was declared: sheets over the window, titles and toolbar items in the
// navigation bar; and names containers (buttons, rows, options) after their content.
Element buildElementTree(const ViewHost& root);

} // namespace platform::ui

#pragma once

#include "platform/ui/Element.h"
#include "platform/ui/detail/ViewHost.h"

#include <map>
#include <string>

namespace platform::ui {

// Splices every host's output into one element tree, then arranges what the screen shows
// elsewhere than where it was declared: sheets over the window, titles and toolbar items in the
// navigation bar; and names containers (buttons, rows, options) after their content.
//
// `titles` keeps, from build to build, the last title each navigation screen showed, so that a
// back control can name the screen it returns to after that screen has left the tree.
using NavigationTitles = std::map<std::string, std::string>;
Element buildElementTree(const ViewHost& root, NavigationTitles& titles);

} // namespace platform::ui

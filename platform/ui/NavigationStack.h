#pragma once

#include "platform/ui/Node.h"

namespace platform::ui {

// A navigation container: a navigation bar (the title and toolbar items its content declares)
// over its root content.
struct NavigationStack : Node {
    explicit NavigationStack(Node root);
};

} // namespace platform::ui

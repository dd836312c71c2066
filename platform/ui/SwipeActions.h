#pragma once

#include "platform/ui/Node.h"

#include <vector>

namespace platform::ui {

// A list row with buttons revealed by swiping it from its trailing edge. With a full swipe
// allowed, swiping all the way across runs the first button's action at once.
struct SwipeActions : Node {
    SwipeActions(Node row, std::vector<Node> buttons, bool allowsFullSwipe = true);
};

} // namespace platform::ui

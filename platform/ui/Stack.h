/*
 * Declares the vertical and horizontal stacks as thin Node types that add constructors and no data
 * of their own, so one can be stored as a plain Node without losing anything.
 */
#pragma once

#include "platform/ui/Node.h"

#include <initializer_list>
#include <optional>
#include <vector>

namespace platform::ui {

// Children one below the other.
struct VStack : Node {
    VStack(std::initializer_list<Node> children);
    explicit VStack(std::vector<Node> children);
    // An empty spacing is not the same as zero: it leaves the distance at the default.
    VStack(HorizontalAlignment alignment, std::optional<double> spacing,
           std::vector<Node> children);
};

// Children side by side.
struct HStack : Node {
    HStack(std::initializer_list<Node> children);
    explicit HStack(std::vector<Node> children);
    HStack(VerticalAlignment alignment, std::optional<double> spacing, std::vector<Node> children);
};

} // namespace platform::ui

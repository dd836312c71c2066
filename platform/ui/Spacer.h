#pragma once

#include "platform/ui/Node.h"

#include <optional>

namespace platform::ui {

// Flexible empty space along the enclosing stack's axis.
struct Spacer : Node {
    explicit Spacer(std::optional<double> minLength = std::nullopt);
};

// A thin line between content.
struct Divider : Node {
    Divider();
};

} // namespace platform::ui

#pragma once

#include "platform/ui/Node.h"

#include <functional>

namespace platform::ui {

// Runs its action when tapped. Its name is its title, or the texts of its label.
struct Button : Node {
    Button(TextContent title, std::function<void()> action, ButtonRole role = ButtonRole::None);
    Button(Node label, std::function<void()> action, ButtonRole role = ButtonRole::None);
};

} // namespace platform::ui

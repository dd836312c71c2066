#pragma once

#include "platform/ui/Binding.h"
#include "platform/ui/Node.h"

#include <string>

namespace platform::ui {

// Editable text bound to a string; every edit is written through the binding at once. The title
// is its accessible name (and its placeholder). With the vertical axis it grows with its text.
struct TextField : Node {
    TextField(TextContent title, Binding<std::string> text, Axis axis = Axis::Horizontal);
};

} // namespace platform::ui

#pragma once

#include "platform/ui/Node.h"

#include <string>

namespace platform::ui {

// A line (or lines) of text.
struct Text : Node {
    explicit Text(TextContent content);
    Text(const char* key) : Text(TextContent(key)) {}
};

// A system image by its symbol name ("car.2").
struct Image : Node {
    explicit Image(std::string systemName);
};

// A title with a system image, as tab items and toolbar buttons show it.
struct Label : Node {
    Label(TextContent title, std::string systemImage);
};

} // namespace platform::ui

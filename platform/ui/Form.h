#pragma once

#include "platform/ui/Node.h"

#include <initializer_list>
#include <vector>

namespace platform::ui {

// A container of grouped rows, as settings and order pages show them.
struct Form : Node {
    Form(std::initializer_list<Node> rows);
    explicit Form(std::vector<Node> rows);
};

// A group of rows under an optional header; an empty header shows none.
struct Section : Node {
    Section(TextContent header, std::vector<Node> rows);
    explicit Section(std::vector<Node> rows) : Section(TextContent(), std::move(rows)) {}
};

// A row with a label on the leading side and its content on the trailing side.
struct LabeledContent : Node {
    LabeledContent(TextContent label, Node content);
};

// Content that scrolls vertically when it does not fit.
struct ScrollView : Node {
    explicit ScrollView(Node content, bool showsIndicators = true);
};

} // namespace platform::ui

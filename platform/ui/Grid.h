#pragma once

#include "platform/ui/Node.h"

#include <initializer_list>
#include <vector>

namespace platform::ui {

// Rows of cells whose columns line up; a child that is not a GridRow spans all columns.
struct Grid : Node {
    Grid(std::initializer_list<Node> rows);
};

struct GridRow : Node {
    GridRow(std::initializer_list<Node> cells);
};

// A cell that holds nothing but still takes its column's place.
struct EmptyCell : Node {
    EmptyCell();
};

} // namespace platform::ui

/*
 * Turns the style enums into the text names that nodes put into element facts. Each overload pairs
 * its enum with a local table of names, and nameIn picks the entry at the enumerator's numeric
 * value. The tables therefore have to list the names in the order in which Style.h declares the
 * enumerators.
 */
#include "platform/ui/Style.h"

#include <array>

namespace platform::ui {

namespace {
// N must equal the number of enumerators: with a larger N the unfilled entries would be empty
// names, with a smaller one the last enumerators would throw. The array may be a temporary,
// because the returned view points at a string literal and not into the array.
template <size_t N, class Enum>
std::string_view nameIn(const std::array<std::string_view, N>& names, Enum value) {
    // The enumerator's position is the index: VerticalAlignment::Bottom is 2 and gives "bottom".
    // at() throws std::out_of_range for a value beyond the table.
    return names.at(static_cast<size_t>(value));
}
} // namespace

std::string_view styleName(HorizontalAlignment value) {
    return nameIn(std::array<std::string_view, 3>{"leading", "center", "trailing"}, value);
}
std::string_view styleName(VerticalAlignment value) {
    return nameIn(std::array<std::string_view, 3>{"top", "center", "bottom"}, value);
}
std::string_view styleName(Axis value) {
    return nameIn(std::array<std::string_view, 2>{"horizontal", "vertical"}, value);
}
std::string_view styleName(KeyboardType value) {
    return nameIn(std::array<std::string_view, 5>{"default", "decimalPad", "numberPad", "phonePad",
                                                  "emailAddress"},
                  value);
}
std::string_view styleName(ButtonStyle value) {
    return nameIn(std::array<std::string_view, 3>{"automatic", "bordered", "plain"}, value);
}
std::string_view styleName(ButtonRole value) {
    return nameIn(std::array<std::string_view, 3>{"none", "destructive", "cancel"}, value);
}
std::string_view styleName(ControlSize value) {
    return nameIn(std::array<std::string_view, 3>{"small", "regular", "large"}, value);
}
std::string_view styleName(TextFieldStyle value) {
    return nameIn(std::array<std::string_view, 2>{"automatic", "roundedBorder"}, value);
}
std::string_view styleName(TitleDisplayMode value) {
    return nameIn(std::array<std::string_view, 3>{"automatic", "inline", "large"}, value);
}
// Leading is 1 here but 0 in HorizontalAlignment, so the two tables cannot be shared although they
// have names in common.
std::string_view styleName(ColumnAlignment value) {
    return nameIn(
        std::array<std::string_view, 5>{"automatic", "leading", "center", "trailing", "numeric"},
        value);
}
std::string_view styleName(Edges value) {
    return nameIn(std::array<std::string_view, 7>{"all", "horizontal", "vertical", "top", "bottom",
                                                  "leading", "trailing"},
                  value);
}
std::string_view styleName(ShapeStyle value) {
    return nameIn(std::array<std::string_view, 5>{"primary", "secondary", "accent",
                                                  "systemBackground", "systemGroupedBackground"},
                  value);
}

} // namespace platform::ui

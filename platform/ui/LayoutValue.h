#pragma once

#include "platform/ui/Style.h"

#include <optional>
#include <string>
#include <variant>

namespace platform::ui {

// A padding; without an amount the host's default spacing applies.
struct Padding {
    Edges edges = Edges::All;
    std::optional<double> amount;

    bool operator==(const Padding&) const = default;
};

struct Background {
    ShapeStyle style = ShapeStyle::SystemBackground;
    IgnoresSafeArea ignores = IgnoresSafeArea::None;

    bool operator==(const Background&) const = default;
};

struct Foreground {
    ShapeStyle style = ShapeStyle::Primary;

    bool operator==(const Foreground&) const = default;
};

struct Tint {
    ShapeStyle style = ShapeStyle::Accent;

    bool operator==(const Tint&) const = default;
};

// The typed value of a layout or style modifier; markers carry none.
using LayoutValue = std::variant<std::monostate, Padding, Frame, Background, RoundedRectangle, Font,
                                 Foreground, Tint>;

// The fact's name and its readable text, as the tree and its dumps show it.
std::string_view layoutName(const LayoutValue& value);
std::string layoutText(const LayoutValue& value);

} // namespace platform::ui

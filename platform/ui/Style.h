/*
 * Defines the small value types that describe how views look: enums for the choices, and structs
 * for fonts, rounded corners and frames. The structs compare member by member, so two styles are
 * equal when all their settings are. The styleName overloads give an enumerator its text name and
 * rely on the enumerators keeping their default numbering from zero.
 */
#pragma once

#include <string>
#include <string_view>

namespace platform::ui {

// The order of the enumerators is part of the contract with the name tables in Style.cpp:
// inserting or moving one here needs the same change there, or later values get a neighbour's
// name.
enum class HorizontalAlignment { Leading, Center, Trailing };
enum class VerticalAlignment { Top, Center, Bottom };
enum class Axis { Horizontal, Vertical };
enum class KeyboardType { Default, DecimalPad, NumberPad, PhonePad, EmailAddress };
enum class ButtonStyle { Automatic, Bordered, Plain };
enum class ButtonRole { None, Destructive, Cancel };
enum class ControlSize { Small, Regular, Large };
enum class TextFieldStyle { Automatic, RoundedBorder };
enum class TitleDisplayMode { Automatic, Inline, Large };
enum class CornerStyle { Circular, Continuous };
enum class ColumnAlignment { Automatic, Leading, Center, Trailing, Numeric };

// Where a fill may extend beyond the safe area.
enum class IgnoresSafeArea { None, All };

// Edge sets for padding.
enum class Edges { All, Horizontal, Vertical, Top, Bottom, Leading, Trailing };

// A colour or material named by meaning, resolved by the host that draws the screen.
enum class ShapeStyle { Primary, Secondary, Accent, SystemBackground, SystemGroupedBackground };

// A font is a name plus a bold flag, kept apart so that bold can be set without editing the name.
struct Font {
    std::string name; // "body", "largeTitle", ...
    bool bold = false;

    static Font body() { return {"body"}; }
    static Font largeTitle() { return {"largeTitle"}; }
    // Returns a changed copy and leaves this font as it is. Calling it twice is the same as
    // calling it once, since it sets a flag and does not append to the name.
    Font weightBold() const { return {name, true}; }
    // Font::body().weightBold() gives "body.bold"; without the flag the name comes back alone.
    std::string text() const { return bold ? name + ".bold" : name; }

    bool operator==(const Font&) const = default;
};

struct RoundedRectangle {
    double cornerRadius = 0;
    CornerStyle style = CornerStyle::Circular;

    bool operator==(const RoundedRectangle&) const = default;
};

// A frame's constraints; unset members leave that dimension to the content.
struct Frame {
    // Holds -1 while unset, so that 0 remains a width of its own.
    double width = -1;
    double height = -1;
    bool maxWidthInfinity = false;
    HorizontalAlignment alignment = HorizontalAlignment::Center;

    bool operator==(const Frame&) const = default;
};

std::string_view styleName(HorizontalAlignment value);
std::string_view styleName(VerticalAlignment value);
std::string_view styleName(Axis value);
std::string_view styleName(KeyboardType value);
std::string_view styleName(ButtonStyle value);
std::string_view styleName(ButtonRole value);
std::string_view styleName(ControlSize value);
std::string_view styleName(TextFieldStyle value);
std::string_view styleName(TitleDisplayMode value);
std::string_view styleName(ColumnAlignment value);
std::string_view styleName(Edges value);
std::string_view styleName(ShapeStyle value);

} // namespace platform::ui

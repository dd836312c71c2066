/*
 * Turns a typed layout value into the name and text that a LayoutFact shows. Both public functions
 * dispatch with std::visit on the alternative held: Namer gives the name, Writer the text. A value
 * holding std::monostate yields an empty string from each.
 */
#include "platform/ui/LayoutValue.h"

#include <sstream>

namespace platform::ui {

namespace {

// Stream formatting drops trailing zeros, so 10.0 reads "10" and 2.5 reads "2.5"; the default
// precision keeps six significant digits.
std::string number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// std::visit needs a match for every alternative, so a type added to LayoutValue needs an overload
// here and in Writer.
struct Namer {
    std::string_view operator()(std::monostate) const { return {}; }
    std::string_view operator()(const Padding&) const { return "padding"; }
    std::string_view operator()(const Frame&) const { return "frame"; }
    std::string_view operator()(const Background&) const { return "background"; }
    std::string_view operator()(const RoundedRectangle&) const { return "clipShape"; }
    std::string_view operator()(const Font&) const { return "font"; }
    std::string_view operator()(const Foreground&) const { return "foregroundStyle"; }
    std::string_view operator()(const Tint&) const { return "tint"; }
};

struct Writer {
    std::string operator()(std::monostate) const { return {}; }

    // An amount of 10 on all edges reads "all 10"; without an amount it reads "all default".
    std::string operator()(const Padding& padding) const {
        return std::string(styleName(padding.edges)) + " " +
               (padding.amount ? number(*padding.amount) : "default");
    }

    // A negative width or height counts as unset and is skipped, while zero is written. The
    // alignment is always added, so the text is never empty: width 40, a negative height and
    // maxWidthInfinity give "width=40 maxWidth=infinity alignment=" and the alignment's name.
    std::string operator()(const Frame& frame) const {
        std::string text;
        // Puts a space before every part but the first.
        auto add = [&text](const std::string& part) { text += (text.empty() ? "" : " ") + part; };
        if (frame.width >= 0) {
            add("width=" + number(frame.width));
        }
        if (frame.height >= 0) {
            add("height=" + number(frame.height));
        }
        if (frame.maxWidthInfinity) {
            add("maxWidth=infinity");
        }
        add("alignment=" + std::string(styleName(frame.alignment)));
        return text;
    }

    std::string operator()(const Background& background) const {
        std::string text(styleName(background.style));
        if (background.ignores == IgnoresSafeArea::All) {
            text += " ignoresSafeArea=all";
        }
        return text;
    }

    std::string operator()(const RoundedRectangle& shape) const {
        return "roundedRectangle cornerRadius=" + number(shape.cornerRadius) +
               (shape.style == CornerStyle::Continuous ? " continuous" : "");
    }

    std::string operator()(const Font& font) const { return font.text(); }
    std::string operator()(const Foreground& foreground) const {
        return std::string(styleName(foreground.style));
    }
    std::string operator()(const Tint& tint) const { return std::string(styleName(tint.style)); }
};

} // namespace

std::string_view layoutName(const LayoutValue& value) {
    return std::visit(Namer{}, value);
}

std::string layoutText(const LayoutValue& value) {
    return std::visit(Writer{}, value);
}

} // namespace platform::ui

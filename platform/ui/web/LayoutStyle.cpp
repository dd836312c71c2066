/*
 * Turns an element's layout facts into CSS text and class names, one LayoutStyle per nested box.
 * layoutLayers() walks the facts in order; typed ones go through the LayoutWriter visitor, the
 * others are matched by name. Paddings gather in boxes and are written only when their layer ends,
 * while other properties are appended at once. An amount or colour that cannot be expressed
 * becomes an empty string, and its property is left out.
 */
#include "platform/ui/web/LayoutStyle.h"

#include <sstream>

namespace platform::ui::web {

namespace {

// A number of points as CSS pixels; only plain decimal numbers pass, so no fact can inject CSS.
std::string pixels(const std::string& amount) {
    // "12.5" becomes "12.5px", while "-4" and "50%" give the empty string, as does text longer
    // than 12 characters.
    if (amount.empty() || amount.size() > 12 ||
        amount.find_first_not_of("0123456789.") != std::string::npos) {
        return {};
    }
    return amount + "px";
}

// Negative, huge and non-finite amounts print with signs or exponents, which pixels() refuses.
std::string pixels(double amount) {
    std::ostringstream out;
    // Default formatting keeps six significant digits: 16 prints as "16", but 1234567 prints as
    // "1.23457e+06" and is refused.
    out << amount;
    return pixels(out.str());
}

// Lengths for the four sides, empty where none is set. A later amount replaces an earlier one
// instead of adding to it: 16 on all sides, then 4 on top, leaves 4px on top and 16px elsewhere.
struct Box {
    std::string top, right, bottom, left;

    void add(Edges edges, const std::string& amount) {
        bool all = edges == Edges::All;
        bool horizontal = all || edges == Edges::Horizontal;
        bool vertical = all || edges == Edges::Vertical;
        if (vertical || edges == Edges::Top) {
            top = amount;
        }
        if (vertical || edges == Edges::Bottom) {
            bottom = amount;
        }
        if (horizontal || edges == Edges::Leading) {
            left = amount;
        }
        if (horizontal || edges == Edges::Trailing) {
            right = amount;
        }
    }

    // Writes one declaration per side that is set, such as "padding-top:4px;", so unset sides stay
    // with the page's other styles.
    std::string css(const char* property) const {
        std::string out;
        auto side = [&](const char* name, const std::string& value) {
            if (!value.empty()) {
                out += std::string(property) + "-" + name + ":" + value + ";";
            }
        };
        side("top", top);
        side("right", right);
        side("bottom", bottom);
        side("left", left);
        return out;
    }
};

// Names custom properties rather than colours, so the page decides what they look like. A value
// outside the enumeration gives an empty string.
std::string colour(ShapeStyle style) {
    switch (style) {
    case ShapeStyle::Primary:
        return "var(--label)";
    case ShapeStyle::Secondary:
        return "var(--secondary-label)";
    case ShapeStyle::Accent:
        return "var(--accent)";
    case ShapeStyle::SystemBackground:
        return "var(--background)";
    case ShapeStyle::SystemGroupedBackground:
        return "var(--grouped-background)";
    }
    return {};
}

// Each layout modifier writes its CSS; padding goes into the layer's box, outside any fill
// already laid.
struct LayoutWriter {
    // References into layoutLayers(): what a visit writes, `filled` included, affects the facts
    // after it.
    LayoutStyle& style;
    Box& box;
    bool& filled;

    // std::visit needs an overload for every alternative, even though layoutLayers() does not
    // visit this one.
    void operator()(std::monostate) const {}

    void operator()(const Padding& padding) const {
        box.add(padding.edges, pixels(padding.amount.value_or(defaultPadding)));
    }

    void operator()(const Frame& frame) const {
        // A negative width or height means none was set. A width of 120 also pins the minimum and
        // maximum to 120px, so a flexible parent can neither shrink nor stretch the box.
        if (auto width = frame.width >= 0 ? pixels(frame.width) : ""; !width.empty()) {
            style.css += "width:" + width + ";min-width:" + width + ";max-width:" + width + ";";
            style.classes += " fixed-frame";
        }
        if (auto height = frame.height >= 0 ? pixels(frame.height) : ""; !height.empty()) {
            style.css += "height:" + height + ";";
        }
        if (frame.maxWidthInfinity) {
            style.classes += " max-width";
        }
    }

    void operator()(const Background& background) const {
        if (auto css = colour(background.style); !css.empty()) {
            style.css += "background:" + css + ";";
        }
        // Set even when no colour was written, so later paddings become margin either way.
        filled = true;
    }

    void operator()(const RoundedRectangle& shape) const {
        // Hiding the overflow clips the content to the rounded corners.
        if (auto radius = pixels(shape.cornerRadius); !radius.empty()) {
            style.css += "border-radius:" + radius + ";overflow:hidden;";
        }
        filled = true;
    }

    // Only plain names become class names; anything else falls back to the body font.
    void operator()(const Font& font) const {
        bool plain =
            !font.name.empty() &&
            font.name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") ==
                std::string::npos;
        style.classes += " font-" + (plain ? font.name : std::string("body"));
        if (font.bold) {
            style.classes += " bold";
        }
    }

    void operator()(const Foreground& foreground) const {
        if (auto css = colour(foreground.style); !css.empty()) {
            style.css += "color:" + css + ";";
        }
    }

    void operator()(const Tint& tint) const {
        if (auto css = colour(tint.style); !css.empty()) {
            // The custom property passes the tint on to descendants; accent-color applies it to
            // native form controls.
            style.css += "--tint:" + css + ";accent-color:" + css + ";";
        }
    }
};

} // namespace

// For padding 8, background, padding 4, background, the first layer gets padding 8, the first fill
// and margin 4; the second background finds `filled` set and opens a second layer. There is at
// least one layer, even without facts.
std::vector<LayoutStyle> layoutLayers(const Element& element) {
    std::vector<LayoutStyle> layers(1);
    Box padding;
    Box margin;
    bool filled = false; // paddings after a background or clip lie outside it
    auto finishLayer = [&] {
        layers.back().css += padding.css("padding") + margin.css("margin");
        padding = {};
        margin = {};
        filled = false;
    };
    for (const auto& fact : element.facts) {
        const std::string& value = fact.value;
        bool newLayer = std::holds_alternative<Frame>(fact.layout) ||
                        std::holds_alternative<Background>(fact.layout);
        // The old layer must be finished before the new one is appended, as finishLayer() writes
        // to the last. The reference below is taken afterwards because appending may move the
        // layers.
        if (newLayer && filled) {
            finishLayer();
            layers.emplace_back();
        }
        LayoutStyle& style = layers.back();
        if (!std::holds_alternative<std::monostate>(fact.layout)) {
            std::visit(LayoutWriter{style, filled ? margin : padding, filled}, fact.layout);
        } else if (fact.name == "lineLimit" && value == "1") {
            style.classes += " one-line";
        } else if (fact.name == "multilineTextAlignment") {
            // Any value other than trailing or center aligns to the leading edge.
            style.classes += value == "trailing" ? " text-trailing"
                             : value == "center" ? " text-center"
                                                 : " text-leading";
        } else if (fact.name == "fixedSize") {
            style.classes += " fixed-size";
        } else if (fact.name == "labelsHidden") {
            style.classes += " labels-hidden";
        } else if (fact.name == "minLength") {
            if (auto length = pixels(value); !length.empty()) {
                style.css += "--min-length:" + length + ";";
            }
        }
    }
    // The last layer's paddings are still only in the boxes at this point.
    finishLayer();
    return layers;
}

LayoutStyle layoutStyle(const Element& element) {
    return layoutLayers(element).front();
}

} // namespace platform::ui::web

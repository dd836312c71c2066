#pragma once

#include "platform/ui/Element.h"

#include <string>
#include <vector>

namespace platform::ui::web {

// The CSS for the layout facts the designs fix on an element: paddings, frames, backgrounds,
// corner radii, fonts, colours, line limits and alignments. Facts apply in the order they were
// set, so a padding set after a background becomes space outside it.
struct LayoutStyle {
    std::string css;     // for the style attribute
    std::string classes; // space-separated, each with a leading space
};

// The element's own style, then one style per wrapper around it, innermost first: a frame or a
// background set after a background has been drawn frames what is already there, so it needs a
// box of its own.
std::vector<LayoutStyle> layoutLayers(const Element& element);

// The element's own style (the first of its layers).
LayoutStyle layoutStyle(const Element& element);

// Points to CSS pixels for "default" amounts and spacings of the platform.
constexpr double defaultPadding = 16;
constexpr double defaultSpacing = 8;

} // namespace platform::ui::web

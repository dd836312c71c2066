/*
 * Draws a special as a single row, adding a German-formatted price after a spacer.
 */
#include "configurator/SpecialView.h"

#include "configurator/Model/PriceFormatter.h"

namespace ui = platform::ui;

namespace velmora {

ui::Node SpecialView::body(ui::Context&) const {
    std::vector<ui::Node> parts{ui::Text(special_.name()).lineLimit(1)};
    // A price of zero or less leaves the name alone in the row, without spacer or amount.
    if (special_.price() > 0) {
        parts.push_back(ui::Spacer(0));
        parts.push_back(ui::Text(PriceFormatter::format(special_.price(), AppConfig::Language::DE))
                            .foregroundStyle(ui::ShapeStyle::Secondary));
    }
    return ui::HStack(parts);
}

} // namespace velmora

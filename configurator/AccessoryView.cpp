/*
 * Lays out an accessory as a single row. The body only wraps the list from parts in an HStack;
 * parts is static and needs just an accessory, so another view can build the same row and add to
 * it.
 */
#include "configurator/AccessoryView.h"

#include "configurator/Model/PriceFormatter.h"

namespace ui = platform::ui;

namespace velmora {

std::vector<ui::Node> AccessoryView::parts(const Accessory& accessory) {
    return {
        ui::Text(accessory.idString())
            .frame({.alignment = ui::HorizontalAlignment::Leading})
            .foregroundStyle(ui::ShapeStyle::Secondary),
        ui::Text(accessory.name())
            .frame({.alignment = ui::HorizontalAlignment::Leading})
            .lineLimit(1),
        ui::Spacer(0),
        ui::Text(PriceFormatter::format(accessory.price(), AppConfig::Language::DE))
            .frame({.alignment = ui::HorizontalAlignment::Trailing}),
    };
}

ui::Node AccessoryView::body(ui::Context&) const {
    return ui::HStack(parts(accessory_));
}

} // namespace velmora

/*
 * Lays out the stored vehicle as a single row, with the price formatted for German whatever the
 * app's language. Equal width of the trailing block lets the ids of successive rows start at the
 * same place.
 */
#include "configurator/VehicleView.h"

#include "configurator/Model/PriceFormatter.h"

namespace ui = platform::ui;

namespace velmora {

ui::Node VehicleView::body(ui::Context&) const {
    return ui::HStack{
        ui::Text(vehicle_.name()).lineLimit(1),
        ui::Spacer(),
        ui::HStack{
            ui::Text(vehicle_.idString()).foregroundStyle(ui::ShapeStyle::Secondary),
            ui::Spacer(),
            ui::Text(PriceFormatter::format(vehicle_.price(), AppConfig::Language::DE))
                .lineLimit(1),
        }
            .frame({.width = 150}),
    };
}

} // namespace velmora

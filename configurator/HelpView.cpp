#include "configurator/HelpView.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/StringWithFormat.h"
#include "platform/ui/Form.h"

namespace ui = platform::ui;

namespace velmora {

ui::Node HelpView::body(ui::Context& cx) const {
    // Plain digits in every locale: a year never takes a grouping separator.
    std::string year = std::to_string(platform::foundation::Calendar::currentYear());
    return ui::ScrollView(
        ui::HStack(
            ui::VerticalAlignment::Top, 15,
            {
                ui::Image("car.circle.fill").font(ui::Font::largeTitle()),
                ui::VStack(ui::HorizontalAlignment::Leading, std::nullopt,
                           {
                               ui::Text("Velmorator iOS Version 1.0\n"),
                               ui::Text(platform::foundation::stringWithFormat(
                                   cx.localized("Copyright © Velmora Automotive %@"), {year})),
                               ui::Text("Velmora Automotive GmbH, Stuttgart"),
                               ui::Divider(),
                               ui::Text("Based on the Velmora configurator sample app"),
                               ui::Text("All rights reserved."),
                           }),
            })
            .padding());
}

} // namespace velmora

/*
 * Builds the settings sheet around one optional choice shared through a binding: the sidebar sets
 * it, and the detail column shows the matching catalogue editor. The sidebar and the two columns
 * come from the same helpers as the order sheet's.
 */
#include "configurator/SettingsSheet.h"

#include "configurator/EditAccessoriesView.h"
#include "configurator/EditSpecialsView.h"
#include "configurator/EditVehiclesView.h"
#include "configurator/SheetSidebar.h"

namespace ui = platform::ui;

namespace velmora {

ui::Node SettingsSheet::body(ui::Context&) const {
    using Setting = ContentView::Setting;
    auto sidebar =
        sheetSidebar<Setting>(selection_, "Settings",
                              {
                                  ui::NavigationLink::value("Vehicles", Setting::Vehicles),
                                  ui::NavigationLink::value("Specials", Setting::Specials),
                                  ui::NavigationLink::value("Accessories", Setting::Accessories),
                              });
    auto detail = [](Setting setting) -> ui::Node {
        switch (setting) {
        case Setting::Specials:
            return EditSpecialsView();
        case Setting::Accessories:
            return EditAccessoriesView();
        case Setting::Vehicles:
            // Vehicles shares the return after the switch, so a value outside the enumerators also
            // ends at the vehicle list.
            break;
        }
        return EditVehiclesView();
    };
    // An empty selection shows the vehicles without writing that choice back.
    return sheetSplitView(selection_, sidebar,
                          detail(selection_.get().value_or(Setting::Vehicles)));
}

} // namespace velmora

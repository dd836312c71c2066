/*
 * Builds a two-column sheet whose sidebar entries write an optional choice into a shared binding.
 * The same binding is read back on each build to pick the detail view, so the sidebar and the
 * detail cannot disagree.
 */
#include "configurator/OrderSheet.h"

#include "configurator/PurchaseOrderView.h"
#include "configurator/SelectionDetailsView.h"
#include "configurator/SheetSidebar.h"
#include "configurator/StatisticsView.h"
#include "platform/ui/Form.h"

namespace ui = platform::ui;

namespace velmora {

ui::Node OrderSheet::body(ui::Context&) const {
    using Order = ContentView::Order;
    auto sidebar =
        sheetSidebar<Order>(selection_, "Purchase Order",
                            {
                                ui::NavigationLink::value("View selected details", Order::Details),
                                ui::NavigationLink::value("Send order", Order::Order),
                                ui::NavigationLink::value("Statistics", Order::Statistics),
                            });
    auto detail = [](Order order) -> ui::Node {
        switch (order) {
        case Order::Order:
            return ui::Form{PurchaseOrderView()};
        case Order::Statistics:
            return StatisticsView();
        case Order::Details:
            // Details leaves the switch for the return below it, which also covers a value outside
            // the enumerators.
            break;
        }
        return ui::Form{SelectionDetailsView()};
    };
    // With nothing chosen the details are shown, but the selection itself stays empty.
    return sheetSplitView(selection_, sidebar, detail(selection_.get().value_or(Order::Details)));
}

} // namespace velmora

/*
 * Extends the parts of a plain accessory row with a switch bound to the caller's flag, its label
 * hidden.
 */
#include "configurator/SelectableAccessoryView.h"

#include "configurator/AccessoryView.h"

namespace ui = platform::ui;

namespace velmora {

ui::Node SelectableAccessoryView::body(ui::Context&) const {
    auto parts = AccessoryView::parts(accessory_);
    parts.push_back(ui::Toggle("Selected", selected_).labelsHidden());
    return ui::HStack(parts);
}

} // namespace velmora

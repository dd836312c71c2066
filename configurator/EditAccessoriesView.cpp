/*
 * Fills in the shared catalogue list for accessories. The stored records go to editList as they
 * are, a deletion goes to AppState, and one form type serves both ways in: std::nullopt opens it
 * for a new accessory, a row opens it with its record.
 */
#include "configurator/EditAccessoriesView.h"

#include "configurator/AccessoryView.h"
#include "configurator/EditAccessoryView.h"
#include "configurator/EditList.h"

namespace ui = platform::ui;

namespace velmora {

ui::Node EditAccessoriesView::body(ui::Context& cx) const {
    auto& appState = cx.environment<AppState>();
    auto& entities = cx.environment<Entities>();
    return editList<Accessory>(
        entities.accessories.get(),
        {.title = "Edit Accessory",
         .deleteIdentifier = "Delete Accessory",
         .remove = [&appState](const Accessory& accessory) { appState.deleteAccessory(accessory); },
         .row = [](const Accessory& accessory) { return ui::Node(AccessoryView(accessory)); },
         .newForm = [] { return ui::Node(EditAccessoryView(std::nullopt)); },
         .editForm =
             [](const Accessory& accessory) { return ui::Node(EditAccessoryView(accessory)); }});
}

} // namespace velmora

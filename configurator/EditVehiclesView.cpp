/*
 * Fills in the shared catalogue list for vehicles, with deletion routed to AppState and one form
 * type used for both new and existing records.
 */
#include "configurator/EditVehiclesView.h"

#include "configurator/EditList.h"
#include "configurator/EditVehicleView.h"
#include "configurator/VehicleView.h"

namespace ui = platform::ui;

namespace velmora {

ui::Node EditVehiclesView::body(ui::Context& cx) const {
    auto& appState = cx.environment<AppState>();
    auto& entities = cx.environment<Entities>();
    return editList<Vehicle>(
        entities.vehicles.get(),
        {.title = "Edit vehicles",
         .remove = [&appState](const Vehicle& vehicle) { appState.deleteVehicle(vehicle); },
         .row = [](const Vehicle& vehicle) { return ui::Node(VehicleView(vehicle)); },
         .newForm = [] { return ui::Node(EditVehicleView(std::nullopt)); },
         .editForm =
             [](const Vehicle& vehicle) {
                 // Gives the pushed form the same identifier as the list, which editList takes
                 // from the title.
                 return ui::Node(EditVehicleView(vehicle)).accessibilityIdentifier("Edit vehicles");
             }});
}

} // namespace velmora

/*
 * Shows the store's vehicles in a table whose selection is shared with the owner through the
 * binding given to the constructor. Between the two, rowSelection translates the row's text into a
 * vehicle id and back. Sorting goes through the store: a new sort order replaces the vehicle list
 * in Entities, and the table is given that list as it stands.
 */
#include "configurator/VehiclesTableView.h"

#include "configurator/Model/Entities.h"
#include "configurator/SortComparators.h"
#include "configurator/VehicleView.h"

namespace ui = platform::ui;

namespace velmora {

namespace {

// Serves as both the initial sort order and the order of the Model column, so the two can't drift
// apart.
ui::KeyPathComparator<Vehicle> byName() {
    return localizedStandardComparator<Vehicle>("name", &Vehicle::name);
}

// The table selects rows by the id's text.
ui::Binding<std::optional<std::string>>
rowSelection(const ui::Binding<std::optional<Vehicle::Id>>& selectedVehicleId) {
    // Both closures keep their own copy of the binding, as they are called after this function has
    // returned. No selection is nullopt in either direction.
    return {[selectedVehicleId]() -> std::optional<std::string> {
                auto id = selectedVehicleId.get();
                return id ? std::optional(id->value) : std::nullopt;
            },
            [selectedVehicleId](std::optional<std::string> id) {
                // The text comes from a row's idString(), so the id built here matches its vehicle
                // only while idString() gives the id's value unchanged.
                selectedVehicleId.set(id ? std::optional(Vehicle::Id{*id}) : std::nullopt);
            }};
}

} // namespace

ui::Node VehiclesTableView::body(ui::Context& cx) const {
    auto& entities = cx.environment<Entities>();
    bool isCompact = cx.horizontalSizeClass() == ui::SizeClass::Compact;
    auto sortOrder = cx.state("sortOrder", std::vector{byName()});

    return ui::VStack{
        ui::Divider(),
        ui::Table<Vehicle>(
            {.rows = entities.vehicles.get(),
             .id = [](const Vehicle& vehicle) { return vehicle.idString(); },
             .selection = rowSelection(selectedVehicleId_),
             .sortOrder = sortOrder.binding(),
             .columns =
                 {
                     {"Model", byName(),
                      [isCompact](const Vehicle& vehicle) {
                          // In compact width this column has to stand for the whole row, so it
                          // takes in id and price as well.
                          return isCompact ? ui::Node(VehicleView(vehicle))
                                           : ui::Text(vehicle.name());
                      }},
                     {"ID", localizedStandardComparator<Vehicle>("idString", &Vehicle::idString),
                      [](const Vehicle& vehicle) { return ui::Text(vehicle.idString()); }},
                     {"Price",
                      localizedStandardComparator<Vehicle>("formattedPrice",
                                                           &Vehicle::formattedPrice),
                      [](const Vehicle& vehicle) { return ui::Text(vehicle.formattedPrice()); },
                      ui::ColumnAlignment::Numeric},
                 }})
            .accessibilityIdentifier("Vehicle"),
    }
        .onChange(sortOrder.get(), [&entities](const auto&, const auto& order) {
            entities.vehicles = ui::sorted(entities.vehicles.get(), order);
        });
}

} // namespace velmora

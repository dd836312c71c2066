/*
 * Builds the statistics screen for the vehicle selected in AppState: a labelled row with its name
 * and, if there is one, a table of its order items. The rows are looked up in Entities by vehicle
 * id while the body is built. A new sort order takes the way back: the table hands it to the
 * view's state through a binding, and the onChange handler sorts the vehicle's record and assigns
 * the list to the store. The rows are therefore passed to the table in the order the record holds.
 */
#include "configurator/StatisticsView.h"

#include "configurator/Model/AppState.h"
#include "platform/foundation/StringWithFormat.h"
#include "platform/ui/Form.h"

#include <algorithm>

namespace ui = platform::ui;

namespace velmora {

namespace {

using Item = OrderStat::Item;

// Compares one integer member in three ways: 3 against 5 gives -1, 5 against 3 gives 1, equal
// values give 0. Comparing rather than subtracting keeps the result right where a difference would
// overflow. Key and member must be passed as a matching pair, since nothing here ties them
// together.
ui::KeyPathComparator<Item> by(std::string key, std::int64_t Item::*member) {
    return {std::move(key), [member](const Item& a, const Item& b) {
                return a.*member < b.*member ? -1 : a.*member > b.*member ? 1 : 0;
            }};
}

// The constant binding gives the field a value to show but no place to store input, so an edit
// can't reach the item.
ui::Node constantField(const char* title, std::int64_t number) {
    return ui::TextField(title, ui::Binding<std::string>::constant(std::to_string(number)));
}

std::vector<Item> itemsOf(const std::vector<OrderStat>& statistics, const Vehicle::Id& vehicleId) {
    auto found = std::find_if(statistics.begin(), statistics.end(),
                              [&](const OrderStat& stat) { return stat.vehicleId == vehicleId; });
    // A vehicle without a record gets an empty list and so a table without rows, not an error.
    return found == statistics.end() ? std::vector<Item>{} : found->items;
}

// Sorts the items of the vehicle's record in place, as the tables keep their sorted lists.
void sortRecord(Entities& entities, const Vehicle::Id& vehicleId,
                const std::vector<ui::KeyPathComparator<Item>>& order) {
    // This is a copy of the list; the store keeps its old value until the assignment below.
    auto statistics = entities.orderStatistics.get();
    auto found = std::find_if(statistics.begin(), statistics.end(),
                              [&](const OrderStat& stat) { return stat.vehicleId == vehicleId; });
    if (found != statistics.end()) {
        found->items = ui::sorted(found->items, order);
        // The list goes back as a whole, and only if a record was found, so an unknown id leaves
        // the store unassigned.
        entities.orderStatistics = std::move(statistics);
    }
}

} // namespace

ui::Node StatisticsView::body(ui::Context& cx) const {
    auto& appState = cx.environment<AppState>();
    auto& entities = cx.environment<Entities>();
    bool isCompact = cx.horizontalSizeClass() == ui::SizeClass::Compact;
    // This only seeds the state with ascending weeks; the sorting itself is done in the onChange
    // handler below.
    auto sortOrder = cx.state("sortOrder", std::vector{by("weekNumber", &Item::weekNumber)});
    const auto& vehicle = appState.selectedVehicle.get();

    std::string title = platform::foundation::stringWithFormat(
        cx.localized("Statistics – %@"),
        {vehicle ? vehicle->name() : cx.localized("Nothing selected")});
    // The title is attached to this row because both returns below contain it, so the screen has
    // its title with or without a vehicle.
    ui::Node selectedRow =
        ui::LabeledContent(
            "Selected Vehicle",
            vehicle ? ui::TextField("Selected Vehicle",
                                    ui::Binding<std::string>::constant(vehicle->name()))
                          .textFieldStyle(ui::TextFieldStyle::RoundedBorder)
                          .lineLimit(1)
                    : ui::Text("No vehicle selected").foregroundStyle(ui::ShapeStyle::Secondary))
            .padding()
            .accessibilityIdentifier("Statistics")
            .navigationTitle(title)
            .navigationBarTitleDisplayMode(ui::TitleDisplayMode::Inline);
    // The table and its handler dereference the vehicle for its id, so they must stay behind this
    // return.
    if (!vehicle) {
        return ui::VStack{selectedRow, ui::Spacer()};
    }

    // In compact width the table shows only its first column, so that cell carries both figures.
    auto weekCell = [isCompact, week = cx.localized("Week %lld"),
                     amount = cx.localized("Amount: %lld")](const Item& item) -> ui::Node {
        if (!isCompact) {
            return constantField("Week", item.weekNumber);
        }
        // Week 12 with 40 orders reads "Week 12" at one end and "Amount: 40" at the other, in
        // English. Both formats are fetched while the context is at hand and captured by value.
        return ui::HStack{
            ui::Text(
                platform::foundation::stringWithFormat(week, {std::to_string(item.weekNumber)})),
            ui::Spacer(),
            ui::Text(platform::foundation::stringWithFormat(amount,
                                                            {std::to_string(item.orderedAmount)})),
        };
    };
    return ui::VStack{
        selectedRow,
        ui::Table<Item>({.rows = itemsOf(entities.orderStatistics.get(), vehicle->id()),
                         .id = [](const Item& item) { return item.id.uuidString(); },
                         .sortOrder = sortOrder.binding(),
                         .columns =
                             {
                                 {"Week", by("weekNumber", &Item::weekNumber), weekCell},
                                 {"Ordered Amount", by("orderedAmount", &Item::orderedAmount),
                                  [](const Item& item) {
                                      return constantField("Ordered Amount", item.orderedAmount);
                                  }},
                             }}),
    }
        .onChange(sortOrder.get(),
                  [&entities, vehicleId = vehicle->id()](const auto&, const auto& order) {
                      // The id is captured by value so that the handler sorts the record of the
                      // vehicle this table was built for; the store is held by reference and must
                      // outlive the handler.
                      sortRecord(entities, vehicleId, order);
                  });
}

} // namespace velmora

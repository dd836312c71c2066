/*
 * Builds a sortable table of accessories with a way to choose each one, and a price switch bound
 * to the app state below it. The chosen set is not kept here: each row gets a binding that reads
 * the set behind selectedAccessories_ and writes back a changed copy. The sort order is view
 * state; when it changes, the handler reorders the accessories in Entities, and the table takes
 * its rows from there.
 */
#include "configurator/AccessoriesTableView.h"

#include "configurator/Model/AppState.h"
#include "configurator/SelectableAccessoryView.h"
#include "configurator/SortComparators.h"

namespace ui = platform::ui;

namespace velmora {

namespace {
// Serves as both the initial sort order and the comparator of the "Description" column, so the two
// agree.
ui::KeyPathComparator<Accessory> byName() {
    return localizedStandardComparator<Accessory>("name", &Accessory::name);
}
} // namespace

// The closures hold copies of the binding and the accessory, not of this view, so the result may
// outlive the view.
ui::Binding<bool> AccessoriesTableView::buildSelectionBinding(const Accessory& accessory) const {
    auto selected = selectedAccessories_;
    return {[selected, accessory] { return selected.get().contains(accessory); },
            [selected, accessory](bool on) {
                // Changes a copy and sets it as a whole, so the write goes through the binding.
                // Switching on an accessory already in the set, or off one that is absent, leaves
                // the contents as they are.
                auto accessories = selected.get();
                if (on) {
                    accessories.insert(accessory);
                } else {
                    accessories.erase(accessory);
                }
                selected.set(std::move(accessories));
            }};
}

ui::Node AccessoriesTableView::body(ui::Context& cx) const {
    auto& appState = cx.environment<AppState>();
    auto& entities = cx.environment<Entities>();
    bool isCompact = cx.horizontalSizeClass() == ui::SizeClass::Compact;
    auto sortOrder = cx.state("sortOrder", std::vector{byName()});

    // In a compact window the first column shows the whole selectable row instead of the bare
    // name. A name "Roof box" then gives the identifier "SelectableAccessoryView_Roof box".
    auto description = [this, isCompact](const Accessory& accessory) {
        if (!isCompact) {
            return ui::Node(ui::Text(accessory.name()));
        }
        return ui::Node(SelectableAccessoryView(accessory, buildSelectionBinding(accessory)))
            .accessibilityIdentifier("SelectableAccessoryView_" + accessory.name());
    };
    auto active = [this](const Accessory& accessory) {
        return ui::Toggle("Active", buildSelectionBinding(accessory)).labelsHidden();
    };

    return ui::VStack{
        ui::Divider(),
        ui::Table<Accessory>(
            {.rows = entities.accessories.get(),
             .id = [](const Accessory& accessory) { return accessory.idString(); },
             .sortOrder = sortOrder.binding(),
             .columns =
                 {
                     {"Description", byName(), description},
                     {"ID",
                      localizedStandardComparator<Accessory>("idString", &Accessory::idString),
                      [](const Accessory& accessory) { return ui::Text(accessory.idString()); }},
                     {"Price",
                      localizedStandardComparator<Accessory>("formattedPrice",
                                                             &Accessory::formattedPrice),
                      [](const Accessory& accessory) {
                          return ui::Text(accessory.formattedPrice());
                      },
                      ui::ColumnAlignment::Numeric},
                     {std::string(), std::nullopt, active},
                 }})
            .accessibilityIdentifier("Accessories"),
        ui::Divider(),
        ui::Toggle("Add accessories price to final price",
                   ui::bind(appState.addAccessoryPriceToFinalPrice))
            .padding(ui::Edges::Vertical, 5)
            .padding(ui::Edges::Horizontal, 20)
            .accessibilityIdentifier("AddAccessoryPrice"),
        ui::Divider(),
    }
        .onChange(sortOrder.get(), [&entities](const auto&, const auto& order) {
            // Sorts the shared list itself, so other readers of entities.accessories see the new
            // order too. The handler watches only the sort order, so this assignment does not set
            // it off again.
            entities.accessories = ui::sorted(entities.accessories.get(), order);
        });
}

} // namespace velmora

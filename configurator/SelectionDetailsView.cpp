/*
 * Summarises the current selection from the app state in read-only fields. Each build reads the
 * vehicle, the special and the accessories afresh, turns the accessories into numbered rows sorted
 * by id, and asks the app state for the total price. A missing choice is shown as a line of
 * secondary text instead of a field.
 */
#include "configurator/SelectionDetailsView.h"

#include "configurator/Model/AppState.h"
#include "configurator/Model/PriceFormatter.h"
#include "platform/foundation/StringWithFormat.h"
#include "platform/ui/Form.h"

#include <algorithm>

namespace ui = platform::ui;

namespace velmora {

namespace {

// A focusable field whose text typing cannot change.
ui::Node valueField(ui::TextContent title, std::string value, std::string identifier) {
    return ui::TextField(std::move(title), ui::Binding<std::string>::constant(std::move(value)))
        .textFieldStyle(ui::TextFieldStyle::RoundedBorder)
        .lineLimit(1)
        .accessibilityIdentifier(std::move(identifier));
}

// Used both for an absent vehicle or special and for an empty accessory list.
ui::Node nothingSelected(const char* text) {
    return ui::Text(text).foregroundStyle(ui::ShapeStyle::Secondary);
}

// The label also serves as the field's title and accessibility identifier, so rewording it changes
// what tools look up.
ui::Node valueRow(const char* label, const std::optional<std::string>& value,
                  const char* whenAbsent) {
    return ui::LabeledContent(label, value ? valueField(label, *value, label)
                                           : nothingSelected(whenAbsent));
}

// A set has no dependable order, so the rows are sorted to keep their places between builds. Ids
// compare as text, character by character, so "A10" comes before "A2". Accessories with the same
// id keep the order the set gave them.
std::vector<Accessory> byIdText(const std::unordered_set<Accessory>& accessories) {
    std::vector<Accessory> sorted(accessories.begin(), accessories.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const Accessory& a, const Accessory& b) {
        return a.id().value < b.id().value;
    });
    return sorted;
}

} // namespace

ui::Node SelectionDetailsView::body(ui::Context& cx) const {
    auto& appState = cx.environment<AppState>();
    const auto& vehicle = appState.selectedVehicle.get();
    const auto& special = appState.selectedSpecial.get();
    const auto& accessories = appState.selectedAccessories.get();

    std::vector<ui::Node> accessoryRows;
    auto sorted = byIdText(accessories);
    for (size_t i = 0; i < sorted.size(); ++i) {
        // The numbers start at 1 and follow the sorted order, so removing an accessory renumbers
        // those after it.
        std::string label = platform::foundation::stringWithFormat(
            cx.localized("Selected Accessory %lld"), {std::to_string(i + 1)});
        // The fields share one identifier and differ by their numbered label, while the row's id
        // comes from the accessory and does not shift with its position.
        accessoryRows.push_back(
            ui::LabeledContent(label, valueField(label, sorted[i].name(), "Selected Accessory"))
                .id(sorted[i].id().value));
    }
    if (accessories.empty()) {
        accessoryRows.push_back(nothingSelected("No accessories selected"));
    }

    // The total is formatted as German whatever language the labels use.
    return ui::VStack{
        ui::Section(
            "Vehicle information",
            {valueRow("Selected Vehicle", vehicle ? std::optional(vehicle->name()) : std::nullopt,
                      "No vehicle selected")}),
        ui::Section(
            "Specials information",
            {valueRow("Selected Special", special ? std::optional(special->name()) : std::nullopt,
                      "No special selected")}),
        ui::Section("Accessories information", accessoryRows),
        ui::Section("Price information",
                    {ui::LabeledContent("Final Price",
                                        valueField("Final Price",
                                                   PriceFormatter::format(appState.totalPrice(),
                                                                          AppConfig::Language::DE),
                                                   "Final Price"))}),
    };
}

} // namespace velmora

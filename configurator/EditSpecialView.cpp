/*
 * Builds the form that creates, updates or deletes a special. The typed values live in four
 * context states, which the fields and accessory rows edit through bindings; nothing reaches the
 * catalogue until a button is pressed. The button then assembles a Special from the states,
 * changes the store and dismisses the form. The price of the chosen accessories bought singly is
 * recomputed from the same states and shown read-only for comparison.
 */
#include "configurator/EditSpecialView.h"

#include "configurator/Model/AppState.h"
#include "configurator/Model/PriceFormatter.h"
#include "configurator/PriceText.h"
#include "configurator/SelectableAccessoryView.h"
#include "platform/foundation/StringWithFormat.h"
#include "platform/ui/Form.h"

#include <algorithm>

namespace ui = platform::ui;

namespace velmora {

// Looks each id up in the list and adds its price. With accessories a at 100 and b at 250, the ids
// {a, b, x} give 100 + 250 + 0 = 350, and an empty set gives 0.
double EditSpecialView::individualPrice(const std::unordered_set<Accessory::Id>& ids,
                                        const std::vector<Accessory>& accessories) {
    double sum = 0;
    for (const auto& id : ids) {
        auto found =
            std::find_if(accessories.begin(), accessories.end(),
                         [&id](const Accessory& accessory) { return accessory.id() == id; });
        sum += found == accessories.end() ? 0 : found->price();
    }
    return sum;
}

namespace {

// Presents one id's membership in the set as an on/off value for a row. Switching on an id already
// present, or off one that is absent, leaves the set's content as it was.
ui::Binding<bool> membership(ui::State<std::unordered_set<Accessory::Id>> set, Accessory::Id id) {
    return {[set, id] { return set.get().contains(id); },
            [set, id](bool member) {
                // The set is copied, changed and written back whole, so the change goes through
                // the state's own setter.
                auto ids = set.get();
                if (member) {
                    ids.insert(id);
                } else {
                    ids.erase(id);
                }
                set.set(std::move(ids));
            }};
}

// The text doubles as the accessibility identifier, so rewording a button also changes the
// identifier it is found by.
ui::Node button(const char* text, std::function<void()> action,
                ui::ButtonRole role = ui::ButtonRole::None) {
    return ui::Button(text, std::move(action), role).accessibilityIdentifier(text);
}

} // namespace

ui::Node EditSpecialView::body(ui::Context& cx) const {
    auto& appState = cx.environment<AppState>();
    auto& entities = cx.environment<Entities>();
    auto dismiss = cx.dismiss();
    auto newName = cx.state("newName", initial_.name);
    auto newPrice = cx.state("newPrice", initial_.price);
    auto newDescription = cx.state("newDescription", initial_.description);
    auto newAccessories = cx.state("newAccessories", initial_.accessories);
    const auto& accessories = entities.accessories.get();

    // Reads the states when called, not when body runs, so the record holds what is in the fields
    // at the moment of the press.
    auto typedWithId = [newName, newPrice, newDescription, newAccessories](Special::Id id) {
        return Special(std::move(id), newName.get(), priceFromText(newPrice.get()),
                       newDescription.get(), newAccessories.get());
    };
    auto append = [&entities](Special special) {
        entities.specials.modify([&](auto& specials) { specials.push_back(std::move(special)); });
    };
    // Holds back "Create Special" and "Update Special" but not "Delete Special". Description and
    // accessories may stay empty.
    bool incomplete = newName.get().empty() || newPrice.get().empty();

    std::vector<ui::Node> accessoryRows;
    for (const auto& accessory : accessories) {
        accessoryRows.push_back(
            ui::Node(SelectableAccessoryView(accessory, membership(newAccessories, accessory.id())))
                .id(accessory.id().value));
    }

    std::vector<ui::Node> rows{
        ui::Section(
            "Name",
            {ui::TextField("Name", newName.binding()).accessibilityIdentifier("Special Name")}),
        ui::Section("Description",
                    {ui::TextField("Description", newDescription.binding(), ui::Axis::Vertical)
                         .lineLimit(6)
                         .fact("reservesSpace", "true")
                         .accessibilityIdentifier("Special Description")}),
        ui::Section("Price", {ui::TextField("Price", newPrice.binding())
                                  .keyboardType(ui::KeyboardType::NumberPad)
                                  .accessibilityIdentifier("Special Price")}),
        ui::Section("Individual Price",
                    {ui::TextField("Individual Price",
                                   ui::Binding<std::string>::constant(PriceFormatter::format(
                                       individualPrice(newAccessories.get(), accessories),
                                       AppConfig::Language::DE)))
                         .disabled(true)
                         .accessibilityIdentifier("Individual Price")}),
        ui::Section("Included Accessories", accessoryRows),
    };
    if (item_) {
        rows.push_back(
            button("Update Special", [&appState, old = *item_, typedWithId, append, dismiss] {
                // The old record goes first because its replacement carries the same id; the other
                // order would put two records with one id in the store. The replacement is
                // appended, so it becomes the last special.
                appState.deleteSpecial(old);
                append(typedWithId(old.id()));
                dismiss();
            }).disabled(incomplete));
        rows.push_back(button(
            "Delete Special",
            [&appState, old = *item_, dismiss] {
                appState.deleteSpecial(old);
                dismiss();
            },
            ui::ButtonRole::Destructive));
    } else {
        rows.push_back(button("Create Special", [typedWithId, append, dismiss] {
                           append(typedWithId(Special::newId()));
                           dismiss();
                       }).disabled(incomplete));
    }

    // Runs when the form appears and replaces the initial texts with the record's values. For a
    // new special there is no record, and the initial texts stay.
    auto fill = [item = item_, newName, newPrice, newDescription, newAccessories] {
        if (item) {
            newName.set(item->name());
            newPrice.set(priceText(item->price()));
            newDescription.set(item->description());
            newAccessories.set(item->accessories());
        }
    };
    // Uses the stored name, so the title does not follow what is typed into the name field.
    ui::TextContent title = item_ ? ui::TextContent(platform::foundation::stringWithFormat(
                                        cx.localized("Edit \"%@\""), {item_->name()}))
                                  : ui::TextContent("New Special");
    return ui::VStack{ui::Form(rows)}
        .onAppear(fill)
        .navigationTitle(title)
        .accessibilityIdentifier("Edit Special")
        .navigationBarTitleDisplayMode(ui::TitleDisplayMode::Inline);
}

} // namespace velmora

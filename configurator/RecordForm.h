#pragma once

#include "configurator/Model/AppState.h"
#include "configurator/Model/Entities.h"
#include "configurator/PriceText.h"
#include "platform/foundation/StringWithFormat.h"
#include "platform/ui/Form.h"
#include "platform/ui/UI.h"

#include <optional>
#include <string>

namespace velmora {

// What differs between the forms of records made of an id, a name and a price (vehicles and
// accessories): the word in their texts, the store list and the delete operation.
template <class Record>
struct RecordFormKind {
    std::string word; // "Vehicle": "Vehicle Name", "Create Vehicle", "New Vehicle", ...
    platform::observation::Property<std::vector<Record>> Entities::*store;
    void (AppState::*remove)(const Record&);
};

// The texts a form starts with (the lists pass empty ones).
struct RecordFormTexts {
    std::string id;
    std::string name;
    std::string price;
    bool operator==(const RecordFormTexts&) const = default;
};

// The form that creates a record, or updates or deletes `item`. An update deletes the old record
// first and appends the new one, so it moves to the end of the list.
template <class Record>
platform::ui::Node recordForm(platform::ui::Context& cx, const std::optional<Record>& item,
                              const RecordFormTexts& initial, const RecordFormKind<Record>& kind) {
    namespace ui = platform::ui;
    auto& appState = cx.environment<AppState>();
    auto& entities = cx.environment<Entities>();
    auto dismiss = cx.dismiss();
    auto newId = cx.state("newId", initial.id);
    auto newName = cx.state("newName", initial.name);
    auto newPrice = cx.state("newPrice", initial.price);
    const std::string& word = kind.word;

    auto typed = [newId, newName, newPrice] {
        return Record({newId.get()}, newName.get(), priceFromText(newPrice.get()));
    };
    auto append = [&entities, store = kind.store](Record record) {
        (entities.*store).modify([&](auto& records) { records.push_back(std::move(record)); });
    };
    auto button = [&word](const std::string& action, std::function<void()> run,
                          ui::ButtonRole role = ui::ButtonRole::None) {
        std::string text = action + " " + word;
        return ui::Button(ui::TextContent::key(text), std::move(run), role)
            .accessibilityIdentifier(text);
    };
    bool incomplete = newId.get().empty() || newName.get().empty() || newPrice.get().empty();

    std::vector<ui::Node> rows{
        ui::Section(
            "Name",
            {ui::TextField("Name", newName.binding()).accessibilityIdentifier(word + " Name")}),
        ui::Section("ID",
                    {ui::TextField("ID", newId.binding()).accessibilityIdentifier(word + " ID")}),
        ui::Section("Price", {ui::TextField("Price", newPrice.binding())
                                  .keyboardType(ui::KeyboardType::NumberPad)
                                  .accessibilityIdentifier(word + " Price")}),
    };
    if (item) {
        rows.push_back(button("Update", [&appState, remove = kind.remove, old = *item, typed,
                                         append, dismiss] {
                           (appState.*remove)(old);
                           append(typed());
                           dismiss();
                       }).disabled(incomplete));
        rows.push_back(button(
            "Delete",
            [&appState, remove = kind.remove, old = *item, dismiss] {
                (appState.*remove)(old);
                dismiss();
            },
            ui::ButtonRole::Destructive));
    } else {
        rows.push_back(button("Create", [typed, append, dismiss] {
                           append(typed());
                           dismiss();
                       }).disabled(incomplete));
    }

    auto fill = [item, newId, newName, newPrice] {
        if (item) {
            newId.set(item->id().value);
            newName.set(item->name());
            newPrice.set(priceText(item->price()));
        }
    };
    ui::TextContent title = item ? ui::TextContent(platform::foundation::stringWithFormat(
                                       cx.localized("Edit \"%@\""), {item->name()}))
                                 : ui::TextContent::key("New " + word);
    return ui::VStack{ui::Form(rows)}
        .onAppear(fill)
        .navigationTitle(title)
        .accessibilityIdentifier("Edit " + word)
        .navigationBarTitleDisplayMode(ui::TitleDisplayMode::Inline);
}

} // namespace velmora

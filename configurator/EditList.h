#pragma once

#include "configurator/Model/AppState.h"
#include "platform/ui/Form.h"
#include "platform/ui/List.h"
#include "platform/ui/NavigationLink.h"
#include "platform/ui/SwipeActions.h"
#include "platform/ui/UI.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// What differs between the three catalogue lists.
template <class Record>
struct EditListKind {
    const char* title;                                    // navigation title and list identifier
    std::optional<std::string> deleteIdentifier;          // of each row's "Delete" button
    std::function<void(const Record&)> remove;            // the AppState delete operation
    std::function<platform::ui::Node(const Record&)> row; // the row's label
    std::function<platform::ui::Node()> newForm;          // pushed by "New"
    std::function<platform::ui::Node(const Record&)> editForm; // pushed by a row
};

// A catalogue list: one link per record (identified by its id) with a full-swipe "Delete", a
// "New" link in the toolbar, and the record's form as the destination of its rows.
template <class Record>
platform::ui::Node editList(const std::vector<Record>& records, const EditListKind<Record>& kind) {
    namespace ui = platform::ui;
    std::vector<ui::Node> rows;
    for (const auto& record : records) {
        ui::Node deleteButton = ui::Button(
            "Delete", [remove = kind.remove, record] { remove(record); },
            ui::ButtonRole::Destructive);
        if (kind.deleteIdentifier) {
            deleteButton = deleteButton.accessibilityIdentifier(*kind.deleteIdentifier);
        }
        rows.push_back(
            ui::SwipeActions(ui::NavigationLink::value(kind.row(record), record), {deleteButton})
                .id(record.id().value));
    }
    return ui::NavigationDestination<Record>(
        ui::List(rows)
            .toolbar({ui::NavigationLink(ui::Label("New", "plus"), kind.newForm())})
            .navigationTitle(kind.title)
            .navigationBarTitleDisplayMode(ui::TitleDisplayMode::Inline)
            .accessibilityIdentifier(kind.title),
        kind.editForm);
}

} // namespace velmora

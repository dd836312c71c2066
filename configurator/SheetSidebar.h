#pragma once

#include "platform/ui/List.h"
#include "platform/ui/NavigationHost.h"
#include "platform/ui/NavigationLink.h"
#include "platform/ui/NavigationSplitView.h"
#include "platform/ui/UI.h"

#include <optional>
#include <string>
#include <vector>

namespace velmora {

// A sheet's sidebar: its entries in a list that selects, under an inline title that is also the
// list's identifier.
template <class Entry>
platform::ui::Node sheetSidebar(platform::ui::Binding<std::optional<Entry>> selection,
                                const char* title, std::vector<platform::ui::Node> entries) {
    namespace ui = platform::ui;
    return ui::NavigationStack(ui::SelectionList<Entry>(std::move(selection), std::move(entries))
                                   .navigationTitle(title)
                                   .navigationBarTitleDisplayMode(ui::TitleDisplayMode::Inline)
                                   .accessibilityIdentifier(title));
}

// The sheet's two columns; the detail has its own navigation stack, started afresh for each entry.
template <class Entry>
platform::ui::Node sheetSplitView(platform::ui::Binding<std::optional<Entry>> selection,
                                  platform::ui::Node sidebar, platform::ui::Node detail) {
    namespace ui = platform::ui;
    std::optional<Entry> entry = selection.get();
    std::string detailId = entry ? std::to_string(static_cast<int>(*entry)) : "none";
    return ui::NavigationSplitView<Entry>(
        std::move(selection), std::move(sidebar),
        ui::Node(ui::NavigationHost(std::move(detail))).id("detail" + detailId));
}

} // namespace velmora

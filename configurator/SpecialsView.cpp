/*
 * Offers the catalogue's specials in a picker bound to the app state and shows the chosen one's
 * description below it. Choosing a special also replaces the selected accessories, through the
 * change handler at the end of the body.
 */
#include "configurator/SpecialsView.h"

#include "configurator/Model/AppState.h"
#include "configurator/SpecialView.h"

#include <climits>

namespace ui = platform::ui;

namespace velmora {

ui::Node SpecialsView::body(ui::Context& cx) const {
    auto& appState = cx.environment<AppState>();
    auto& entities = cx.environment<Entities>();
    const auto& selected = appState.selectedSpecial.get();

    std::vector<ui::Node> entries;
    for (const auto& special : entities.specials.get()) {
        // The tag has to be an optional, the picker's own selection type, or it could not be
        // matched with the selection.
        entries.push_back(ui::Node(SpecialView(special))
                              .tag(std::optional<Special>(special))
                              .id(special.id().value));
    }
    return ui::VStack{
        ui::Divider(),
        ui::VStack{
            ui::Picker<std::optional<Special>>("Selected", ui::bind(appState.selectedSpecial),
                                               entries)
                .accessibilityIdentifier("Selected"),
            ui::TextField("Description",
                          ui::Binding<std::string>::constant(selected ? selected->description()
                                                                      : std::string()),
                          ui::Axis::Vertical)
                .lineLimit(INT_MAX)
                .disabled(true)
                .accessibilityIdentifier("Special description"),
            ui::Spacer(0),
        }
            .padding(ui::Edges::Horizontal),
    }
        .onChange(selected, [&appState](const auto&, const std::optional<Special>& special) {
            // The special's ids replace the earlier accessory choice instead of adding to it: a
            // special listing A1 and A2 passes just those two, and no special passes an empty set.
            appState.setSelectedAccessoryIds(special ? special->accessories()
                                                     : std::unordered_set<Accessory::Id>{});
        });
}

} // namespace velmora

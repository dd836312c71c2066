/*
 * Copies the specials to be shown out of the store and gives that copy to the shared catalogue
 * list. No deleteIdentifier is set, so the rows' "Delete" buttons get no identifier of their own.
 */
#include "configurator/EditSpecialsView.h"

#include "configurator/EditList.h"
#include "configurator/EditSpecialView.h"
#include "configurator/SpecialView.h"

namespace ui = platform::ui;

namespace velmora {

ui::Node EditSpecialsView::body(ui::Context& cx) const {
    auto& appState = cx.environment<AppState>();
    auto& entities = cx.environment<Entities>();
    // A filtered copy is enough: deletion passes the record itself to AppState, not its position
    // in this list.
    std::vector<Special> listed;
    for (const auto& special : entities.specials.get()) {
        // A description of "-" marks a special that is not maintained here.
        if (special.description() != "-") {
            listed.push_back(special);
        }
    }
    return editList<Special>(
        listed,
        {.title = "Edit Specials",
         .remove = [&appState](const Special& special) { appState.deleteSpecial(special); },
         .row = [](const Special& special) { return ui::Node(SpecialView(special)); },
         .newForm = [] { return ui::Node(EditSpecialView(std::nullopt)); },
         .editForm = [](const Special& special) { return ui::Node(EditSpecialView(special)); }});
}

} // namespace velmora

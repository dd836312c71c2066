/*
 * Ties the shared record form to accessories by naming the store member and delete operation it
 * works with.
 */
#include "configurator/EditAccessoryView.h"

namespace velmora {

platform::ui::Node EditAccessoryView::body(platform::ui::Context& cx) const {
    static const RecordFormKind<Accessory> kind{"Accessory", &Entities::accessories,
                                                &AppState::deleteAccessory};
    return recordForm(cx, item_, initial_, kind);
}

} // namespace velmora

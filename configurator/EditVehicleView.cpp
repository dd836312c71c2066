/*
 * Ties the shared record form to vehicles by naming the store member and delete operation it works
 * with.
 */
#include "configurator/EditVehicleView.h"

namespace velmora {

platform::ui::Node EditVehicleView::body(platform::ui::Context& cx) const {
    static const RecordFormKind<Vehicle> kind{"Vehicle", &Entities::vehicles,
                                              &AppState::deleteVehicle};
    return recordForm(cx, item_, initial_, kind);
}

} // namespace velmora

#pragma once

#include "configurator/Model/Vehicle.h"
#include "platform/ui/UI.h"

#include <optional>

namespace velmora {

// The "Vehicles" tab: every vehicle of the catalogue in a sortable table with single selection.
class VehiclesTableView : public platform::ui::View {
public:
    explicit VehiclesTableView(platform::ui::Binding<std::optional<Vehicle::Id>> selectedVehicleId)
        : selectedVehicleId_(std::move(selectedVehicleId)) {}
    platform::ui::Node body(platform::ui::Context& cx) const override;

private:
    platform::ui::Binding<std::optional<Vehicle::Id>> selectedVehicleId_;
};

} // namespace velmora

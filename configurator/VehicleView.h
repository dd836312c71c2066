#pragma once

#include "configurator/Model/Vehicle.h"
#include "platform/ui/UI.h"

namespace velmora {

// One vehicle on one line: name, then id and price in a block of fixed width.
class VehicleView : public platform::ui::View {
public:
    explicit VehicleView(Vehicle vehicle) : vehicle_(std::move(vehicle)) {}
    platform::ui::Node body(platform::ui::Context& cx) const override;
    bool operator==(const VehicleView&) const = default;

private:
    Vehicle vehicle_;
};

} // namespace velmora

#pragma once

#include "configurator/Model/Vehicle.h"
#include "configurator/RecordForm.h"
#include "platform/ui/UI.h"

#include <optional>

namespace velmora {

// Creates a vehicle, or updates or deletes the one given.
class EditVehicleView : public platform::ui::View {
public:
    explicit EditVehicleView(std::optional<Vehicle> item, RecordFormTexts initial = {})
        : item_(std::move(item)), initial_(std::move(initial)) {}
    platform::ui::Node body(platform::ui::Context& cx) const override;
    bool operator==(const EditVehicleView&) const = default;

private:
    std::optional<Vehicle> item_;
    RecordFormTexts initial_;
};

} // namespace velmora

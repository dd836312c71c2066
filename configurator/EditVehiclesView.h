#pragma once

#include "platform/ui/UI.h"

namespace velmora {

// The vehicles of the catalogue, to open, create and delete.
class EditVehiclesView : public platform::ui::View {
public:
    platform::ui::Node body(platform::ui::Context& cx) const override;
    bool operator==(const EditVehiclesView&) const = default;
};

} // namespace velmora

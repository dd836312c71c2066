#pragma once

#include "platform/ui/UI.h"

namespace velmora {

// The read-only summary of the selection: vehicle, special, chosen accessories and final price.
class SelectionDetailsView : public platform::ui::View {
public:
    platform::ui::Node body(platform::ui::Context& cx) const override;
    bool operator==(const SelectionDetailsView&) const = default;
};

} // namespace velmora

#pragma once

#include "platform/ui/UI.h"

namespace velmora {

// The about page: product, notice with the current year, maker and attribution.
class HelpView : public platform::ui::View {
public:
    platform::ui::Node body(platform::ui::Context& cx) const override;
    bool operator==(const HelpView&) const = default;
};

} // namespace velmora

#pragma once

#include "configurator/Model/Accessory.h"
#include "platform/ui/UI.h"

namespace velmora {

// An accessory row with a switch that shows and sets whether it is chosen.
class SelectableAccessoryView : public platform::ui::View {
public:
    SelectableAccessoryView(Accessory accessory, platform::ui::Binding<bool> selected)
        : accessory_(std::move(accessory)), selected_(std::move(selected)) {}
    platform::ui::Node body(platform::ui::Context& cx) const override;

private:
    Accessory accessory_;
    platform::ui::Binding<bool> selected_;
};

} // namespace velmora

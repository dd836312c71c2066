#pragma once

#include "configurator/Model/Accessory.h"
#include "platform/ui/UI.h"

#include <unordered_set>

namespace velmora {

// The "Accessories" tab: every accessory with a switch that chooses it, and the switch that
// decides whether the accessories price counts towards the final price.
class AccessoriesTableView : public platform::ui::View {
public:
    explicit AccessoriesTableView(
        platform::ui::Binding<std::unordered_set<Accessory>> selectedAccessories)
        : selectedAccessories_(std::move(selectedAccessories)) {}
    platform::ui::Node body(platform::ui::Context& cx) const override;

    // On when the accessory is chosen; switching writes the chosen set.
    platform::ui::Binding<bool> buildSelectionBinding(const Accessory& accessory) const;

private:
    platform::ui::Binding<std::unordered_set<Accessory>> selectedAccessories_;
};

} // namespace velmora

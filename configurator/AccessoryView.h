#pragma once

#include "configurator/Model/Accessory.h"
#include "platform/ui/UI.h"

#include <vector>

namespace velmora {

// One accessory on one line: id, name and price.
class AccessoryView : public platform::ui::View {
public:
    explicit AccessoryView(Accessory accessory) : accessory_(std::move(accessory)) {}
    platform::ui::Node body(platform::ui::Context& cx) const override;
    bool operator==(const AccessoryView&) const = default;

    // The row's parts before any switch; SelectableAccessoryView shows the same.
    static std::vector<platform::ui::Node> parts(const Accessory& accessory);

private:
    Accessory accessory_;
};

} // namespace velmora

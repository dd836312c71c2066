#pragma once

#include "configurator/Model/ShippingMethod.h"
#include "platform/ui/UI.h"

namespace velmora {

// The order form: the selection, shipping, three addresses, agreements and three switches. It
// changes nothing outside itself; "Submit order" is never enabled.
class PurchaseOrderView : public platform::ui::View {
public:
    using ShippingMethod = velmora::ShippingMethod;

    platform::ui::Node body(platform::ui::Context& cx) const override;
    bool operator==(const PurchaseOrderView&) const = default;
};

} // namespace velmora

#pragma once

#include "configurator/ContentView.h"
#include "platform/ui/UI.h"

namespace velmora {

// The "Order" sheet: the selection details, the purchase order and the order statistics.
class OrderSheet : public platform::ui::View {
public:
    explicit OrderSheet(platform::ui::Binding<std::optional<ContentView::Order>> selection)
        : selection_(std::move(selection)) {}
    platform::ui::Node body(platform::ui::Context& cx) const override;

private:
    platform::ui::Binding<std::optional<ContentView::Order>> selection_;
};

} // namespace velmora

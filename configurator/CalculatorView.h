#pragma once

#include "platform/ui/UI.h"

namespace velmora {

class AppState;

// The price panel under the tabs: base, special and accessories prices, the editable discount
// with its "-5%" button, and the final price.
class CalculatorView : public platform::ui::View {
public:
    explicit CalculatorView(AppState& appState) : appState_(&appState) {}
    platform::ui::Node body(platform::ui::Context& cx) const override;
    bool operator==(const CalculatorView&) const = default;

    // Raises a whole-number discount by five percentage points; leaves any other text alone.
    static void raiseDiscount(AppState& appState);

private:
    AppState* appState_;
};

} // namespace velmora

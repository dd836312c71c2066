#pragma once

#include "configurator/Model/AppState.h"
#include "configurator/Model/Entities.h"
#include "platform/ui/UI.h"

#include <memory>

namespace velmora {

// The root screen of the window: the three browsing tabs over the price panel, under the
// navigation bar with the "Settings", "Order" and "Help" buttons. It owns the window's catalogue
// and selection and hands them to every screen below through the environment.
class ContentView : public platform::ui::View {
public:
    enum class Setting { Vehicles, Specials, Accessories };
    enum class Order { Details, Order, Statistics };
    enum class Help { Info, Buggy, Loadtest };

    platform::ui::Node body(platform::ui::Context& cx) const override;
    bool operator==(const ContentView&) const = default;

    // The catalogue store, loaded when the window is built, and the selection over it.
    class WindowModel {
    public:
        WindowModel();
        Entities& entities() { return entities_; }
        AppState& appState() { return *appState_; }

    private:
        Entities entities_;
        std::unique_ptr<AppState> appState_;
    };
};

} // namespace velmora

#pragma once

#include "configurator/ContentView.h"
#include "platform/ui/UI.h"

namespace velmora {

// The "Settings" sheet: the catalogue lists, chosen in the sidebar.
class SettingsSheet : public platform::ui::View {
public:
    explicit SettingsSheet(platform::ui::Binding<std::optional<ContentView::Setting>> selection)
        : selection_(std::move(selection)) {}
    platform::ui::Node body(platform::ui::Context& cx) const override;

private:
    platform::ui::Binding<std::optional<ContentView::Setting>> selection_;
};

} // namespace velmora

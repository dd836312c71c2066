#pragma once

#include "configurator/ContentView.h"
#include "platform/ui/UI.h"

namespace velmora {

// The "Help" sheet: the about page, two test-mode entries that cannot be chosen, and "Reset",
// which reloads the catalogue, clears the selection and closes the sheet.
class HelpSheet : public platform::ui::View {
public:
    HelpSheet(platform::ui::Binding<std::optional<ContentView::Help>> selection,
              platform::ui::Binding<bool> showHelp)
        : selection_(std::move(selection)), showHelp_(std::move(showHelp)) {}
    platform::ui::Node body(platform::ui::Context& cx) const override;

private:
    platform::ui::Binding<std::optional<ContentView::Help>> selection_;
    platform::ui::Binding<bool> showHelp_;
};

} // namespace velmora

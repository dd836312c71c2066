/*
 * Lays out the help sheet as a sidebar and a detail page, both driven by the selection binding.
 * "Reset" is a plain button among the links, so it acts at once and leaves the selection binding
 * alone.
 */
#include "configurator/HelpSheet.h"

#include "configurator/HelpView.h"
#include "configurator/Model/AppState.h"
#include "configurator/SheetSidebar.h"

namespace ui = platform::ui;

namespace velmora {

ui::Node HelpSheet::body(ui::Context& cx) const {
    using Help = ContentView::Help;
    auto& appState = cx.environment<AppState>();
    auto reset = [&appState, showHelp = showHelp_] {
        appState.reset();
        showHelp.set(false);
    };
    auto sidebar = sheetSidebar<Help>(
        selection_, "Help",
        {
            ui::NavigationLink::value("Info", Help::Info),
            ui::NavigationLink::value("Buggy mode", Help::Buggy).disabled(true),
            ui::NavigationLink::value("Load testing mode", Help::Loadtest).disabled(true),
            ui::Button("Reset", reset),
        });
    // With nothing selected the detail falls back to the about page.
    Help shown = selection_.get().value_or(Help::Info);
    ui::Node detail = shown == Help::Info ? ui::Node(HelpView()) : ui::Text("TODO");
    return sheetSplitView(selection_, sidebar, detail);
}

} // namespace velmora

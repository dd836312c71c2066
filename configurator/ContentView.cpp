/*
 * Assembles the main window: three tabs over a price panel, and a toolbar that opens three sheets.
 * The window's data lives in a WindowModel kept in view state, and the body passes it down partly
 * as bindings and partly through the environment. Flags and selections for the sheets are view
 * state here too, and the sheets receive only bindings to them. Handlers on the price panel choose
 * the first special when it appears and again whenever the selection becomes empty.
 */
#include "configurator/ContentView.h"

#include "configurator/AccessoriesTableView.h"
#include "configurator/CalculatorView.h"
#include "configurator/HelpSheet.h"
#include "configurator/OrderSheet.h"
#include "configurator/SettingsSheet.h"
#include "configurator/SpecialsView.h"
#include "configurator/VehiclesTableView.h"

namespace ui = platform::ui;

namespace velmora {

// The entities are loaded before the AppState is built on top of them. The AppState refers to
// them, so they must live at least as long.
ContentView::WindowModel::WindowModel() {
    entities_.reset();
    appState_ = std::make_unique<AppState>(entities_);
}

namespace {

// Stores a copy of the first special, or clears the selection when there are none.
void selectFirstSpecial(AppState& appState) {
    const auto& specials = appState.entities().specials.get();
    appState.selectedSpecial =
        specials.empty() ? std::nullopt : std::optional<Special>(specials.front());
}

// The vehicles table works with ids only; the AppState translates between the id and the selected
// vehicle.
ui::Binding<std::optional<Vehicle::Id>> selectedVehicleId(AppState& appState) {
    return {[&appState] { return appState.selectedVehicleId(); },
            [&appState](std::optional<Vehicle::Id> id) { appState.setSelectedVehicleId(id); }};
}

// The button only ever sets the flag to true. Closing goes through the binding that the sheet gets
// for the same flag.
ui::Node toolbarButton(const char* text, const char* systemImage, ui::State<bool> flag) {
    return ui::Button(ui::Label(text, systemImage), [flag] { flag.set(true); });
}

} // namespace

ui::Node ContentView::body(ui::Context& cx) const {
    // Passes a factory instead of a finished model: the constructor loads the catalogue, and a
    // ready value would repeat that on each call of body.
    auto model = cx.stateWith<std::shared_ptr<WindowModel>>(
        "model", [] { return std::make_shared<WindowModel>(); });
    // This pointer is also the owner behind the two environment entries at the end. They point at
    // the AppState and the Entities but share ownership of the whole WindowModel, so neither can
    // be left dangling while the environment holds it.
    std::shared_ptr<WindowModel> window = model.get();
    AppState& appState = window->appState();
    bool isCompact = cx.horizontalSizeClass() == ui::SizeClass::Compact;

    auto showSettings = cx.state("showSettings", false);
    auto showOrder = cx.state("showOrder", false);
    auto showHelp = cx.state("showHelp", false);
    auto selectedSetting = cx.state("selectedSetting", std::optional<Setting>());
    auto selectedOrder = cx.state("selectedOrder", std::optional<Order>());
    auto selectedHelp = cx.state("selectedHelp", std::optional<Help>());

    // In a compact window the sheet selections are left as they are, initially empty; otherwise
    // each sheet gets a first page to show.
    auto onPanelAppear = [&appState, isCompact, selectedSetting, selectedOrder, selectedHelp] {
        selectFirstSpecial(appState);
        if (!isCompact) {
            selectedSetting.set(Setting::Vehicles);
            selectedOrder.set(Order::Details);
            selectedHelp.set(Help::Info);
        }
    };
    // This handler writes the very property it watches. It ends there, because the new value holds
    // a special and fails the first test. With no specials at all the selection stays empty.
    auto keepASpecialSelected = [&appState](const auto&, const std::optional<Special>& special) {
        if (!special && !appState.entities().specials.get().empty()) {
            selectFirstSpecial(appState);
        }
    };

    return ui::NavigationStack(
               ui::VStack{
                   ui::TabView<AppState::Tab>(
                       ui::bind(appState.currentTab),
                       {
                           ui::Node(VehiclesTableView(selectedVehicleId(appState)))
                               .tabItem(ui::Label("Vehicles", "car.2"))
                               .tag(AppState::Tab::Vehicles),
                           ui::Node(SpecialsView())
                               .tabItem(ui::Label("Specials", "sparkles"))
                               .tag(AppState::Tab::Specials),
                           ui::Node(AccessoriesTableView(ui::bind(appState.selectedAccessories)))
                               .tabItem(ui::Label("Accessories", "steeringwheel.and.heat.waves"))
                               .tag(AppState::Tab::Accessories),
                       }),
                   ui::Node(CalculatorView(appState))
                       .background(ui::ShapeStyle::SystemGroupedBackground,
                                   ui::IgnoresSafeArea::All)
                       .frame({.maxWidthInfinity = true})
                       .onAppear(onPanelAppear)
                       .onChange(appState.selectedSpecial.get(), keepASpecialSelected),
               }
                   .navigationTitle("Velmorator")
                   .navigationBarTitleDisplayMode(ui::TitleDisplayMode::Inline)
                   .toolbar({
                       toolbarButton("Settings", "slider.vertical.3", showSettings),
                       toolbarButton("Order", "shippingbox", showOrder),
                       toolbarButton("Help", "questionmark.circle", showHelp),
                   }))
        .sheet(showSettings.binding(),
               [selectedSetting] { return ui::Node(SettingsSheet(selectedSetting.binding())); })
        .sheet(showOrder.binding(),
               [selectedOrder] { return ui::Node(OrderSheet(selectedOrder.binding())); })
        .sheet(showHelp.binding(),
               [selectedHelp, showHelp] {
                   // Unlike the other two, the help sheet also gets the flag that shows it, so it
                   // can close itself from inside.
                   return ui::Node(HelpSheet(selectedHelp.binding(), showHelp.binding()));
               })
        .environment(std::shared_ptr<AppState>(window, &appState))
        .environment(std::shared_ptr<Entities>(window, &window->entities()));
}

} // namespace velmora

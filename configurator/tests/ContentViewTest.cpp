/*
 * Checks the main window as a whole: what it shows at the start, what survives a change of tab,
 * and how it reacts to missing data, another language or a store it can't open. The MainWindow
 * tests run in both widths, the others in one. Catalogue, locale and store file must be prepared
 * before launch, since the app reads them while starting and building its window.
 */
#include "configurator/tests/ScreenFixture.h"
#include "platform/foundation/FatalError.h"

#include <fstream>

namespace ui = platform::ui;
using namespace velmora;
using namespace velmora::testing;

namespace {

class MainWindow : public BothWidths {};
VELMORA_IN_BOTH_WIDTHS(MainWindow);

TEST_P(MainWindow, StartsOnTheVehiclesTabUnderTheTitleWithTheFirstSpecialSelected) {
    auto& app = launch();
    auto bar = app.descendants(ui::Role::NavigationBar).get();
    EXPECT_EQ(bar.label, "Velmorator");
    EXPECT_EQ(bar.fact("titleDisplayMode"), "inline");
    EXPECT_EQ(app.tabs().labels(),
              (std::vector<std::string>{"Vehicles", "Specials", "Accessories"}));
    EXPECT_TRUE(app.tabs("Vehicles").isSelected());
    EXPECT_EQ(app.tabs("Accessories").get().children.at(0).fact("systemImage"),
              "steeringwheel.and.heat.waves");
    // 790 is the price of Comfort, the first special, which is selected without any tap; no
    // vehicle is, hence the 0 below.
    EXPECT_EQ(app.element("SpecialPrice").value(), euros(790));
    EXPECT_EQ(app.element("BasePrice").value(), "0");
}

TEST_P(MainWindow, ToolbarHasTheThreeSheetButtonsWithTheirImages) {
    auto& app = launch();
    auto bar = app.descendants(ui::Role::NavigationBar);
    EXPECT_EQ(bar.buttons().labels(), (std::vector<std::string>{"Settings", "Order", "Help"}));
    EXPECT_EQ(bar.buttons("Order").get().children.at(0).fact("systemImage"), "shippingbox");
    bar.buttons("Help").tap();
    EXPECT_EQ(app.sheets().count(), 1u);
}

TEST_P(MainWindow, SwitchingTabsKeepsTheSelectionAndTheCalculatorStaysVisible) {
    auto& app = launch();
    app.tables("Vehicle").rows().containing("Civetta").tap();
    app.tabs("Accessories").tap();
    app.tables("Accessories").rows().at(0).switches().at(0).setOn(true);
    // Ends on Vehicles so that the vehicle table is on screen for the selection check after the
    // loop.
    for (const char* tab : {"Specials", "Accessories", "Vehicles"}) {
        app.tabs(tab).tap();
        EXPECT_EQ(app.element("BasePrice").value(), euros(1234)) << tab;
        EXPECT_EQ(app.element("SpecialPrice").value(), euros(790)) << tab;
    }
    EXPECT_TRUE(app.tables("Vehicle").rows().containing("Civetta").isSelected());
    app.tabs("Accessories").tap();
    EXPECT_TRUE(app.tables("Accessories").rows().at(0).switches().at(0).isOn());
}

TEST_P(MainWindow, ClearingTheSelectedSpecialSelectsTheFirstOneAgain) {
    auto& app = launch();
    app.tabs("Specials").tap();
    app.pickers("Selected").select("Ghost");
    EXPECT_EQ(app.element("SpecialPrice").value(), euros(10));

    // Sets the shared state directly, as a change from outside the picker; settle() lets the
    // window react before the texts are read.
    appState().selectedSpecial = std::nullopt; // as deleting it in the editor would
    app.window().settle();
    EXPECT_EQ(app.pickers("Selected").value(), "Comfort, " + euros(790));
    EXPECT_EQ(app.element("SpecialPrice").value(), euros(790));
}

TEST_F(ScreenTest, WithoutSpecialsNothingIsSelectedAndTheSpecialPriceIsZero) {
    auto catalogue = screenCatalogue();
    catalogue["data"]["specials"] = nlohmann::json::array();
    writeCatalogue(catalogue);
    auto& app = launch(ui::SizeClass::Compact);
    EXPECT_EQ(app.element("SpecialPrice").value(), "0");
    // The rule that the first special is selected must leave the selection empty when there is no
    // first one.
    EXPECT_FALSE(appState().selectedSpecial.peek().has_value());
}

TEST_F(ScreenTest, TextsFollowTheDeviceLanguage) {
    // Set before launch, so that the window is built with German texts from the start.
    platform::foundation::Locale::setCurrent(platform::foundation::Locale("de_DE"));
    auto& app = launch(ui::SizeClass::Regular);
    EXPECT_EQ(app.tabs().labels(), (std::vector<std::string>{"Fahrzeuge", "Pakete", "Zubehör"}));
    EXPECT_EQ(app.element("BasePriceLabel").label(), "Grundpreis");
    EXPECT_EQ(app.descendants(ui::Role::ColumnHeader).labels(),
              (std::vector<std::string>{"Modell", "ID", "Preis"}));
}

TEST_F(ScreenTest, AFirstStartCreatesTheStoreAndShowsTheCatalogue) {
    // Without this check a file left from earlier would make the one after launch meaningless.
    ASSERT_FALSE(std::filesystem::exists(storeURL()));
    auto& app = launch(ui::SizeClass::Compact);
    EXPECT_TRUE(std::filesystem::exists(storeURL()));
    EXPECT_EQ(app.tables("Vehicle").rows().count(), 3u);
    // The new store can be queried but holds no items; the rows above come from the catalogue.
    EXPECT_TRUE(app_->sharedModelContainer->mainContext().fetch("Item").empty());
}

TEST_F(ScreenTest, AStoreThatIsNotCompatibleIsFatalAndLeftAsItWas) {
    std::filesystem::create_directories(storeURL().parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // app tries to open it.
    std::ofstream(storeURL()) << "someone else's file";
    std::string message;
    // Records the message and returns, so the test goes on after an error that would otherwise end
    // the process. It has to be in place before the app is constructed.
    platform::foundation::ScopedFatalErrorHandler handler(
        [&message](std::string_view text) { message = text; });
    iOS_VelmoraApp app(storeURL());
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(message.rfind("Could not create ModelContainer: ", 0), 0u) << message;
    EXPECT_NE(message.find("not a database"), std::string::npos) << message;
    // Reads the file again to show that the failed opening neither replaced nor changed it.
    std::ifstream in(storeURL());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's file");
}

TEST_F(ScreenTest, AMissingCatalogueStopsTheAppWhileTheWindowIsBuilt) {
    std::filesystem::remove(bundle_.catalogue());
    std::string message;
    platform::foundation::ScopedFatalErrorHandler handler(
        [&message](std::string_view text) { message = text; });
    // The handler returns, so launch continues after the error and the recorded message can be
    // checked.
    launch(ui::SizeClass::Compact);
    EXPECT_EQ(message, "Failed to locate velmora.json in bundle.");
}

} // namespace

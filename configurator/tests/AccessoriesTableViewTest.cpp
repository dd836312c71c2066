/*
 * Drives the Accessories tab through the running app and checks the switches, the prices they lead
 * to, the layout and the effect of sorting. The AccessoryTable tests run in both widths and look
 * rows up by accessory id; the other two fix the width themselves. Prices are read from the
 * calculator panel, so a test covers the path from a row's switch through the app's state to the
 * sum.
 */
#include "configurator/tests/ScreenFixture.h"

namespace ui = platform::ui;
using namespace velmora;
using namespace velmora::testing;

namespace {

class AccessoryTable : public BothWidths {
protected:
    ui::testing::App& launchOnAccessories() {
        auto& app = launch();
        app.tabs("Accessories").tap();
        return app;
    }
    // Works in both widths because each shows the accessory's id as text in its row. The id must
    // occur in one row only, as the switch is the first one found.
    ui::testing::Query switchOf(ui::testing::App& app, const std::string& id) {
        return app.tables("Accessories").rows().containing(id).switches().at(0);
    }
};
VELMORA_IN_BOTH_WIDTHS(AccessoryTable);

TEST_P(AccessoryTable, RowsHaveASwitchThatChoosesTheAccessory) {
    auto& app = launchOnAccessories();
    app.switches("AddAccessoryPrice").setOn(true);
    switchOf(app, "A3").setOn(true);
    switchOf(app, "A3").setOn(true); // twice: still one entry
    // A second entry for A3 would show here as 2580.
    EXPECT_EQ(app.element("AccessoryPrice").value(), euros(1290));
    switchOf(app, "A2").setOn(true); // included in the selected special "Comfort": free
    EXPECT_TRUE(switchOf(app, "A2").isOn());
    EXPECT_EQ(app.element("AccessoryPrice").value(), euros(1290));
    switchOf(app, "A3").setOn(false);
    // A2 is still on at this point, so 0 also shows that an included accessory adds nothing on its
    // own.
    EXPECT_EQ(app.element("AccessoryPrice").value(), euros(0));
    EXPECT_FALSE(switchOf(app, "A3").isOn());
}

TEST_P(AccessoryTable, CompactRowsCarryTheirNamedIdentifierAndRegularRowsFourColumns) {
    auto& app = launchOnAccessories();
    // The identifier belongs to the compact row alone, so regular width checks that it is absent.
    // There the switch has a column of its own with an empty header, and its label is hidden but
    // can still be queried.
    if (compact()) {
        auto row = app.element("SelectableAccessoryView_Navigation system");
        ASSERT_EQ(row.count(), 1u);
        EXPECT_EQ(row.staticTexts().labels(),
                  (std::vector<std::string>{"A3", "Navigation system", euros(1290)}));
        EXPECT_EQ(row.switches().label(), "Selected");
        EXPECT_EQ(app.tables("Accessories").descendants(ui::Role::ColumnHeader).labels(),
                  std::vector<std::string>{"Description"});
    } else {
        EXPECT_FALSE(app.element("SelectableAccessoryView_Navigation system").exists());
        EXPECT_EQ(app.tables("Accessories").descendants(ui::Role::ColumnHeader).labels(),
                  (std::vector<std::string>{"Description", "ID", "Price", ""}));
        EXPECT_EQ(app.tables("Accessories").rows().at(0).switches().label(), "Active");
        EXPECT_EQ(app.tables("Accessories").rows().at(0).switches().fact("labelsHidden"), "true");
    }
}

TEST_P(AccessoryTable, WithThePriceSwitchOffAccessoriesCountForNothing) {
    auto& app = launch();
    app.tables("Vehicle").rows().containing("Stellaris").tap(); // 999
    app.tabs("Accessories").tap();
    app.switches("AddAccessoryPrice").setOn(false);
    // Chosen while the price switch is off: the choice is kept but adds nothing to either price.
    switchOf(app, "A3").setOn(true);
    EXPECT_EQ(app.element("AccessoryPrice").value(), euros(0));
    EXPECT_EQ(app.element("CalculatedPrice").value(), euros(999));
    app.switches("AddAccessoryPrice").setOn(true);
    // Turning the price switch on is enough to bring in the earlier choice of A3: 999 + 1290 =
    // 2289.
    EXPECT_EQ(app.element("CalculatedPrice").value(), euros(999 + 1290));
    EXPECT_EQ(app.switches("AddAccessoryPrice").fact("padding"), "vertical 5");
}

TEST_F(ScreenTest, SortingAccessoriesByIdReordersTheStoresList) {
    auto& app = launch(ui::SizeClass::Regular);
    app.tabs("Accessories").tap();
    auto ids = [&app] {
        std::vector<std::string> out;
        for (const auto& row : app.tables("Accessories").rows().all()) {
            // A row's label holds more than the id, which is why the checks below search in it
            // instead of comparing.
            out.push_back(row.label);
        }
        return out;
    };
    app.tables("Accessories").sortBy("ID");
    auto sorted = ids();
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_NE(sorted[0].find("A1"), std::string::npos);
    // With three rows, fixing the first and the last also fixes the one between them.
    EXPECT_NE(sorted[2].find("A3"), std::string::npos);
    // Reads the store's own list, so a table that sorted only what it displays would fail here.
    auto store = appState().entities().accessories.peek();
    EXPECT_EQ(store.at(0).idString(), "A1");
    EXPECT_EQ(store.at(2).idString(), "A3");
}

TEST_F(ScreenTest, AnEmptyAccessoryListStillShowsHeadersDividersAndThePriceSwitch) {
    auto catalogue = screenCatalogue();
    catalogue["data"]["accessories"] = nlohmann::json::array();
    // Must come before launch, because the app reads the catalogue while it builds its window.
    writeCatalogue(catalogue);
    auto& app = launch(ui::SizeClass::Compact);
    app.tabs("Accessories").tap();
    EXPECT_EQ(app.tables("Accessories").rows().count(), 0u);
    EXPECT_EQ(app.tables("Accessories").descendants(ui::Role::ColumnHeader).count(), 1u);
    EXPECT_TRUE(app.switches("AddAccessoryPrice").exists());
    // Three around the table and the switch, one in the price panel.
    EXPECT_EQ(app.descendants(ui::Role::Divider).count(), 4u);
}

} // namespace

/*
 * Checks the vehicle table in the launched app: what its rows and headers show, how tapping a
 * header sorts it, and how tapping a row changes the selection and the base price. The
 * VehicleTable tests are parameterised and branch on compact() where the layout differs; the
 * ScreenTest ones fix the regular width because they rely on its columns. rowNames() reduces the
 * rows to names, so that an order can be compared as a plain list.
 */
#include "configurator/tests/ScreenFixture.h"

namespace ui = platform::ui;
using namespace velmora;
using namespace velmora::testing;

namespace {

class VehicleTable : public BothWidths {};
VELMORA_IN_BOTH_WIDTHS(VehicleTable);

std::vector<std::string> rowNames(ui::testing::App& app) {
    // Rows are named by their texts, the vehicle's name first.
    std::vector<std::string> names;
    for (const auto& label : app.tables("Vehicle").rows().labels()) {
        // "Stellaris, V2, 999,00 €" is cut at its first comma to "Stellaris"; a label without a
        // comma is kept whole, since substr() accepts npos as a length.
        names.push_back(label.substr(0, label.find(',')));
    }
    return names;
}

TEST_P(VehicleTable, RowsShowNameIdAndPriceInTheStoresOrder) {
    auto& app = launch();
    EXPECT_EQ(rowNames(app), (std::vector<std::string>{"Stellaris", "Civetta", "Aurelio"}));
    EXPECT_EQ(app.tables("Vehicle").rows().at(0).label(), "Stellaris, V2, " + euros(999));
    auto headers = app.tables("Vehicle").descendants(ui::Role::ColumnHeader);
    if (compact()) {
        EXPECT_EQ(headers.labels(), std::vector<std::string>{"Model"});
        // Compact width has a single column, so the id is looked up inside the row's second
        // horizontal stack; a stack added ahead of it would shift this index.
        auto block = app.tables("Vehicle").rows().at(0).descendants(ui::Role::HStack).at(1);
        EXPECT_EQ(block.fact("frame"), "width=150 alignment=center");
        EXPECT_EQ(block.staticTexts("V2").fact("foregroundStyle"), "secondary");
        EXPECT_EQ(app.tables("Vehicle").staticTexts("Stellaris").fact("lineLimit"), "1");
    } else {
        EXPECT_EQ(headers.labels(), (std::vector<std::string>{"Model", "ID", "Price"}));
        EXPECT_EQ(headers.at(2).fact("alignment"), "numeric");
        EXPECT_EQ(app.tables("Vehicle").rows().at(0).cells().count(), 3u);
    }
}

// Only regular width shows the "Price" column.
TEST_F(ScreenTest, SortingVehiclesByPriceComparesTheFormattedTextsAndTappingAgainReverses) {
    auto& app = launch(ui::SizeClass::Regular);
    app.tables("Vehicle").sortBy("Price");
    // "1.234,00 €" < "45.000,00 €" < "999,00 €": digit runs 1, 45 and 999 are compared first.
    EXPECT_EQ(rowNames(app), (std::vector<std::string>{"Civetta", "Aurelio", "Stellaris"}));
    EXPECT_EQ(app.descendants(ui::Role::ColumnHeader, "Price").value(), "ascending");
    app.tables("Vehicle").sortBy("Price");
    EXPECT_EQ(rowNames(app), (std::vector<std::string>{"Stellaris", "Aurelio", "Civetta"}));
    EXPECT_EQ(app.descendants(ui::Role::ColumnHeader, "Price").value(), "descending");
}

TEST_P(VehicleTable, TheSortedOrderIsKeptInTheStoreAfterTheTabIsLeft) {
    auto& app = launch();
    app.tables("Vehicle").sortBy("Model"); // already first: now descending
    // This is also the order at launch, so the first tap moves no row; the second one, to
    // ascending, is what shows that sorting took place.
    EXPECT_EQ(rowNames(app), (std::vector<std::string>{"Stellaris", "Civetta", "Aurelio"}));
    app.tables("Vehicle").sortBy("Model");
    EXPECT_EQ(rowNames(app), (std::vector<std::string>{"Aurelio", "Civetta", "Stellaris"}));
    // The round trip would expose an order that the table holds only while it is on screen.
    app.tabs("Specials").tap();
    app.tabs("Vehicles").tap();
    EXPECT_EQ(rowNames(app), (std::vector<std::string>{"Aurelio", "Civetta", "Stellaris"}));
    EXPECT_EQ(app.descendants(ui::Role::ColumnHeader, "Model").value(), "ascending");
}

TEST_P(VehicleTable, SelectingARowSelectsTheVehicleAndHighlightsOnlyThatRow) {
    auto& app = launch();
    app.tables("Vehicle").rows().containing("Aurelio").tap();
    EXPECT_EQ(app.element("BasePrice").value(), euros(45000));
    // Stellaris is tapped while Aurelio is selected, so the checks below also cover the removal of
    // the earlier highlight.
    app.tables("Vehicle").rows().containing("Stellaris").tap();
    EXPECT_EQ(app.element("BasePrice").value(), euros(999));
    EXPECT_TRUE(app.tables("Vehicle").rows().containing("Stellaris").isSelected());
    EXPECT_FALSE(app.tables("Vehicle").rows().containing("Aurelio").isSelected());
}

TEST_F(ScreenTest, AnEmptyVehicleListShowsOnlyTheHeaders) {
    auto catalogue = screenCatalogue();
    // Just the vehicle list is emptied, and the catalogue is written before launch() so that the
    // app starts with it.
    catalogue["data"]["vehicles"] = nlohmann::json::array();
    writeCatalogue(catalogue);
    auto& app = launch(ui::SizeClass::Regular);
    EXPECT_EQ(app.tables("Vehicle").rows().count(), 0u);
    EXPECT_EQ(app.tables("Vehicle").descendants(ui::Role::ColumnHeader).count(), 3u);
    // Without a vehicle the price is the bare text "0", not an amount with decimals and a euro
    // sign.
    EXPECT_EQ(app.element("BasePrice").value(), "0");
}

} // namespace

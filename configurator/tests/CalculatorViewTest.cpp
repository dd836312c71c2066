/*
 * Checks the price panel from the outside: a vehicle is picked or a discount entered, and the
 * displayed texts are compared with the expected sums. The final price follows the base price and
 * the discount; the price of the special is shown but not added. The Calculator tests run in both
 * widths, while the layout test uses the regular one.
 */
#include "configurator/tests/ScreenFixture.h"

namespace ui = platform::ui;
using namespace velmora;
using namespace velmora::testing;

namespace {

class Calculator : public BothWidths {};
VELMORA_IN_BOTH_WIDTHS(Calculator);

TEST_P(Calculator, PickingAVehicleShowsItsPriceInGermanCurrencyFormat) {
    auto& app = launch();
    // Without a vehicle the field shows a bare 0, not a formatted currency amount.
    EXPECT_EQ(app.element("BasePrice").value(), "0");
    app.tables("Vehicle").rows().containing("Civetta").tap();
    EXPECT_EQ(app.element("BasePrice").value(), "1.234,00\u00a0€");
    EXPECT_EQ(app.element("CalculatedPrice").value(), "1.234,00\u00a0€");
    EXPECT_EQ(app.element("BasePriceLabel").label(), "Base price");
}

// The final price is the base less discount/100 of it. "10" becomes 15, and 1234 - 185.10 =
// 1048.90; "-10" becomes -5, a surcharge that gives 1295.70. Text that isn't a whole number, "7.5"
// included, stays as typed and counts as no discount.
TEST_P(Calculator, DiscountButtonRaisesWholeNumbersByFiveAndLeavesOtherTextsAlone) {
    auto& app = launch();
    app.tables("Vehicle").rows().containing("Civetta").tap(); // 1234
    struct Case {
        std::string typed;
        std::string afterPress;
        double finalPrice;
    };
    // The last case is the largest 64-bit signed integer. Adding five would overflow, so the text
    // stays, yet it still counts as a discount and drives the price far below zero.
    for (const auto& [typed, afterPress, finalPrice] : std::vector<Case>{
             {"0", "5", 1234 - 0.05 * 1234},
             {"10", "15", 1234 - 0.15 * 1234},
             {"-10", "-5", 1234 + 0.05 * 1234},
             {"abc", "abc", 1234},
             {"", "", 1234},
             {"7.5", "7.5", 1234},
             {"9223372036854775807", "9223372036854775807",
              1234 - (9223372036854775807.0 / 100) * 1234},
         }) {
        // Typing appends to what the field holds, so the text of the previous case has to go
        // first.
        app.textFields("DiscountValue").clearText();
        app.textFields("DiscountValue").typeText(typed);
        app.buttons("DiscountButton").tap();
        EXPECT_EQ(app.textFields("DiscountValue").value(), afterPress) << typed;
        EXPECT_EQ(app.element("CalculatedPrice").value(), euros(finalPrice)) << typed;
    }
}

TEST_P(Calculator, EveryPressAndEveryKeystrokeRecomputesTheFinalPrice) {
    auto& app = launch();
    app.tables("Vehicle").rows().containing("Aurelio").tap(); // 45000
    app.buttons("-5%").tap();
    app.buttons("-5%").tap();
    // The presses add up, 0 to 5 to 10, and ten per cent off 45000 leaves 40500.
    EXPECT_EQ(app.textFields("DiscountValue").value(), "10");
    EXPECT_EQ(app.element("CalculatedPrice").value(), euros(40500));
    // Appended to the "10" already there, this makes a discount of 100 per cent. No button
    // follows, so the keystroke alone must bring the price to 0.
    app.textFields("DiscountValue").typeText("0"); // "100"
    EXPECT_EQ(app.element("CalculatedPrice").value(), euros(0));
}

TEST_P(Calculator, ReadOnlyValuesAreDisabledAndRefuseTyping) {
    auto& app = launch();
    // These four only display results; being disabled, they must answer typing with an error
    // rather than ignore it. The discount is the one value checked below as open to input.
    for (const char* id : {"BasePrice", "SpecialPrice", "AccessoryPrice", "CalculatedPrice"}) {
        EXPECT_FALSE(app.element(id).isEnabled()) << id;
        EXPECT_THROW(app.element(id).typeText("1"), ui::testing::QueryError) << id;
    }
    EXPECT_TRUE(app.element("DiscountValue").isEnabled());
    EXPECT_EQ(app.element("DiscountValue").fact("keyboardType"), "decimalPad");
    EXPECT_EQ(app.element("DiscountValue").fact("frame"), "width=40 alignment=center");
    EXPECT_EQ(app.element("DiscountButton").fact("buttonStyle"), "bordered");
    EXPECT_EQ(app.element("DiscountButton").fact("controlSize"), "small");
}

TEST_P(Calculator, TheSpecialsOwnPriceNeverEntersTheFinalPrice) {
    auto& app = launch();
    app.tables("Vehicle").rows().containing("Stellaris").tap(); // 999
    app.tabs("Specials").tap();
    app.pickers("Selected").select("Ghost");
    EXPECT_EQ(app.element("SpecialPrice").value(), euros(10));
    // Adding the special's 10 would give 1009 here.
    EXPECT_EQ(app.element("CalculatedPrice").value(), euros(999));
}

TEST_F(ScreenTest, PanelLayoutFactsAreThoseOfTheDesign) {
    auto& app = launch(ui::SizeClass::Regular);
    auto grid = app.descendants(ui::Role::Grid).get();
    std::vector<std::string> facts;
    // Joins name and value so that one comparison covers both and their order as well. Order
    // matters: the first padding lies inside the clipped background and the second, equal one
    // outside it.
    for (const auto& fact : grid.facts) {
        facts.push_back(fact.name + "=" + fact.value);
    }
    EXPECT_EQ(facts,
              (std::vector<std::string>{
                  "alignment=center", "spacing=default", "multilineTextAlignment=trailing",
                  "labelsHidden=true", "padding=all 10",
                  "background=systemBackground ignoresSafeArea=all",
                  "clipShape=roundedRectangle cornerRadius=10 continuous", "padding=all 10"}));
    // The index counts from zero, so this is the fifth row.
    auto finalRow = app.descendants(ui::Role::GridRow).at(4).get();
    EXPECT_EQ(finalRow.fact("font"), "body.bold");
    EXPECT_EQ(finalRow.fact("foregroundStyle"), "accent");
    EXPECT_EQ(app.element("CalculatedPriceLabel").fact("fixedSize"), "true");
}

} // namespace

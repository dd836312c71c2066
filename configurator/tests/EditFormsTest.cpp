/*
 * Checks the conversion between prices and their text in both directions, then the forms that
 * create, update and delete one vehicle, accessory or special. The form tests show() a view built
 * from a record or from std::nullopt, type into its fields, tap a button and compare the store
 * read through entities(). show() has to come first, because it creates the model behind
 * entities() and state().
 */
#include "configurator/EditAccessoryView.h"
#include "configurator/EditSpecialView.h"
#include "configurator/EditVehicleView.h"
#include "configurator/PriceText.h"
#include "configurator/tests/ScreenHarness.h"

#include <cmath>
#include <limits>

namespace ui = platform::ui;
using namespace velmora;
using namespace velmora::testing;

namespace {

// The whole text has to be a number: a readable prefix is not enough, so "1234,5" gives 0 and not
// 1234. Leading white space gives 0 too, although strtod would skip it, while a plus sign, an
// exponent and hexadecimal digits are accepted.
TEST(PriceText, ReadsWholeCLocaleNumbersAndGivesZeroForAnythingElse) {
    struct Case {
        const char* text;
        double price;
    };
    for (auto [text, price] : std::initializer_list<Case>{{"45000", 45000},
                                                          {"1234.5", 1234.5},
                                                          {"-2", -2},
                                                          {"+3", 3},
                                                          {"1e3", 1000},
                                                          {"0x10", 16},
                                                          {"1234,5", 0},
                                                          {" 12", 0},
                                                          {"\t12", 0},
                                                          {"12 ", 0},
                                                          {"", 0},
                                                          {"abc", 0},
                                                          {"12€", 0}}) {
        EXPECT_EQ(priceFromText(text), price) << '"' << text << '"';
    }
    EXPECT_TRUE(std::isinf(priceFromText("inf")));
    // NaN compares unequal to itself, so the EXPECT_EQ of the table above could not check it.
    EXPECT_TRUE(std::isnan(priceFromText("nan")));
}

// The digits are the fewest that read back as the same double, padded with zeros instead of using
// an exponent. 123456789012345678 is not representable; its nearest double is 123456789012345680,
// which is what the text shows. Whole numbers get ".0" and a negative zero keeps its sign.
TEST(PriceText, WritesTheShortestRoundTripTextInPlainDigitsWithAFractionalPart) {
    struct Case {
        double price;
        const char* text;
    };
    for (auto [price, text] :
         std::initializer_list<Case>{{45000, "45000.0"},
                                     {1234.5, "1234.5"},
                                     {420.5, "420.5"},
                                     {0.1, "0.1"},
                                     {0, "0.0"},
                                     {-0.0, "-0.0"},
                                     {-2, "-2.0"},
                                     {100000, "100000.0"},
                                     {1e15, "1000000000000000.0"},
                                     {1e22, "10000000000000000000000.0"},
                                     {123456789012345678.0, "123456789012345680.0"},
                                     {0.00001, "0.00001"},
                                     {1e-7, "0.0000001"},
                                     {std::numeric_limits<double>::infinity(), "inf"},
                                     {-std::numeric_limits<double>::infinity(), "-inf"}}) {
        EXPECT_EQ(priceText(price), text) << price;
    }
    EXPECT_EQ(priceText(std::numeric_limits<double>::quiet_NaN()), "nan");
}

// Covers both ends of the finite range and the smallest normal and subnormal values, whose texts
// run to hundreds of digits without an exponent. The comparison asks for the identical double, not
// a near one.
TEST(PriceText, ExtremePricesReadBackUnchangedAndNeverUseAnExponent) {
    for (double price : {std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
                         std::numeric_limits<double>::min(),
                         std::numeric_limits<double>::denorm_min(), 1.0 / 3, 2.5e-300}) {
        const std::string text = priceText(price);
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        EXPECT_NE(text.find('.'), std::string::npos) << text;
        EXPECT_EQ(priceFromText(text), price) << text;
    }
}

class EditForms : public ScreenHarness {};

TEST_F(EditForms, OpeningAVehicleFillsItsTextsAndTheUpdateNeedsAllThree) {
    auto aurelio = Vehicle({"V3"}, "Aurelio", 45000);
    auto& app = show(EditVehicleView(aurelio));
    EXPECT_EQ(app.element("Vehicle Price").value(), "45000.0");
    EXPECT_EQ(app.element("Vehicle ID").value(), "V3");
    EXPECT_EQ(app.descendants(ui::Role::NavigationBar).label(), "Edit \"Aurelio\"");
    EXPECT_TRUE(app.buttons("Update Vehicle").isEnabled());
    EXPECT_TRUE(app.buttons("Delete Vehicle").exists());
    EXPECT_FALSE(app.buttons("Create Vehicle").exists());

    // Name and price stay filled, so the empty ID alone is what disables Update.
    app.element("Vehicle ID").clearText();
    EXPECT_FALSE(app.buttons("Update Vehicle").isEnabled());
    EXPECT_EQ(app.descendants(ui::Role::NavigationBar).label(), "Edit \"Aurelio\"")
        << "the title names the record as it was passed in";
}

TEST_F(EditForms, UpdateWithADecimalCommaStoresZeroMovesToTheEndAndClearsTheSelection) {
    auto& app = show(EditVehicleView(Vehicle({"V2"}, "Stellaris", 999)));
    state().setSelectedVehicleId(Vehicle::Id{"V2"});
    // typeText() appends, so the old price is cleared first, while the name is left in place and
    // becomes "Stellaris GT". The comma makes the price unreadable as a whole; that stores 0 and
    // does not block the update.
    app.element("Vehicle Price").clearText();
    app.element("Vehicle Price").typeText("1234,5");
    app.element("Vehicle Name").typeText(" GT");
    app.buttons("Update Vehicle").tap();

    // The catalogue starts as V2, V1, V3; the updated record leaves its place and is appended.
    EXPECT_EQ(vehicleIds(), (std::vector<std::string>{"V1", "V3", "V2"}));
    EXPECT_EQ(entities().vehicles.get().back(), Vehicle({"V2"}, "Stellaris GT", 0));
    EXPECT_FALSE(state().selectedVehicle.get().has_value());
}

TEST_F(EditForms, CreateAppendsAsTypedEvenWithADuplicateIdAndDeleteRemovesBoth) {
    auto& app = show(EditAccessoryView(std::nullopt));
    EXPECT_EQ(app.descendants(ui::Role::NavigationBar).label(), "New Accessory");
    EXPECT_FALSE(app.buttons("Create Accessory").isEnabled());
    app.element("Accessory Name").typeText("Roof box");
    app.element("Accessory ID").typeText("A1");
    EXPECT_FALSE(app.buttons("Create Accessory").isEnabled());
    app.element("Accessory Price").typeText("99.9");
    app.buttons("Create Accessory").tap();

    const auto& accessories = entities().accessories.get();
    ASSERT_EQ(accessories.size(), 4u);
    EXPECT_EQ(accessories.back(), Accessory({"A1"}, "Roof box", 99.9));

    // show() replaces window_, which destroys the window that app refers to, so form has to be
    // used from here on. The model is kept. Deleting matches by ID: of A2, A1, A3, A1 both A1
    // records go and two remain.
    auto& form = show(EditAccessoryView(Accessory({"A1"}, "Floor mats", 129)));
    form.buttons("Delete Accessory").tap();
    EXPECT_EQ(entities().accessories.get().size(), 2u) << "both records with id A1 are gone";
}

// Create works with the description left empty, so name and price are enough. No ID is typed; 36
// characters is the length of a UUID written with hyphens.
TEST_F(EditForms, NewSpecialGetsAGeneratedIdAndMayHaveNoDescription) {
    auto& app = show(EditSpecialView(std::nullopt));
    app.element("Special Name").typeText("Winter");
    app.element("Special Price").typeText("300");
    app.buttons("Create Special").tap();

    const Special& created = entities().specials.get().back();
    EXPECT_EQ(created.name(), "Winter");
    EXPECT_EQ(created.id().value.size(), 36u);
    EXPECT_EQ(created.description(), "");
    EXPECT_EQ(created.price(), 300);
}

TEST_F(EditForms, IndividualPriceAddsTheSwitchedOnAccessoriesAndIgnoresUnknownIds) {
    // X9 names nothing in the catalogue, so the sum starts at 0 instead of failing. The special's
    // own price of 10 is not part of it.
    auto& app =
        show(EditSpecialView(Special({"S"}, "Ghost", 10, "Nothing real", {Accessory::Id{"X9"}})));
    EXPECT_EQ(app.element("Individual Price").value(), euros(0));
    EXPECT_FALSE(app.element("Individual Price").isEnabled());
    EXPECT_EQ(app.element("Special Description").fact("lineLimit"), "6");

    auto rows = app.descendants(ui::Role::Section, "Included Accessories");
    // The switches follow the store's order, in which A2 comes before A1. With both on the sum is
    // 420.5 + 129 = 549.5.
    rows.switches().at(0).setOn(true); // A2, 420,50
    rows.switches().at(1).setOn(true); // A1, 129
    EXPECT_EQ(app.element("Individual Price").value(), euros(549.5));
    rows.switches().at(0).setOn(false);
    EXPECT_EQ(app.element("Individual Price").value(), euros(129));
}

TEST_F(EditForms, UpdateSpecialKeepsItsIdAndMovesItToTheEnd) {
    // Shown just to create the model, since entities() dereferences it; the special to edit can
    // then be read from the store.
    show(EditSpecialView(std::nullopt));
    const Special comfort = entities().specials.get().front();
    auto& form = show(EditSpecialView(comfort));
    EXPECT_EQ(form.element("Special Price").value(), "790.0");
    EXPECT_EQ(form.element("Special Description").value(), "Mats and sensors");
    form.element("Special Name").typeText("+");
    form.buttons("Update Special").tap();

    const Special& updated = entities().specials.get().back();
    EXPECT_EQ(updated.id(), comfort.id());
    EXPECT_EQ(updated.name(), "Comfort+");
    EXPECT_EQ(updated.accessories(), comfort.accessories());
    EXPECT_EQ(entities().specials.get().size(), 3u);
}

} // namespace

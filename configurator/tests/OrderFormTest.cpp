/*
 * Checks the read-only summary of the current selection and the purchase order form, both placed
 * in a ui::Form as the tests' screen. The summary tests set the selection and the store directly,
 * after show() has created them, and read the fields that result. The order form tests work on the
 * controls instead. Its three addresses share the same field labels, so their fields are looked up
 * through section().
 */
#include "configurator/PurchaseOrderView.h"
#include "configurator/SelectionDetailsView.h"
#include "configurator/tests/ScreenHarness.h"
#include "platform/ui/Form.h"

namespace ui = platform::ui;
using namespace velmora;
using namespace velmora::testing;

namespace {

class SelectionDetails : public ScreenHarness {};

TEST_F(SelectionDetails, NothingSelectedShowsThePlaceholdersAndTheTotal) {
    auto& app = show(ui::Form{SelectionDetailsView()});
    // Set explicitly, so that the placeholder for the special does not depend on what a fresh
    // selection starts with.
    state().selectedSpecial = std::nullopt;
    for (const char* text :
         {"No vehicle selected", "No special selected", "No accessories selected"}) {
        EXPECT_TRUE(app.staticTexts(text).exists()) << text << "\n" << app.dump();
    }
    EXPECT_EQ(app.element("Final Price").value(), euros(0));
    EXPECT_EQ(app.staticTexts("No vehicle selected").fact("foregroundStyle"), "secondary");
}

// The IDs are compared character by character: "A10" comes before "A2" because '1' sorts before
// '2', where a numeric order would swap them. Neither the store's order (B1, A2, A10) nor the
// order of selecting matters. The fields share one identifier and carry their number in the label.
TEST_F(SelectionDetails, AccessoriesAreOrderedByPlainIdTextAndNumberedFromOne) {
    auto& app = show(ui::Form{SelectionDetailsView()});
    entities().accessories = {Accessory({"B1"}, "Bike rack", 1), Accessory({"A2"}, "Awning", 2),
                              Accessory({"A10"}, "Antenna", 3)};
    state().setSelectedAccessoryIds(
        {Accessory::Id{"B1"}, Accessory::Id{"A2"}, Accessory::Id{"A10"}});
    auto fields = app.element("Selected Accessory");
    ASSERT_EQ(fields.count(), 3u) << app.dump();
    EXPECT_EQ(fields.at(0).value(), "Antenna");
    EXPECT_EQ(fields.at(1).value(), "Awning");
    EXPECT_EQ(fields.at(2).value(), "Bike rack");
    EXPECT_EQ(fields.at(2).label(), "Selected Accessory 3");
    EXPECT_FALSE(app.staticTexts("No accessories selected").exists());
}

TEST_F(SelectionDetails, TypingIntoAValueFieldChangesNothing) {
    auto& app = show(ui::Form{SelectionDetailsView()});
    state().setSelectedVehicleId(Vehicle::Id{"V1"});
    state().selectedSpecial = entities().specials.get().front();
    app.element("Selected Vehicle").typeText("x");
    app.element("Selected Special").typeText("x");
    EXPECT_EQ(app.element("Selected Vehicle").value(), "Civetta");
    EXPECT_EQ(app.element("Selected Special").value(), "Comfort");
    // The expected total is the vehicle's 1234 alone; assigning selectedSpecial directly does not
    // add the 790 of Comfort.
    EXPECT_EQ(app.element("Final Price").value(), euros(1234));
}

class PurchaseOrder : public ScreenHarness {
protected:
    // Finds one address block by its English header, which also works after the language has
    // changed. It reads window_, so show() has to run first.
    ui::testing::Query section(const char* header) {
        return window_->descendants(ui::Role::Section, header);
    }
};

TEST_F(PurchaseOrder, AFreshFormShowsItsDefaults) {
    auto& app = show(ui::Form{PurchaseOrderView()});
    EXPECT_EQ(app.pickers("Shipping").value(), "Collection ex works");
    EXPECT_EQ(app.pickers("Shipping").get().children.size(), 3u);
    // An assertion and not an expectation, because the loop below indexes the three pickers.
    ASSERT_EQ(app.descendants(ui::Role::Picker, "Country").count(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(app.descendants(ui::Role::Picker, "Country").at(i).value(),
                  "No country selected");
    }
    EXPECT_EQ(app.textFields("Street").count(), 3u);
    EXPECT_TRUE(section("Customer address").textFields("Street").isEnabled());
    // The billing fields are off because the switch that equates both addresses starts on.
    EXPECT_FALSE(section("Billing address").textFields("Street").isEnabled());
    EXPECT_FALSE(section("Billing address").descendants(ui::Role::Picker, "Country").isEnabled());
    EXPECT_TRUE(app.switches("Customer address equal to billing address").isOn());
    EXPECT_FALSE(app.switches("I have read the terms and conditions").isOn());
    EXPECT_FALSE(app.switches("I want to receive more information").isOn());
    EXPECT_FALSE(app.buttons("Submit order").isEnabled());
    EXPECT_EQ(app.buttons("Cancel").fact("buttonRole"), "cancel");
    EXPECT_EQ(app.textFields("Special Agreements").fact("lineLimit"), "5");
    EXPECT_EQ(app.textFields("Postal code").at(0).fact("keyboardType"), "numberPad");
}

TEST_F(PurchaseOrder, EachSectionEditsItsOwnAddressAndTheBillingSwitchKeepsWhatWasTyped) {
    auto& app = show(ui::Form{PurchaseOrderView()});
    section("Customer address").textFields("Street").typeText("Hauptstr. 1");
    // The letters in "7O1A" are kept: the number pad asked for by this field is a keyboard choice
    // and does not filter the text.
    section("Seller address").textFields("Postal code").typeText("7O1A");
    // Although the switch is on, the customer's street is not copied into the billing fields.
    EXPECT_EQ(section("Billing address").textFields("Street").value(), "");
    EXPECT_EQ(section("Seller address").textFields("Street").value(), "");
    EXPECT_EQ(section("Seller address").textFields("Postal code").value(), "7O1A");

    // Has to be off before typing, since it enables the billing fields. Switching it back on
    // disables them but keeps "Ulm" and "Germany".
    app.switches("Customer address equal to billing address").setOn(false);
    section("Billing address").textFields("City").typeText("Ulm");
    section("Billing address").descendants(ui::Role::Picker, "Country").select("Germany");
    app.switches("Customer address equal to billing address").setOn(true);
    EXPECT_FALSE(section("Billing address").textFields("City").isEnabled());
    EXPECT_EQ(section("Billing address").textFields("City").value(), "Ulm");
    EXPECT_EQ(section("Billing address").descendants(ui::Role::Picker, "Country").value(),
              "Germany");
    EXPECT_EQ(section("Customer address").descendants(ui::Role::Picker, "Country").value(),
              "No country selected");

    app.switches("I have read the terms and conditions").setOn(true);
    // Accepting the terms is not enough for Submit while the addresses are partly filled as they
    // are here.
    EXPECT_FALSE(app.buttons("Submit order").isEnabled());
}

TEST_F(PurchaseOrder, CountryNamesFollowTheAppLanguage) {
    show(ui::Form{PurchaseOrderView()});
    section("Customer address").descendants(ui::Role::Picker, "Country").select("Russia");
    // Changes the language while the form is open. The chosen country must be shown under its name
    // in the new language, so the choice cannot be kept as the displayed text. settle() runs
    // before the new values are read.
    AppConfig::shared().language = AppConfig::Language::DE;
    window_->window().settle();
    EXPECT_EQ(section("Customer address").descendants(ui::Role::Picker, "Country").value(),
              "Rulland");
    EXPECT_EQ(section("Seller address").descendants(ui::Role::Picker, "Country").value(),
              "Kein Land ausgewählt");
    // The shared configuration outlives the test, so German would otherwise stay set until another
    // fixture's constructor chooses a language.
    AppConfig::shared().language = AppConfig::Language::EN;
}

} // namespace

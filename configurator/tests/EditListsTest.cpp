/*
 * Drives the lists from which vehicles, accessories and specials are edited, and the way from a
 * row or the New button to a form and back. The tests change the store or the selection through
 * entities() and state() while a list is on screen, then check that its rows follow. In the other
 * direction they delete, create or update on screen and read the result from the store. A last
 * test repeats the vehicle path in German.
 */
#include "configurator/EditAccessoriesView.h"
#include "configurator/EditSpecialsView.h"
#include "configurator/EditVehiclesView.h"
#include "configurator/tests/ScreenHarness.h"

namespace ui = platform::ui;
using namespace velmora;
using namespace velmora::testing;

namespace {

class EditLists : public ScreenHarness {};

TEST_F(EditLists, FullSwipeDeletesAVehicleAndClearsItsSelection) {
    auto& app = show(EditVehiclesView());
    state().setSelectedVehicleId(Vehicle::Id{"V1"});
    auto list = app.element("Edit vehicles");
    EXPECT_EQ(list.rows().count(), 3u);
    list.rows().containing("Civetta").swipeDelete();
    EXPECT_EQ(vehicleIds(), (std::vector<std::string>{"V2", "V3"}));
    // The query is evaluated again on each use, so the same list object that gave 3 rows now gives
    // 2.
    EXPECT_EQ(list.rows().count(), 2u);
    EXPECT_FALSE(state().selectedVehicle.get().has_value());
}

TEST_F(EditLists, RowsFollowTheStoreOrderAndOpenTheirFormBackLeavesTheStoreAlone) {
    auto& app = show(EditVehiclesView());
    auto vehicles = entities().vehicles.get();
    // Turns V2, V1, V3 into V3, V1, V2, which puts Aurelio in the first row. The local copy is
    // also the expected value after going back.
    std::reverse(vehicles.begin(), vehicles.end()); // as sorting the vehicle table would
    entities().vehicles = vehicles;
    auto rows = app.element("Edit vehicles").rows();
    EXPECT_NE(rows.at(0).label().find("Aurelio"), std::string::npos) << app.dump();

    rows.at(0).buttons().at(0).tap();
    EXPECT_EQ(app.descendants(ui::Role::NavigationBar).label(), "Edit \"Aurelio\"");
    EXPECT_EQ(app.element("Vehicle Price").value(), "45000.0");
    // The typed text lives in the form until Update is tapped, so leaving with back() discards it.
    app.element("Vehicle Name").typeText("XYZ");
    app.back();
    EXPECT_EQ(entities().vehicles.get(), vehicles);
    EXPECT_EQ(app.descendants(ui::Role::NavigationBar).label(), "Edit vehicles");
}

TEST_F(EditLists, NewPushesAnEmptyFormThatPopsItselfAfterCreating) {
    auto& app = show(EditVehiclesView());
    app.descendants(ui::Role::NavigationBar).buttons("New").tap();
    EXPECT_EQ(app.descendants(ui::Role::NavigationBar).label(), "New Vehicle");
    EXPECT_EQ(app.element("Vehicle Name").value(), "");
    app.element("Vehicle Name").typeText("Nova");
    app.element("Vehicle ID").typeText("V9");
    app.element("Vehicle Price").typeText("5");
    app.buttons("Create Vehicle").tap();
    EXPECT_EQ(app.descendants(ui::Role::NavigationBar).label(), "Edit vehicles");
    EXPECT_EQ(vehicleIds().back(), "V9");
    EXPECT_EQ(app.element("Edit vehicles").rows().count(), 4u);
}

TEST_F(EditLists, UpdatePopsTheFormAndTheRecordMovesToTheEnd) {
    auto& app = show(EditAccessoriesView());
    // A2 is the first of three accessories. Updating it without a change still moves it to the
    // last place, in the store and in the list's row 2.
    app.element("Edit Accessory").rows().containing("Parking sensors").buttons().at(0).tap();
    app.buttons("Update Accessory").tap();
    EXPECT_EQ(entities().accessories.get().back().idString(), "A2");
    EXPECT_NE(app.element("Edit Accessory").rows().at(2).label().find("Parking sensors"),
              std::string::npos);
}

TEST_F(EditLists, DeletingAnAccessorySwitchesItOffButSpecialsKeepItsId) {
    auto& app = show(EditAccessoriesView());
    state().setSelectedAccessoryIds({Accessory::Id{"A1"}, Accessory::Id{"A3"}});
    app.element("Edit Accessory").rows().containing("Floor mats").element("Delete Accessory").tap();
    EXPECT_EQ(state().selectedAccessoryIds(), std::unordered_set{Accessory::Id{"A3"}});
    // Comfort goes on naming A1 after that accessory is gone, so code that resolves a special's
    // accessory IDs has to cope with IDs that match nothing.
    EXPECT_TRUE(entities().specials.get().front().accessories().contains(Accessory::Id{"A1"}));
    EXPECT_EQ(app.element("Delete Accessory").count(), 2u);
}

// The catalogue's Plain special has "-" as its description. It is left out of the rows but stays
// in the store, hence 2 rows for 3 specials. After Ghost is deleted, Comfort and Plain remain.
TEST_F(EditLists, ASpecialDescribedByADashIsNotListed) {
    auto& app = show(EditSpecialsView());
    auto rows = app.element("Edit Specials").rows();
    ASSERT_EQ(rows.count(), 2u);
    EXPECT_EQ(rows.containing("Plain").count(), 0u);
    EXPECT_EQ(entities().specials.get().size(), 3u);
    rows.containing("Ghost").swipeDelete();
    EXPECT_EQ(entities().specials.get().size(), 2u);
}

TEST_F(EditLists, AnEmptyStoreShowsAnEmptyListWithNew) {
    auto& app = show(EditAccessoriesView());
    entities().accessories = {};
    EXPECT_EQ(app.element("Edit Accessory").rows().count(), 0u);
    app.descendants(ui::Role::NavigationBar).buttons("New").tap();
    EXPECT_EQ(app.descendants(ui::Role::NavigationBar).label(), "New Accessory");
}

class GermanEditLists : public ScreenHarness {
protected:
    // The locale has to be passed to the constructor, because the base class derives the app
    // language from it there.
    GermanEditLists() : ScreenHarness("de_DE") {}
};

TEST_F(GermanEditLists, TitlesAndControlsAreTranslated) {
    auto& app = show(EditVehiclesView());
    EXPECT_EQ(app.descendants(ui::Role::NavigationBar).label(), "Fahrzeuge bearbeiten");
    // Elements are still found by their English identifiers; the labels are what gets translated.
    app.element("Edit vehicles").rows().containing("Aurelio").buttons().at(0).tap();
    auto bar = app.descendants(ui::Role::NavigationBar);
    EXPECT_EQ(bar.label(), "\"Aurelio\" bearbeiten");
    EXPECT_TRUE(bar.buttons("Zurück").exists());
    EXPECT_EQ(app.buttons("Update Vehicle").label(), "Fahrzeug aktualisieren");
}

} // namespace

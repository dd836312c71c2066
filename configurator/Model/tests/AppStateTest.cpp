/*
 * Tests the current selection and discount, the price worked out from them, and deleting or
 * resetting records. The fixture gives the state a reference to its own Entities, so the tests can
 * edit the lists directly and see what the state does with them. Selections hold whole records,
 * while a special refers to its accessories by id; several tests depend on that difference. Reset
 * reads the catalogue from the bundle, so a test has to write the file first.
 */
#include "configurator/Model/AppState.h"

#include "CatalogueFixture.h"
#include "TemporaryBundle.h"
#include "platform/foundation/FatalError.h"

#include <gtest/gtest.h>
#include <limits>

namespace velmora {
namespace {

using platform::observation::Observation;
using platform::observation::withObservationTracking;
using testing::LanguageScope;
using testing::smallCatalogue;
using testing::TemporaryBundle;

// Worked example: the special includes A50, so only the 20 of A20 is added to the car's 800. That
// makes 820 before the discount; the 300 of the special is not part of it.
const Vehicle car(Vehicle::Id{"V"}, "Car", 800);
const Accessory fifty(Accessory::Id{"A50"}, "Fifty", 50);
const Accessory twenty(Accessory::Id{"A20"}, "Twenty", 20);
const Special includesFifty(Special::Id{"S"}, "Special", 300, "d", {Accessory::Id{"A50"}});

class AppStateTest : public ::testing::Test {
protected:
    // Runs after the state was constructed, so the state first sees an empty store and picks up
    // these lists through its reference.
    void SetUp() override {
        entities.vehicles = {car, Vehicle(Vehicle::Id{"W"}, "Wagon", 900)};
        entities.accessories = {fifty, twenty};
        entities.specials = {includesFifty};
    }
    // Writes the selection properties directly instead of going through the setters that take ids.
    // It leaves addAccessoryPriceToFinalPrice alone, so tests that changed the switch have to set
    // it back themselves.
    void selectExample() {
        state.selectedVehicle = car;
        state.selectedAccessories = {fifty, twenty};
        state.selectedSpecial = includesFifty;
        state.currentRebate = "10";
    }

    // Must stay declared before the state: members are built in this order and destroyed in
    // reverse, so the store outlives the state that refers to it.
    Entities entities;
    AppState state{entities};
};

TEST_F(AppStateTest, StartsWithNothingSelectedAndCostsNothing) {
    EXPECT_EQ(state.currentTab.get(), AppState::Tab::Vehicles);
    EXPECT_EQ(state.selectedVehicle.get(), std::nullopt);
    EXPECT_EQ(state.selectedSpecial.get(), std::nullopt);
    EXPECT_TRUE(state.selectedAccessories.get().empty());
    EXPECT_EQ(state.currentRebate.get(), "0");
    EXPECT_TRUE(state.addAccessoryPriceToFinalPrice.get());
    EXPECT_EQ(state.totalPrice(), 0.0);
    // Compares addresses, because the state has to work on this very store and not on a copy.
    EXPECT_EQ(&state.entities(), &entities);
}

TEST_F(AppStateTest, IncludedAccessoriesCostNothingAndTheDiscountComesOffTheSum) {
    selectExample();
    EXPECT_EQ(state.accessoriesPrice(), 20.0);
    EXPECT_DOUBLE_EQ(state.totalPrice(), 738.0); // 820 - 0.1 * 820

    state.addAccessoryPriceToFinalPrice = false;
    // With the switch off the accessories count as 0, so the discount applies to the car alone:
    // 800 - 80 = 720.
    EXPECT_EQ(state.accessoriesPrice(), 0.0);
    EXPECT_DOUBLE_EQ(state.totalPrice(), 720.0);

    state.addAccessoryPriceToFinalPrice = true;
    state.selectedSpecial = std::nullopt;
    // Without a special nothing is included, so both accessories are charged: 50 + 20.
    EXPECT_EQ(state.accessoriesPrice(), 70.0);
}

TEST_F(AppStateTest, DiscountTextCountsOnlyAsAStrictWholeNumber) {
    selectExample();
    state.addAccessoryPriceToFinalPrice = false; // base 800
    // Text that is not a whole number counts as no discount. Leading zeros and one sign are
    // accepted: "007" takes 7 % off 800, which is 744. The result is not limited to a range, so
    // "-10" raises the price to 880 and "150" brings it down to -400.
    const std::pair<const char*, double> cases[] = {
        {"10", 720},
        {"", 800},
        {"ten", 800},
        {"10.5", 800},
        {" 10", 800},
        {"10%", 800},
        {"10 ", 800},
        {"+10", 720},
        {"007", 744},
        {"-10", 880},
        {"150", -400},
        {"+", 800},
        {"-", 800},
        {"+-1", 800},
        {"1e2", 800},
        {"0", 800},
        {"٣", 800},
        {"9223372036854775808", 800},
        {"-9223372036854775808", 800 - (-92233720368547758.08 * 800)},
    };
    for (const auto& [text, total] : cases) {
        state.currentRebate = text;
        EXPECT_DOUBLE_EQ(state.totalPrice(), total) << '"' << text << '"';
    }
    // The limits are those of a signed 64-bit integer. One above the maximum gives no value
    // instead of wrapping round, while the minimum still parses, although its magnitude does not
    // fit as a positive number.
    EXPECT_EQ(AppState::parseWholeNumber("9223372036854775807"),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(AppState::parseWholeNumber("-9223372036854775808"),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(AppState::parseWholeNumber("9223372036854775808"), std::nullopt);
}

TEST_F(AppStateTest, SelectingAVehicleByIdTakesTheFirstMatchOrNone) {
    // Adds a second record with the id V behind the car, so the lookup has two candidates and has
    // to take the earlier one.
    entities.vehicles.modify([](auto& v) { v.emplace_back(Vehicle::Id{"V"}, "Second V", 1); });
    state.setSelectedVehicleId(Vehicle::Id{"V"});
    EXPECT_EQ(state.selectedVehicle.get(), car);
    EXPECT_EQ(state.selectedVehicleId(), Vehicle::Id{"V"});
    // An unknown id clears the selection instead of keeping the previous vehicle.
    state.setSelectedVehicleId(Vehicle::Id{"nope"});
    EXPECT_EQ(state.selectedVehicle.get(), std::nullopt);
    EXPECT_EQ(state.selectedVehicleId(), std::nullopt);
}

TEST_F(AppStateTest, WritingTheSameVehicleIdStillNotifies) {
    state.setSelectedVehicleId(Vehicle::Id{"V"});
    int changes = 0;
    // Tracking starts after the first selection, so the count covers only the second write, which
    // stores an equal value.
    const auto observation =
        withObservationTracking([&] { state.selectedVehicle.get(); }, [&] { ++changes; });
    state.setSelectedVehicleId(Vehicle::Id{"V"});
    EXPECT_EQ(changes, 1);
}

TEST_F(AppStateTest, SelectingAccessoriesByIdTakesEveryMatchAndDropsUnknownIds) {
    // Two accessories now share the id A20 but differ in name and price. They are unequal, so the
    // set of records keeps both, while the set of ids below shrinks to one.
    entities.accessories.modify(
        [](auto& a) { a.emplace_back(Accessory::Id{"A20"}, "Another twenty", 21); });
    state.setSelectedAccessoryIds({Accessory::Id{"A20"}, Accessory::Id{"missing"}});
    EXPECT_EQ(state.selectedAccessories.get(),
              (std::unordered_set<Accessory>{
                  twenty, Accessory(Accessory::Id{"A20"}, "Another twenty", 21)}));
    EXPECT_EQ(state.selectedAccessoryIds(),
              std::unordered_set<Accessory::Id>{Accessory::Id{"A20"}});
}

TEST_F(AppStateTest, TotalPriceObservesEveryInputItReads) {
    selectExample();
    // Each write changes one input to something other than the example's value. An input that
    // totalPrice() did not read would leave its flag false.
    const std::vector<std::function<void()>> writes = {
        [&] { state.selectedVehicle = std::nullopt; },
        [&] { state.selectedSpecial = std::nullopt; },
        [&] { state.selectedAccessories.set({}); },
        [&] { state.currentRebate = "5"; },
        [&] { state.addAccessoryPriceToFinalPrice = false; },
    };
    for (std::size_t index = 0; index < writes.size(); ++index) {
        // Puts back what the previous write changed. This has to happen before tracking starts, or
        // these writes would set the flag themselves.
        selectExample();
        state.addAccessoryPriceToFinalPrice = true;
        bool notified = false;
        const auto observation =
            withObservationTracking([&] { state.totalPrice(); }, [&] { notified = true; });
        writes[index]();
        EXPECT_TRUE(notified) << "write " << index;
    }
    bool notified = false;
    const auto observation =
        withObservationTracking([&] { state.totalPrice(); }, [&] { notified = true; });
    state.currentTab = AppState::Tab::Specials;
    EXPECT_FALSE(notified) << "the tab is no input of the price";
}

TEST_F(AppStateTest, DeletingTheSelectedVehicleClearsItAndAnotherLeavesIt) {
    state.selectedVehicle = car;
    // Name and price differ from the stored wagon, yet it is removed: deleting a vehicle goes by
    // id. The same holds for clearing the selection further down.
    state.deleteVehicle(Vehicle(Vehicle::Id{"W"}, "renamed", 1));
    EXPECT_EQ(state.selectedVehicle.get(), car);
    EXPECT_EQ(entities.vehicles.get(), std::vector<Vehicle>{car});

    state.deleteVehicle(Vehicle(Vehicle::Id{"V"}, "other copy", 5));
    EXPECT_EQ(state.selectedVehicle.get(), std::nullopt);
    EXPECT_TRUE(entities.vehicles.get().empty());

    state.selectedVehicle = car;
    state.deleteVehicle(car); // not in the store any more, still clears the selection
    EXPECT_EQ(state.selectedVehicle.get(), std::nullopt);
}

TEST_F(AppStateTest, DeletingAnAccessoryUnselectsOnlyTheEqualRecordAndKeepsSpecials) {
    // Has the id of the stored A20 but another name, so the two records are unequal. Deleting A20
    // removes it from the store but leaves this one selected, unlike with vehicles, where the id
    // is enough.
    const Accessory renamedTwenty(Accessory::Id{"A20"}, "Renamed", 20);
    state.selectedAccessories = {fifty, renamedTwenty};
    state.deleteAccessory(twenty);
    EXPECT_EQ(state.selectedAccessories.get(),
              (std::unordered_set<Accessory>{fifty, renamedTwenty}));
    EXPECT_EQ(entities.accessories.get(), std::vector<Accessory>{fifty});

    state.deleteAccessory(fifty);
    EXPECT_EQ(state.selectedAccessories.get(), std::unordered_set<Accessory>{renamedTwenty});
    // The special stores ids, not records, so deleting an accessory does not touch it.
    EXPECT_TRUE(entities.specials.get()[0].accessories().contains(Accessory::Id{"A50"}));

    // A new accessory that reuses the identifier is included by the special again.
    const Accessory newFifty(Accessory::Id{"A50"}, "New fifty", 55);
    entities.accessories.modify([&](auto& a) { a.push_back(newFifty); });
    state.selectedSpecial = includesFifty;
    state.setSelectedAccessoryIds({Accessory::Id{"A50"}});
    // The new accessory costs 55 but has the included id A50, so it adds nothing.
    EXPECT_EQ(state.accessoriesPrice(), 0.0);
}

TEST_F(AppStateTest, DeletingTheSelectedSpecialClearsIt) {
    state.selectedSpecial = includesFifty;
    state.deleteSpecial(Special(Special::Id{"other"}, "x", 1, "d", {}));
    EXPECT_EQ(state.selectedSpecial.get(), includesFifty);
    EXPECT_EQ(entities.specials.get().size(), 1u);
    state.deleteSpecial(includesFifty);
    EXPECT_EQ(state.selectedSpecial.get(), std::nullopt);
    EXPECT_TRUE(entities.specials.get().empty());
}

TEST_F(AppStateTest, ResetReloadsAndSelectsTheFirstSpecialKeepingTabAndDiscount) {
    const LanguageScope english(AppConfig::Language::EN);
    const TemporaryBundle bundle;
    // The file has to be in place before the reset. English is set above because the special is
    // compared by its English name.
    bundle.writeCatalogue(smallCatalogue().dump());
    selectExample();
    state.addAccessoryPriceToFinalPrice = false;
    state.currentTab = AppState::Tab::Accessories;

    state.reset();
    EXPECT_EQ(entities.vehicles.get().size(), 2u);
    ASSERT_TRUE(state.selectedSpecial.get());
    EXPECT_EQ(state.selectedSpecial.get()->name(), "Comfort");
    // The selected special has to come from the freshly loaded list; the one from the example is
    // replaced.
    EXPECT_EQ(state.selectedSpecial.get(), entities.specials.get().front());
    EXPECT_EQ(state.selectedVehicle.get(), std::nullopt);
    EXPECT_TRUE(state.selectedAccessories.get().empty());
    EXPECT_TRUE(state.addAccessoryPriceToFinalPrice.get());
    EXPECT_EQ(state.currentRebate.get(), "10");
    EXPECT_EQ(state.currentTab.get(), AppState::Tab::Accessories);
}

TEST_F(AppStateTest, ResetWithoutSpecialsSelectsNone) {
    const TemporaryBundle bundle;
    auto catalogue = smallCatalogue();
    // With an empty list there is no first element to take, so the reset has to end with no
    // special instead of keeping the old one.
    catalogue["data"]["specials"] = nlohmann::json::array();
    bundle.writeCatalogue(catalogue.dump());
    state.selectedSpecial = includesFifty;
    state.reset();
    EXPECT_EQ(state.selectedSpecial.get(), std::nullopt);
}

TEST_F(AppStateTest, TestSwitchesChangeNoPrice) {
    selectExample();
    const auto total = state.totalPrice();
    AppConfig::shared().buggyMode = true;
    AppConfig::shared().loadTestingMode = true;
    EXPECT_EQ(state.totalPrice(), total);
    EXPECT_EQ(state.accessoriesPrice(), 20.0);
    // The switches belong to the configuration of the whole process, so they are turned off again
    // for the tests that follow.
    AppConfig::shared().buggyMode = false;
    AppConfig::shared().loadTestingMode = false;
}

} // namespace
} // namespace velmora

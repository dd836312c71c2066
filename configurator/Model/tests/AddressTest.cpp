/*
 * Checks the address record, its country list and the shipping methods: starting values, change
 * notification, conversion to and from raw values, and display text. Raw values and display names
 * are tested apart, because raw values stay fixed while country names change with the app
 * language. That language, the bundle and LC_ALL are shared by the whole process, so tests change
 * them through scoped objects that act until the end of their block.
 */
#include "configurator/Model/Address.h"

#include "CatalogueFixture.h"
#include "TemporaryBundle.h"
#include "configurator/Model/ShippingMethod.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using Country = Address::Country;
using testing::LanguageScope;

TEST(Address, StartsEmptyWithNoCountry) {
    const Address address;
    for (const auto* text : {&address.firstName, &address.lastName, &address.street,
                             &address.postalCode, &address.city, &address.phone, &address.email}) {
        EXPECT_EQ(text->get(), "");
    }
    EXPECT_EQ(address.country.get(), Country::None);
}

TEST(Address, WritingAPropertyNotifiesOnlyItsReaders) {
    Address address;
    bool cityChanged = false;
    bool countryChanged = false;
    // The first lambda reads one property, which ties the second lambda to later writes of that
    // property. Tracking city and country separately shows that a write to one does not reach
    // readers of the other.
    const auto cityReader = platform::observation::withObservationTracking(
        [&] { address.city.get(); }, [&] { cityChanged = true; });
    const auto countryReader = platform::observation::withObservationTracking(
        [&] { address.country.get(); }, [&] { countryChanged = true; });
    address.city = "Graz";
    // The flag is checked straight after the write, so the notification has to arrive during the
    // assignment and not at some later turn of a loop.
    EXPECT_TRUE(cityChanged);
    EXPECT_FALSE(countryChanged);
    address.country = Country::Austria;
    EXPECT_TRUE(countryChanged);
}

TEST(AddressCountry, ThirtyOneCasesInPickerOrder) {
    const auto& all = Address::allCountries();
    EXPECT_EQ(all.front(), Country::None);
    EXPECT_EQ(all.back(), Country::Other);
    // Germany stands between Denmark and Finland, which sorting by the English names would not
    // give. These three neighbours would catch a list that was re-sorted.
    EXPECT_EQ(all[7], Country::Denmark);
    EXPECT_EQ(all[8], Country::Germany);
    EXPECT_EQ(all[9], Country::Finland);
    for (std::size_t index = 0; index < all.size(); ++index) {
        // The round trip also proves that raw values are unique: if two countries shared one, the
        // lookup could return only one of them and the other would fail.
        EXPECT_EQ(Address::countryFromRawValue(Address::rawValue(all[index])), all[index]);
    }
}

TEST(AddressCountry, RawValueIsExactlyTheCaseName) {
    EXPECT_EQ(Address::countryFromRawValue("NewZealand"), Country::NewZealand);
    EXPECT_EQ(Address::rawValue(Country::UnitedKingdom), "UnitedKingdom");
    // The lookup neither trims, ignores case nor accepts display names, so "New Zealand" with a
    // space is no raw value although it is the English name.
    for (const char* text : {"New Zealand", "newzealand", "USA ", "usa", "", "Deutschland"}) {
        EXPECT_EQ(Address::countryFromRawValue(text), std::nullopt) << text;
    }
}

TEST(AddressCountry, NameFollowsTheAppLanguage) {
    struct Case {
        Country country;
        const char* english;
        const char* german;
    };
    const Case cases[] = {
        {Country::None, "No country selected", "Kein Land ausgewählt"},
        {Country::USA, "USA", "USA"},
        {Country::Russia, "Russia", "Rulland"},
        {Country::NewZealand, "New Zealand", "Neuseeland"},
        {Country::SouthAfrica, "South Africa", "Südafrika"},
        {Country::UnitedKingdom, "United Kingdom", "Großbritannien"},
        {Country::Austria, "Austria", "Österreich"},
        {Country::Other, "Other\u2026", "Andere\u2026"},
    };
    for (const auto& c : cases) {
        {
            // The inner block ends the English scope before the German one starts, so each scope
            // restores the language it found.
            const LanguageScope english(AppConfig::Language::EN);
            EXPECT_EQ(Address::name(c.country), c.english);
        }
        const LanguageScope german(AppConfig::Language::DE);
        EXPECT_EQ(Address::name(c.country), c.german);
    }
    const LanguageScope english(AppConfig::Language::EN);
    for (const auto country : Address::allCountries()) {
        const auto raw = Address::rawValue(country);
        const bool renamed = country == Country::None || country == Country::NewZealand ||
                             country == Country::SouthAfrica || country == Country::UnitedKingdom ||
                             country == Country::Other;
        // In English a name equals its raw value except for the five countries above. Austria
        // gives true == true, while NewZealand against "New Zealand" gives false == false.
        EXPECT_EQ(Address::name(country) == raw, !renamed) << raw;
    }
}

TEST(AddressCountry, ReadingANameObservesTheLanguage) {
    const LanguageScope english(AppConfig::Language::EN);
    bool redraw = false;
    const auto observation = platform::observation::withObservationTracking(
        [] { Address::name(Country::Germany); }, [&] { redraw = true; });
    // Written directly so that the change happens while the name is being observed. The English
    // scope still puts back the language from before the test.
    AppConfig::shared().language = AppConfig::Language::DE;
    EXPECT_TRUE(redraw);
    EXPECT_EQ(Address::name(Country::Germany), "Deutschland");
}

TEST(ShippingMethod, RawValuesAreTheLettersOnly) {
    EXPECT_EQ(allShippingMethods(),
              (std::array{ShippingMethod::FetchFromFactory, ShippingMethod::FetchFromSeller,
                          ShippingMethod::Delivery}));
    EXPECT_EQ(shippingMethodFromRawValue("a"), ShippingMethod::FetchFromFactory);
    EXPECT_EQ(shippingMethodFromRawValue("b"), ShippingMethod::FetchFromSeller);
    EXPECT_EQ(shippingMethodFromRawValue("c"), ShippingMethod::Delivery);
    // Only the exact lower-case letter counts; the case name "Delivery" is not accepted.
    for (const char* text : {"Delivery", "A", "d", "", "a "}) {
        EXPECT_EQ(shippingMethodFromRawValue(text), std::nullopt) << text;
    }
    EXPECT_EQ(rawValue(ShippingMethod::Delivery), "c");
}

TEST(ShippingMethod, LocalizedTextComesFromTheBundleTableOrIsTheEnglishText) {
    // Declared before both bundles, so LC_ALL stays set until they are gone and is removed even if
    // a check throws.
    struct GermanDevice {
        GermanDevice() { setenv("LC_ALL", "de_DE.UTF-8", 1); }
        ~GermanDevice() { unsetenv("LC_ALL"); }
    } germanDevice;
    {
        const testing::TemporaryBundle withoutTables;
        EXPECT_EQ(localized(ShippingMethod::FetchFromFactory), "Collection ex works");
    }
    const testing::TemporaryBundle bundle;
    std::filesystem::create_directory(bundle.folder() / "de.lproj");
    // The temporary stream closes at the end of this statement, so the table is fully on disk
    // before the text is looked up. Its key is the English text "Deliver", not the raw value "c".
    std::ofstream(bundle.folder() / "de.lproj" / "Localizable.strings")
        << "\"Deliver\" = \"Lieferung\";\n";
    EXPECT_EQ(localized(ShippingMethod::Delivery), "Lieferung");
    // The table now exists but has no entry for this method, so the fallback to English works per
    // text and not just per table.
    EXPECT_EQ(localized(ShippingMethod::FetchFromSeller), "Collection ex vendor");
}

} // namespace
} // namespace velmora

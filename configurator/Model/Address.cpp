/*
 * Keeps the texts of the countries in one compile-time table and answers the country queries from
 * it. Lookups by country index the table directly, while the lookup by raw value searches it. The
 * display name also depends on the language in AppConfig.
 */
#include "configurator/Model/Address.h"

#include "configurator/Model/AppConfig.h"

#include <algorithm>

namespace velmora {

namespace {

// One table row. The raw value is the case name and can differ from the English text, as in
// "NewZealand" and "New Zealand". The views point at string literals, so they stay valid after
// being returned.
struct CountryTexts {
    Address::Country country;
    std::string_view rawValue;
    std::string_view english;
    std::string_view german;
};

using C = Address::Country;

// In declaration order of Address::Country.
constexpr std::array<CountryTexts, 31> countries{{
    {C::None, "None", "No country selected", "Kein Land ausgewählt"},
    {C::Australia, "Australia", "Australia", "Australien"},
    {C::Austria, "Austria", "Austria", "Österreich"},
    {C::Belgium, "Belgium", "Belgium", "Belgien"},
    {C::Bulgaria, "Bulgaria", "Bulgaria", "Bulgarien"},
    {C::Canada, "Canada", "Canada", "Kanada"},
    {C::China, "China", "China", "China"},
    {C::Denmark, "Denmark", "Denmark", "Dänemark"},
    {C::Germany, "Germany", "Germany", "Deutschland"},
    {C::Finland, "Finland", "Finland", "Finnland"},
    {C::France, "France", "France", "Frankreich"},
    {C::India, "India", "India", "Indien"},
    {C::Ireland, "Ireland", "Ireland", "Irland"},
    {C::Israel, "Israel", "Israel", "Israel"},
    {C::Italy, "Italy", "Italy", "Italien"},
    {C::Japan, "Japan", "Japan", "Japan"},
    {C::Netherlands, "Netherlands", "Netherlands", "Niederlande"},
    {C::NewZealand, "NewZealand", "New Zealand", "Neuseeland"},
    {C::Poland, "Poland", "Poland", "Polen"},
    {C::Romania, "Romania", "Romania", "Rumänien"},
    {C::Russia, "Russia", "Russia", "Rulland"},
    {C::Slovenia, "Slovenia", "Slovenia", "Slowenien"},
    {C::SouthAfrica, "SouthAfrica", "South Africa", "Südafrika"},
    {C::Spain, "Spain", "Spain", "Spanien"},
    {C::Switzerland, "Switzerland", "Switzerland", "Schweiz"},
    {C::Ukraine, "Ukraine", "Ukraine", "Ukraine"},
    {C::UnitedKingdom, "UnitedKingdom", "United Kingdom", "Großbritannien"},
    {C::USA, "USA", "USA", "USA"},
    {C::Venezuela, "Venezuela", "Venezuela", "Venezuela"},
    {C::Vietnam, "Vietnam", "Vietnam", "Vietnam"},
    {C::Other, "Other", "Other\u2026", "Andere\u2026"},
}};

// Stops the build if a row is out of place. Germany has the value 8 and must be at index 8;
// swapped with Finland, index 8 would hold 9. A row left out fails as well, because the unfilled
// last entry has the value 0.
static_assert(
    [] {
        for (std::size_t index = 0; index < countries.size(); ++index) {
            if (static_cast<std::size_t>(countries[index].country) != index) {
                return false;
            }
        }
        return true;
    }(),
    "the country table must follow the declaration order of Address::Country");

// Needs a declared enumerator, since the index is not checked against the table's size.
const CountryTexts& textsOf(Address::Country country) {
    return countries[static_cast<std::size_t>(country)];
}

} // namespace

// The array is built from the table on the first call and kept, so the returned reference stays
// valid.
const std::array<Address::Country, 31>& Address::allCountries() {
    static const auto all = [] {
        std::array<Country, 31> cases{};
        std::transform(countries.begin(), countries.end(), cases.begin(),
                       [](const CountryTexts& texts) { return texts.country; });
        return cases;
    }();
    return all;
}

std::string_view Address::rawValue(Country country) {
    return textsOf(country).rawValue;
}

// The comparison is case-sensitive: "NewZealand" is found, "New Zealand" gives nullopt. "None" is
// a match and gives Country::None, which is not the same as nullopt.
std::optional<Address::Country> Address::countryFromRawValue(std::string_view rawValue) {
    const auto found =
        std::find_if(countries.begin(), countries.end(),
                     [&](const CountryTexts& texts) { return texts.rawValue == rawValue; });
    return found == countries.end() ? std::nullopt : std::optional(found->country);
}

// The language is read on each call, and a language other than DE gives the English text.
std::string_view Address::name(Country country) {
    const bool german = AppConfig::shared().language.get() == AppConfig::Language::DE;
    return german ? textsOf(country).german : textsOf(country).english;
}

Address::Address() = default;

} // namespace velmora

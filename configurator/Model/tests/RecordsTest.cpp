/*
 * Checks how vehicles, accessories and specials are decoded from JSON, compared, hashed and priced
 * as text. The tests feed literal JSON to the decoder and compare the resulting records, or use a
 * shared helper that turns a failed decoding into its error kind. Where a name, description or
 * price format could depend on the app language, a scope object sets that language first and has
 * to stay alive while the record is decoded or formatted.
 */
#include "CatalogueFixture.h"
#include "configurator/Model/Accessory.h"
#include "configurator/Model/Special.h"
#include "configurator/Model/Vehicle.h"
#include "platform/foundation/JSONDecoder.h"

#include <gtest/gtest.h>
#include <regex>

namespace velmora {
namespace {

using platform::foundation::DecodingError;
using platform::foundation::JSONDecoder;
using testing::LanguageScope;

// The separator is a no-break space, so an expected price written with an ordinary space would not
// match.
const std::string euro = "\u00A0€";

// Gives the kind of error that decoding raises. If decoding succeeds, the failure is recorded and
// the returned kind is only a filler, so even a test that expects DataCorrupted fails then.
template <class Record>
DecodingError::Kind decodingFailure(std::string_view json) {
    try {
        JSONDecoder().decode<Record>(json);
    } catch (const DecodingError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "decoded: " << json;
    return DecodingError::Kind::DataCorrupted;
}

TEST(Vehicle, DecodesAWholeNumberPriceAsFloatingPoint) {
    const auto vehicle =
        JSONDecoder().decode<Vehicle>(R"({"id": " V1 ", "name": "Civetta", "price": 800})");
    EXPECT_EQ(vehicle, Vehicle(Vehicle::Id{" V1 "}, "Civetta", 800.0));
    EXPECT_EQ(vehicle.idString(), " V1 ") << "the id is kept exactly, without trimming";
}

TEST(Vehicle, DecodingFailsOnTheFirstFaultyKey) {
    using Kind = DecodingError::Kind;
    EXPECT_EQ(decodingFailure<Vehicle>(R"({"id": 1, "name": "x", "price": 1})"),
              Kind::TypeMismatch);
    // Two faults at once: the name is missing and the price is a string. KeyNotFound shows that
    // the name is read before the price.
    EXPECT_EQ(decodingFailure<Vehicle>(R"({"id": "1", "price": "x"})"), Kind::KeyNotFound);
    EXPECT_EQ(decodingFailure<Vehicle>(R"({"id": "1", "name": "x", "price": "1"})"),
              Kind::TypeMismatch);
    // A key that is present but null counts as a missing value, not as a missing key.
    EXPECT_EQ(decodingFailure<Vehicle>(R"({"id": "1", "name": null, "price": 1})"),
              Kind::ValueNotFound);
}

TEST(Vehicle, FormattedPriceIsGermanWhateverTheLanguage) {
    const LanguageScope english(AppConfig::Language::EN);
    // The third decimal is rounded, so 12345.678 ends in ,68, and the point groups thousands even
    // though English is set.
    EXPECT_EQ(Vehicle(Vehicle::Id{"V"}, "x", 12345.678).formattedPrice(), "12.345,68" + euro);
    EXPECT_EQ(Accessory(Accessory::Id{"A"}, "x", 1234.5).formattedPrice(), "1.234,50" + euro);
}

TEST(Accessory, NameFollowsTheLanguageAtDecodingAndOnlyThatKeyIsRequired) {
    const std::string withoutGerman = R"({"id": "A1", "price": 5, "name_en": "Mats"})";
    {
        // The inner block ends the English scope before the German one begins, so the same JSON is
        // decoded once under each language.
        const LanguageScope english(AppConfig::Language::EN);
        EXPECT_EQ(JSONDecoder().decode<Accessory>(withoutGerman),
                  Accessory(Accessory::Id{"A1"}, "Mats", 5));
    }
    const LanguageScope german(AppConfig::Language::DE);
    EXPECT_EQ(decodingFailure<Accessory>(withoutGerman), DecodingError::Kind::KeyNotFound);
    EXPECT_EQ(
        JSONDecoder().decode<Accessory>(R"({"id": "A1", "price": 5, "name_de": "Matten"})").name(),
        "Matten");
}

TEST(Accessory, EqualityAndHashCoverEveryField) {
    const Accessory mats(Accessory::Id{"A1"}, "Mats", 5);
    // The last entry equals the first and is dropped, while a different name or price makes a
    // separate element: four entries, three kept.
    const std::unordered_set<Accessory> accessories{
        mats, Accessory(Accessory::Id{"A1"}, "Other mats", 5),
        Accessory(Accessory::Id{"A1"}, "Mats", 6), Accessory(Accessory::Id{"A1"}, "Mats", 5)};
    EXPECT_EQ(accessories.size(), 3u);
    EXPECT_NE(mats, Accessory(Accessory::Id{"A2"}, "Mats", 5));
}

TEST(Special, DecodesTheCurrentLanguageAndSplitsAccessoriesAtSingleSpaces) {
    const LanguageScope german(AppConfig::Language::DE);
    const auto special = JSONDecoder().decode<Special>(
        R"({"name_en": "Comfort", "name_de": "Komfort", "desc_en": "Seats",
            "desc_de": "Sitze", "price": 790, "acs": "A1 A2"})");
    EXPECT_EQ(special.name(), "Komfort");
    EXPECT_EQ(special.description(), "Sitze");
    EXPECT_EQ(special.price(), 790.0);
    EXPECT_EQ(special.accessories(),
              (std::unordered_set<Accessory::Id>{Accessory::Id{"A1"}, Accessory::Id{"A2"}}));
}

TEST(Special, AccessoryListKeepsEmptyPiecesAndCollapsesDuplicates) {
    using Ids = std::unordered_set<Accessory::Id>;
    // Every single space separates, so two in a row enclose an empty id and a leading or trailing
    // one adds an empty id at that end. Empty text is one empty piece, not an empty set, and a tab
    // stays inside the id.
    const std::pair<std::string, Ids> cases[] = {
        {"A1 A2", {{"A1"}, {"A2"}}},
        {"A1  A2", {{"A1"}, {"A2"}, {""}}},
        {"", {{""}}},
        {" A1", {{""}, {"A1"}}},
        {"A1 ", {{"A1"}, {""}}},
        {"A1 A1", {{"A1"}}},
        {"A1\tA2", {{"A1\tA2"}}},
    };
    for (const auto& [text, ids] : cases) {
        EXPECT_EQ(Special::accessoryIds(text), ids) << '"' << text << '"';
    }
}

TEST(Special, EveryDecodingGetsANewUpperCaseUuid) {
    const std::string json = R"({"name_en": "n", "name_de": "n", "desc_en": "d",
                                 "desc_de": "d", "price": 1, "acs": "A1"})";
    // The JSON carries no id, so two decodings of the same text differ in the id alone, which is
    // enough to make the specials unequal.
    const auto first = JSONDecoder().decode<Special>(json);
    const auto second = JSONDecoder().decode<Special>(json);
    EXPECT_NE(first.id(), second.id());
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::regex_match(first.id().value,
                                 std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-"
                                            "[0-9A-F]{12}")))
        << first.id().value;
}

TEST(Special, EqualSpecialsHashEquallyWhateverTheSetOrder) {
    const Special::Id id = Special::newId();
    const Special one(id, "n", 1, "d", {{"A1"}, {"A2"}, {"A3"}});
    std::unordered_set<Accessory::Id> reversed;
    reversed.reserve(64); // another bucket count, so another iteration order
    for (const char* name : {"A3", "A2", "A1"}) {
        reversed.insert(Accessory::Id{name});
    }
    const Special other(id, "n", 1, "d", reversed);
    EXPECT_EQ(one, other);
    // Equal sets may iterate in different orders, so the hash has to combine the accessory ids
    // independently of order.
    EXPECT_EQ(std::hash<Special>()(one), std::hash<Special>()(other));
    EXPECT_NE(one, Special(id, "n", 1, "d", {{"A1"}}));
}

} // namespace
} // namespace velmora

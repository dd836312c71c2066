/*
 * Tests how the catalogue store loads its file, reports faults, looks up records and takes edits.
 * Most tests write JSON into a temporary bundle, call reset() and compare the fatal messages
 * collected on the way, where an empty list means success. A failed load has to leave the earlier
 * lists untouched, so the fault tests load a good catalogue first. The fixture sets English,
 * because the text of a record is chosen while it is being loaded.
 */
#include "configurator/Model/Entities.h"

#include "CatalogueFixture.h"
#include "TemporaryBundle.h"
#include "configurator/Model/CatalogueLoadFailure.h"
#include "platform/foundation/FatalError.h"

#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace velmora {
namespace {

using nlohmann::json;
using platform::foundation::ScopedFatalErrorHandler;
using testing::LanguageScope;
using testing::smallCatalogue;
using testing::TemporaryBundle;

// Reduces records to their names in list order, so a single comparison checks content, count and
// order.
template <class Record>
std::vector<std::string> names(const std::vector<Record>& records) {
    std::vector<std::string> result;
    for (const auto& record : records) {
        result.push_back(record.name());
    }
    return result;
}

class EntitiesTest : public ::testing::Test {
protected:
    // Loads `catalogue` and returns the fatal messages raised on the way.
    std::vector<std::string> load(std::string_view catalogue) {
        // Replaces the file and then loads it. Tests that need the file unchanged, missing or
        // unreadable call reset() directly.
        bundle.writeCatalogue(catalogue);
        return reset();
    }
    std::vector<std::string> reset() {
        std::vector<std::string> messages;
        // The handler is in place only during this call. It records the message and returns, so a
        // failed load comes back to the test as a list instead of ending the run.
        const ScopedFatalErrorHandler handler(
            [&](std::string_view message) { messages.emplace_back(message); });
        entities.reset();
        return messages;
    }

    // The language is set before anything is loaded and restored last, since members are destroyed
    // in reverse order.
    LanguageScope english{AppConfig::Language::EN};
    TemporaryBundle bundle;
    Entities entities;
};

TEST_F(EntitiesTest, StartsEmptyAndLoadsTheFileInFileOrder) {
    EXPECT_TRUE(entities.vehicles.get().empty());
    EXPECT_TRUE(entities.specials.get().empty());
    EXPECT_TRUE(entities.accessories.get().empty());

    EXPECT_EQ(load(smallCatalogue().dump()), std::vector<std::string>{});
    EXPECT_EQ(names(entities.vehicles.get()), (std::vector<std::string>{"Civetta", "Stellaris"}));
    EXPECT_EQ(names(entities.specials.get()), (std::vector<std::string>{"Comfort", "None"}));
    EXPECT_EQ(names(entities.accessories.get()),
              (std::vector<std::string>{"Floor mats", "Sensors", "Navigation"}));
    // Half units are exact in a double, so plain equality is enough here.
    EXPECT_EQ(entities.vehicles.get()[1].price(), 78900.5);
}

TEST_F(EntitiesTest, LoadsInTheLanguageCurrentAtTheReset) {
    // Overrides the English of the fixture for this test. It has to come before the load, because
    // the language is read at that moment.
    const LanguageScope german(AppConfig::Language::DE);
    load(smallCatalogue().dump());
    EXPECT_EQ(names(entities.specials.get()), (std::vector<std::string>{"Komfort", "Keins"}));
    EXPECT_EQ(entities.specials.get()[0].description(), "Sitze");
    EXPECT_EQ(entities.accessories.get()[0].name(), "Fußmatten");
}

TEST_F(EntitiesTest, ResetRestoresTheFileAfterEditsAndGivesSpecialsNewIds) {
    load(smallCatalogue().dump());
    // A copy, because the reset replaces the list that the id came from. The file holds no ids for
    // specials, so each load creates new ones.
    const auto firstSpecialId = entities.specials.get()[0].id();
    // One list loses a record and another gains one, so the reset has to replace both and not just
    // add what is missing.
    entities.vehicles.modify([](auto& vehicles) { vehicles.erase(vehicles.begin()); });
    entities.accessories.modify(
        [](auto& accessories) { accessories.emplace_back(Accessory::Id{"A9"}, "Extra", 1); });

    reset();
    EXPECT_EQ(names(entities.vehicles.get()), (std::vector<std::string>{"Civetta", "Stellaris"}));
    EXPECT_EQ(entities.accessories.get().size(), 3u);
    EXPECT_NE(entities.specials.get()[0].id(), firstSpecialId);
}

TEST_F(EntitiesTest, AnEmptyVehicleListLoads) {
    auto catalogue = smallCatalogue();
    // An empty list is valid, unlike a missing key, which stops the load.
    catalogue["data"]["vehicles"] = json::array();
    EXPECT_EQ(load(catalogue.dump()), std::vector<std::string>{});
    EXPECT_TRUE(entities.vehicles.get().empty());
    EXPECT_EQ(entities.accessories.get().size(), 3u);
}

TEST_F(EntitiesTest, ResetWritesVehiclesThenAccessoriesThenSpecialsOnceEach) {
    std::vector<std::string> writes;
    std::vector<platform::observation::Observation> observations;
    // Tracks one property and adds its name to the shared list when it is written, so the list
    // shows the order of the writes. The name is captured by value, because the parameter is gone
    // by the time the callback runs.
    const auto watch = [&](const auto& property, std::string name) {
        observations.push_back(platform::observation::withObservationTracking(
            [&] { property.get(); }, [&writes, name] { writes.push_back(name); }));
    };
    watch(entities.vehicles, "vehicles");
    watch(entities.accessories, "accessories");
    watch(entities.specials, "specials");
    // Watched although it is not expected below: a reset that wrote the statistics would add a
    // fourth name.
    watch(entities.orderStatistics, "orderStatistics");
    load(smallCatalogue().dump());
    EXPECT_EQ(writes, (std::vector<std::string>{"vehicles", "accessories", "specials"}));
}

// One way to break a valid catalogue. The fault also serves as the name of the test case, so it
// has to be unique and made of letters, digits or underscores.
struct FaultyCatalogue {
    const char* fault;
    std::function<void(json&)> spoil;
    const char* message;
};

// The fixture is already a GoogleTest class, so only the parameter interface is added, not a
// second test base.
class EntitiesFaultyFile : public EntitiesTest,
                           public ::testing::WithParamInterface<FaultyCatalogue> {};

TEST_P(EntitiesFaultyFile, StopsWithTheFixedMessageAndKeepsTheLoadedCatalogue) {
    load(smallCatalogue().dump());
    // These are copies, not references, so they still hold the first catalogue when the second
    // load is over.
    const auto vehicles = entities.vehicles.get();
    const auto specials = entities.specials.get();
    const auto accessories = entities.accessories.get();

    auto catalogue = smallCatalogue();
    GetParam().spoil(catalogue);
    // Exactly one message: the load stops at the first fault. Vehicles are written first, so
    // keeping them after a fault in a later section means that the whole file is decoded before
    // any list changes.
    EXPECT_EQ(load(catalogue.dump()), std::vector<std::string>{GetParam().message});
    EXPECT_EQ(entities.vehicles.get(), vehicles);
    EXPECT_EQ(entities.specials.get(), specials);
    EXPECT_EQ(entities.accessories.get(), accessories);
}

// Each message gives the kind of fault and the path to it, with indexes counted from zero. A wrong
// type or a null is reported at the value itself, such as data.vehicles[1].price. A missing key is
// reported at the object that should hold it, such as data.specials[1] for "acs". A fault at the
// top level has no path.
INSTANTIATE_TEST_SUITE_P(
    Faults, EntitiesFaultyFile,
    ::testing::Values(
        FaultyCatalogue{"PriceIsAString",
                        [](json& c) { c["data"]["vehicles"][1]["price"] = "78900"; },
                        "Failed to decode velmora.json from bundle due to type mismatch – "
                        "data.vehicles[1].price: Expected to decode Double but found a string "
                        "instead."},
        FaultyCatalogue{"IdIsANumber", [](json& c) { c["data"]["accessories"][2]["id"] = 3; },
                        "Failed to decode velmora.json from bundle due to type mismatch – "
                        "data.accessories[2].id: Expected to decode String but found a number "
                        "instead."},
        FaultyCatalogue{"IdIsNull", [](json& c) { c["data"]["accessories"][0]["id"] = nullptr; },
                        "Failed to decode velmora.json from bundle due to missing String value – "
                        "data.accessories[0].id: Expected String value but found null instead."},
        FaultyCatalogue{"DataIsNull", [](json& c) { c["data"] = nullptr; },
                        "Failed to decode velmora.json from bundle due to missing AppData value – "
                        "data: Expected AppData value but found null instead."},
        FaultyCatalogue{"StatisticsColumnMissing",
                        [](json& c) { c["data"].erase("statisticsColumn"); },
                        "Failed to decode velmora.json from bundle due to missing key "
                        "'statisticsColumn' not found – data: No value associated with key "
                        "\"statisticsColumn\"."},
        FaultyCatalogue{"TranslationWithoutGerman",
                        [](json& c) { c["data"]["specialColumn"].erase("name_de"); },
                        "Failed to decode velmora.json from bundle due to missing key 'name_de' "
                        "not found – data.specialColumn: No value associated with key "
                        "\"name_de\"."},
        FaultyCatalogue{"SpecialWithoutAcs", [](json& c) { c["data"]["specials"][1].erase("acs"); },
                        "Failed to decode velmora.json from bundle due to missing key 'acs' not "
                        "found – data.specials[1]: No value associated with key \"acs\"."},
        FaultyCatalogue{"FirstFaultInReadingOrderWins",
                        [](json& c) {
                            // Two faults at once: a missing column and a boolean price. Only the
                            // price is reported, so accessories are decoded before vehicleColumn,
                            // and changing the decoding order would change the message.
                            c["data"].erase("vehicleColumn");
                            c["data"]["accessories"][0]["price"] = true;
                        },
                        "Failed to decode velmora.json from bundle due to type mismatch – "
                        "data.accessories[0].price: Expected to decode Double but found a boolean "
                        "instead."},
        FaultyCatalogue{"TopLevelIsAnArray", [](json& c) { c = json::array({c}); },
                        "Failed to decode velmora.json from bundle due to type mismatch – Expected "
                        "to decode AppDataContainer but found an array instead."}),
    [](const auto& test) { return std::string(test.param.fault); });

TEST_F(EntitiesTest, TextThatIsNotJsonIsInvalidJson) {
    load(smallCatalogue().dump());
    // Plain prose, an empty file and JSON that breaks off all give the same message, without a
    // path, as there is no structure to point into.
    for (const std::string_view text : {"This is not a catalogue.", "", "{\"data\": {"}) {
        EXPECT_EQ(load(text), (std::vector<std::string>{
                                  "Failed to decode velmora.json from bundle because it appears "
                                  "to be invalid JSON"}))
            << text;
        EXPECT_EQ(entities.vehicles.get().size(), 2u);
    }
}

TEST_F(EntitiesTest, MissingFileIsNotLocated) {
    // No catalogue was written to this bundle. A missing file has its own message, distinct from
    // that of a file which is found but cannot be read.
    EXPECT_EQ(reset(), std::vector<std::string>{"Failed to locate velmora.json in bundle."});
}

// Every entry named velmora.json is found, as the bundle finds any entry; the ones that cannot be
// read as a whole file stop the load and keep the catalogue that was there.
TEST_F(EntitiesTest, EntryThatCannotBeReadIsNotLoaded) {
    // Each case puts something at the catalogue's path that can be found but not read as a file.
    const struct {
        const char* entry;
        std::function<void(const std::filesystem::path&)> make;
    } cases[] = {
        {"folder", [](const auto& path) { std::filesystem::create_directory(path); }},
        {"dangling link",
         [&](const auto& path) {
             // The target is never created, so the link itself is there but opening it fails.
             std::filesystem::create_symlink(bundle.folder() / "gone", path);
         }},
        // A regular file whose first read fails (address 0 is never mapped), also for root.
        {"failing read",
         [](const auto& path) { std::filesystem::create_symlink("/proc/self/mem", path); }},
    };
    load(smallCatalogue().dump());
    // The good file has to go first, as neither a folder nor a link can be created under a name
    // that is taken.
    std::filesystem::remove(bundle.catalogue());
    for (const auto& c : cases) {
        c.make(bundle.catalogue());
        EXPECT_EQ(reset(), std::vector<std::string>{"Failed to load velmora.json from bundle."})
            << c.entry;
        EXPECT_EQ(entities.vehicles.get().size(), 2u) << c.entry;
        // Frees the name for the next case. For a link this removes the link and not its target.
        std::filesystem::remove(bundle.catalogue());
    }
}

TEST_F(EntitiesTest, FileWithoutReadPermissionIsNotLoaded) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads files without read permission; the folder and failing-read "
                        "cases cover the unreadable catalogue";
    }
    load(smallCatalogue().dump());
    // Takes away all permission bits of the file. It can still be located, since that depends on
    // the folder, so the message is about loading and not about locating.
    std::filesystem::permissions(bundle.catalogue(), std::filesystem::perms::none);
    EXPECT_EQ(reset(), std::vector<std::string>{"Failed to load velmora.json from bundle."});
    EXPECT_EQ(entities.vehicles.get().size(), 2u);
}

TEST(CatalogueLoadFailure, AnyOtherErrorShowsItsDescription) {
    // An exception that is not a decoding fault has no path or kind, so its own text follows the
    // general opening.
    EXPECT_EQ(CatalogueLoadFailure::decodingMessage(std::runtime_error("out of memory")),
              "Failed to decode velmora.json from bundle: out of memory");
}

TEST_F(EntitiesTest, LookupsReturnTheFirstRecordWithTheId) {
    load(smallCatalogue().dump());
    // Appends a second V1 behind the loaded one; the lookup has to keep returning the earlier
    // record.
    entities.vehicles.modify(
        [](auto& vehicles) { vehicles.emplace_back(Vehicle::Id{"V1"}, "Second V1", 1); });
    EXPECT_EQ(entities.getVehicle(Vehicle::Id{"V1"})->name(), "Civetta");
    // Ids are compared exactly, so a difference in case finds nothing.
    EXPECT_EQ(entities.getVehicle(Vehicle::Id{"v1"}), std::nullopt);
    EXPECT_EQ(entities.getAccessory(Accessory::Id{"A3"})->name(), "Navigation");
    EXPECT_EQ(entities.getAccessory(Accessory::Id{""}), std::nullopt);
    const auto special = entities.specials.get()[1];
    EXPECT_EQ(entities.getSpecial(special.id()), special);
    // A newly created id belongs to no loaded special.
    EXPECT_EQ(entities.getSpecial(Special::newId()), std::nullopt);
}

TEST_F(EntitiesTest, AVehicleLookupFollowsEveryChangeOfTheList) {
    load(smallCatalogue().dump());
    // This lookup comes before the changes on purpose: if its result or position were remembered,
    // the lookups below would return outdated records.
    ASSERT_EQ(entities.getVehicle(Vehicle::Id{"V1"})->name(), "Civetta");
    entities.vehicles.modify([](auto& vehicles) {
        vehicles.insert(vehicles.begin(), Vehicle(Vehicle::Id{"V1"}, "Moved ahead", 1));
    });
    EXPECT_EQ(entities.getVehicle(Vehicle::Id{"V1"})->name(), "Moved ahead");
    // Replaces the whole list instead of editing it in place; the lookup has to follow both kinds
    // of change.
    entities.vehicles = std::vector<Vehicle>{};
    EXPECT_EQ(entities.getVehicle(Vehicle::Id{"V1"}), std::nullopt);
}

TEST_F(EntitiesTest, StatisticsAreEmptyUntilWrittenAndSurviveReset) {
    load(smallCatalogue().dump());
    for (const auto& vehicle : entities.vehicles.get()) {
        EXPECT_TRUE(entities.getStatistics(vehicle.id()).empty());
    }
    // V1 appears twice. The first entry with its two weeks is used and the one holding 99 is
    // ignored, in line with the other lookups.
    entities.orderStatistics.set({
        {Vehicle::Id{"V2"}, {{1, 4}}},
        {Vehicle::Id{"V1"}, {{1, 7}, {2, 0}}},
        {Vehicle::Id{"V1"}, {{9, 99}}},
    });
    const auto weeks = entities.getStatistics(Vehicle::Id{"V1"});
    ASSERT_EQ(weeks.size(), 2u);
    EXPECT_EQ(weeks[0].orderedAmount, 7);
    // The weeks get ids of their own, so two entries of one vehicle can be told apart.
    EXPECT_NE(weeks[0].id, weeks[1].id);
    EXPECT_TRUE(entities.getStatistics(Vehicle::Id{"V3"}).empty());

    reset();
    // The statistics are not part of the catalogue file, so a reset neither reloads nor clears
    // them.
    EXPECT_EQ(entities.getStatistics(Vehicle::Id{"V2"}).size(), 1u);
}

TEST(ShippedCatalogue, LoadsInBothLanguages) {
    // Loads the real resources, whose folder is set by the build, instead of the small test
    // catalogue.
    platform::foundation::Bundle::setMain(platform::foundation::Bundle(VELMORA_RESOURCES_DIR));
    for (const auto language : {AppConfig::Language::EN, AppConfig::Language::DE}) {
        // Set before the reset, because the texts are chosen during loading. Each language gets a
        // new store, so nothing from the first pass can hide a failure in the second.
        const LanguageScope scope(language);
        Entities entities;
        std::vector<std::string> messages;
        {
            const ScopedFatalErrorHandler handler(
                [&](std::string_view message) { messages.emplace_back(message); });
            entities.reset();
        }
        EXPECT_EQ(messages, std::vector<std::string>{});
        // These counts describe the shipped file and have to be updated when records are added to
        // it or removed.
        EXPECT_EQ(entities.vehicles.get().size(), 8u);
        EXPECT_EQ(entities.specials.get().size(), 6u);
        EXPECT_EQ(entities.accessories.get().size(), 15u);
        const auto& specials = entities.specials.get();
        // Exactly one special has "-" as its description, in both languages.
        EXPECT_EQ(std::count_if(specials.begin(), specials.end(),
                                [](const Special& s) { return s.description() == "-"; }),
                  1);
        // Every included accessory exists, apart from the empty id of a package without extras.
        for (const auto& special : specials) {
            for (const auto& id : special.accessories()) {
                // An id in a special that matches no accessory fails here, and the message shows
                // the id.
                EXPECT_TRUE(id.value.empty() || entities.getAccessory(id)) << id.value;
            }
        }
    }
}

} // namespace
} // namespace velmora

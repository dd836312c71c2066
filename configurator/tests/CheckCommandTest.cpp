/*
 * Runs the built executable as a separate process and checks its exit code, standard output and
 * standard error. Each test has its own temporary bundle folder, which also takes the two output
 * files. The cases cover a good catalogue in several languages, catalogues that can't be read, the
 * catalogue that ships with the program, and bad command lines.
 */
#include "configurator/Model/tests/TemporaryBundle.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace velmora {
namespace {

// A status of -1 stands for a run that didn't end by a normal exit, for example one killed by a
// signal.
struct Run {
    int status = -1;
    std::string out;
    std::string err;
};

// Binary mode keeps every byte as the program wrote it. A file that can't be opened yields an
// empty string.
std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Runs the built executable with LANG and the arguments; the paths are the test's own.
Run runVelmora(const std::string& lang, const std::string& arguments,
               const std::filesystem::path& scratch) {
    const auto out = scratch / "stdout";
    const auto err = scratch / "stderr";
    // LC_ALL and LC_MESSAGES take precedence over LANG, so they are removed to make the given
    // language count. The arguments go to the shell as they are and are split at spaces, so
    // callers must quote paths inside them.
    const std::string command = "env -u LC_ALL -u LC_MESSAGES LANG=" + lang + " '" +
                                VELMORA_EXECUTABLE + "' " + arguments + " >'" + out.string() +
                                "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, which may be extracted only after
    // WIFEXITED has confirmed a normal exit.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contentsOf(out), contentsOf(err)};
}

// Holds edge cases whose effect shows in the output: an id with a leading space, ids out of
// alphabetical order, a price with three decimals, and an accessory list with a double space and a
// repeated entry.
const char* smallCatalogue = R"({"data": {
    "vehicles": [{"id": "V2", "name": "Stellaris", "price": 78900.5},
                 {"id": " V1", "name": "Civetta", "price": 999}],
    "specials": [{"name_en": "Comfort", "name_de": "Komfort", "desc_en": "-", "desc_de": "-",
                  "price": 1234, "acs": "b  a b"}],
    "accessories": [{"id": "a", "price": 12.499, "name_en": "Mats", "name_de": "Matten"}],
    "vehicleColumn": {"name_en": [], "name_de": []},
    "vehicleColumn_new": {"name_en": [], "name_de": []},
    "specialColumn": {"name_en": [], "name_de": []},
    "accessoryColumn": {"name_en": [], "name_de": []},
    "statisticsColumn": {"name_en": [], "name_de": []}}})";

TEST(VelmoraCheck, PrintsTheCatalogueInStoreOrderWithGermanPrices) {
    const testing::TemporaryBundle bundle;
    bundle.writeCatalogue(smallCatalogue);
    const std::string euro = "\u00A0€";
    const auto arguments = "check --bundle '" + bundle.folder().string() + "'";

    const auto english = runVelmora("en_US.UTF-8", arguments, bundle.folder());
    EXPECT_EQ(english.status, 0) << english.err;
    EXPECT_EQ(english.err, "");
    // The leading space of " V1" survives, and V2 stays first as in the catalogue. Splitting "b  a
    // b" at each space gives b, an empty text, a and b; without the repeat and in order that is
    // "", "a", "b". 12.499 is rounded to 12,50.
    EXPECT_EQ(english.out, "vehicle\tV2\tStellaris\t78.900,50" + euro + "\n" +
                               "vehicle\t V1\tCivetta\t999,00" + euro + "\n" +
                               "special\tComfort\t1.234,00" + euro + "\t\"\" \"a\" \"b\"\n" +
                               "accessory\ta\tMats\t12,50" + euro + "\n");

    // Austria's locale gets the German names too, so the language decides and not the region.
    const auto german = runVelmora("de_AT.UTF-8", arguments, bundle.folder());
    EXPECT_NE(german.out.find("special\tKomfort\t"), std::string::npos) << german.out;
    EXPECT_NE(german.out.find("accessory\ta\tMatten\t"), std::string::npos) << german.out;

    // The option wins over LANG: German names would appear if de_DE counted, and French falls back
    // to the English ones.
    const auto chosen = runVelmora("de_DE.UTF-8", arguments + " --locale fr_FR", bundle.folder());
    EXPECT_NE(chosen.out.find("accessory\ta\tMats\t"), std::string::npos) << chosen.out;
}

TEST(VelmoraCheck, FatalErrorPrintsOnlyTheMessageAndExitsWithOne) {
    const testing::TemporaryBundle bundle;
    const auto arguments = "check --bundle '" + bundle.folder().string() + "'";
    // An empty file isn't valid JSON. The second case is valid JSON with a text where a number
    // belongs, and its message must give the path to that value.
    const std::pair<std::string, std::string> cases[] = {
        {"", "Failed to decode velmora.json from bundle because it appears to be invalid JSON\n"},
        {R"({"data": {"vehicles": [{"id": "V", "name": "N", "price": "1"}]}})",
         "Failed to decode velmora.json from bundle due to type mismatch – "
         "data.vehicles[0].price: Expected to decode Double but found a string instead.\n"},
    };
    for (const auto& [contents, message] : cases) {
        bundle.writeCatalogue(contents);
        const auto run = runVelmora("C", arguments, bundle.folder());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, message);
    }
    // With the file gone the message must speak of locating it, not of decoding.
    std::filesystem::remove(bundle.catalogue());
    const auto missing = runVelmora("C", arguments, bundle.folder());
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "Failed to locate velmora.json in bundle.\n");
}

TEST(VelmoraCheck, ShipsItsCatalogueNextToTheExecutable) {
    const testing::TemporaryBundle scratch;
    // No bundle is named, so the program has to find its default resource folder; the scratch
    // folder only takes the output.
    const auto run = runVelmora("C", "check", scratch.folder());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("vehicle\t"), std::string::npos);
}

TEST(VelmoraCheck, BadCommandLineIsAUsageError) {
    const testing::TemporaryBundle scratch;
    // In turn: no command, a port above 65535, an unknown command, and an option without its
    // value.
    for (const char* arguments : {"", "check --port 70000", "fly", "check --bundle"}) {
        const auto run = runVelmora("C", arguments, scratch.folder());
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.err.find("usage: velmora"), std::string::npos) << arguments;
    }
}

} // namespace
} // namespace velmora

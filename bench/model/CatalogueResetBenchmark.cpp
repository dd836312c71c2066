// Entities::reset() of a large generated catalogue against nlohmann-json's parse of the same
// bytes: the decoding walk, the records and the file read should cost little on top of parsing.
#include "configurator/Model/AppConfig.h"
#include "configurator/Model/Entities.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FatalError.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace velmora::bench {
namespace {

constexpr int vehicleCount = 10000;
constexpr int accessoryCount = 10000;
constexpr int specialCount = 1000;

std::string accessoryId(int index) {
    return "ACC-" + std::to_string(index);
}

// Builds the text in memory from the three counts and the index alone, so every run parses the
// same bytes and the times of two runs compare the same work.
std::string generatedCatalogue() {
    using nlohmann::json;
    json vehicles = json::array();
    for (int index = 0; index < vehicleCount; ++index) {
        vehicles.push_back({{"id", "VLM-" + std::to_string(index)},
                            {"name", "Model " + std::to_string(index) + " Touring"},
                            {"price", 15000 + index * 7.25}});
    }
    json accessories = json::array();
    for (int index = 0; index < accessoryCount; ++index) {
        // The remainder keeps prices between 50 and 1549: index 1499 gives 1549 and index 1500
        // starts again at 50.
        accessories.push_back({{"id", accessoryId(index)},
                               {"price", 50 + index % 1500},
                               {"name_en", "Accessory number " + std::to_string(index)},
                               {"name_de", "Zubehörteil Nummer " + std::to_string(index)}});
    }
    json specials = json::array();
    for (int index = 0; index < specialCount; ++index) {
        std::string included;
        for (int member = 0; member < 8; ++member) {
            if (member > 0) {
                included += ' ';
            }
            // Each special takes the next eight accessories: special 0 names ACC-0 to ACC-7,
            // special 999 names ACC-7992 to ACC-7999. The remainder would matter only from special
            // 1250 on, where it keeps the ids within the accessories generated above.
            included += accessoryId((index * 8 + member) % accessoryCount);
        }
        specials.push_back({{"name_en", "Package " + std::to_string(index)},
                            {"name_de", "Paket " + std::to_string(index)},
                            {"desc_en", "A package of eight accessories at a better price."},
                            {"desc_de", "Ein Paket aus acht Zubehörteilen zum besseren Preis."},
                            {"price", 990 + index},
                            {"acs", included}});
    }
    const json texts = {{"name_en", {"Name", "ID", "Price"}}, {"name_de", {"Name", "ID", "Preis"}}};
    return json{{"data",
                 {{"vehicles", vehicles},
                  {"specials", specials},
                  {"accessories", accessories},
                  {"vehicleColumn", texts},
                  {"vehicleColumn_new", texts},
                  {"specialColumn", texts},
                  {"accessoryColumn", texts},
                  {"statisticsColumn", texts}}}}
        .dump();
}

// The generated catalogue as the main bundle's velmora.json, written once per process.
const std::string& installedCatalogue() {
    // The static's initializer runs on the first call only, so both benchmarks work on one file
    // and one string, and neither counts the generation in its timed loop.
    static const std::string bytes = [] {
        auto text = generatedCatalogue();
        auto folder = std::filesystem::temp_directory_path() /
                      ("velmora-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the bundle that points at the folder is installed.
        std::ofstream(folder / "velmora.json", std::ios::binary) << text;
        platform::foundation::Bundle::setMain(platform::foundation::Bundle(folder));
        std::atexit([] {
            // The error code overload of remove_all reports a failed removal through its argument
            // instead of throwing; an exception leaving an exit handler would end the program
            // through std::terminate.
            std::error_code ignored;
            std::filesystem::remove_all(platform::foundation::Bundle::main().resourcePath(),
                                        ignored);
        });
        return text;
    }();
    return bytes;
}

void BM_NlohmannParseOfCatalogue(benchmark::State& state) {
    const auto& bytes = installedCatalogue();
    for (auto _ : state) {
        auto document = nlohmann::json::parse(bytes);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_NlohmannParseOfCatalogue)->Unit(benchmark::kMillisecond);

void BM_EntitiesResetOfCatalogue(benchmark::State& state) {
    // Has to come before the first reset(), since this call writes the file and sets the main
    // bundle.
    const auto& bytes = installedCatalogue();
    AppConfig::shared().language = AppConfig::Language::EN;
    const platform::foundation::ScopedFatalErrorHandler failOnFatal(
        [](std::string_view message) { throw std::runtime_error(std::string(message)); });
    Entities entities;
    for (auto _ : state) {
        entities.reset();
        benchmark::DoNotOptimize(entities.vehicles.peek().data());
    }
    // Checked after the loop so that it costs no measured time. A load that dropped vehicles or
    // specials would have less to do and make the ratio look better than it is, so the run is
    // marked as an error instead.
    if (entities.vehicles.peek().size() != vehicleCount ||
        entities.specials.peek().size() != specialCount) {
        state.SkipWithError("the generated catalogue did not load whole");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_EntitiesResetOfCatalogue)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora::bench

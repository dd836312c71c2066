// How much work one user event costs in the configurator's main window, with 10 and with 10,000
// vehicles: a tap on a vehicle row and a keystroke in the discount field, each until the screen is
// stable, and opening the whole window. An event should cost about the same at any catalogue size;
// main prints the large catalogue against the small one. Counters report the view bodies each
// event evaluated.
#include "bench/support/RatioReporter.h"
#include "bench/support/SyntheticCatalogue.h"
#include "configurator/Model/AppConfig.h"
#include "configurator/iOS_VelmoraApp.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/testing/App.h"
#include "testsupport/TemporaryFolder.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace fs = std::filesystem;
namespace ui = platform::ui;

namespace {

constexpr int smallCatalogue = 10;
constexpr int largeCatalogue = 10000;

// A main bundle in a temporary folder with a catalogue, the string tables and the store.
class Fixture {
public:
    explicit Fixture(int vehicleCount) : folder_(temporary_.path()) {
        std::ofstream(folder_ / "velmora.json")
            << bench::syntheticCatalogue(vehicleCount, 20).dump();
        for (const char* resource : {"en.lproj", "de.lproj", "SystemImages"}) {
            fs::copy(fs::path(VELMORA_RESOURCES_DIR) / resource, folder_ / resource);
        }
        platform::foundation::Locale::setCurrent(platform::foundation::Locale("en_US"));
        platform::foundation::Bundle::setMain(platform::foundation::Bundle(folder_));
        app_ = std::make_unique<velmora::iOS_VelmoraApp>(folder_ / "default.store");
    }

    // The app with this fixture's bundle as the main bundle, which a new window reads.
    const velmora::iOS_VelmoraApp& app() const {
        platform::foundation::Bundle::setMain(platform::foundation::Bundle(folder_));
        return *app_;
    }

private:
    testsupport::TemporaryFolder temporary_{"velmora-ui-bench"};
    fs::path folder_;
    std::unique_ptr<velmora::iOS_VelmoraApp> app_;
};

// The fixture with the benchmark's number of vehicles (its second argument).
const Fixture& fixture(const benchmark::State& state) {
    static Fixture small(smallCatalogue);
    static Fixture large(largeCatalogue);
    return state.range(1) == smallCatalogue ? small : large;
}

ui::SizeClass sizeClass(const benchmark::State& state) {
    return state.range(0) == 0 ? ui::SizeClass::Compact : ui::SizeClass::Regular;
}

// Names the views an event evaluated, with counts, e.g. "CalculatorView x1".
std::string evaluatedViews(const ui::UpdateStatistics& statistics, int64_t events) {
    std::string out;
    for (const auto& [view, count] : statistics.evaluationsByView) {
        out += (out.empty() ? "" : ", ") + view + " x" +
               std::to_string(static_cast<double>(count) / static_cast<double>(events));
    }
    return out;
}

void OpenWindow(benchmark::State& state) {
    uint64_t bodies = 0;
    for (auto _ : state) {
        ui::testing::App window(fixture(state).app().body(), sizeClass(state));
        bodies += window.window().statistics().bodyEvaluations;
        benchmark::DoNotOptimize(window.tree());
    }
    state.counters["bodies"] =
        benchmark::Counter(static_cast<double>(bodies), benchmark::Counter::kAvgIterations);
}

void TapVehicleRow(benchmark::State& state) {
    ui::testing::App window(fixture(state).app().body(), sizeClass(state));
    auto rows = window.tables("Vehicle").rows();
    std::vector<std::string> keys;
    for (const auto& row : rows.all()) {
        keys.push_back(row.key);
    }
    window.window().resetStatistics();
    size_t next = 0;
    for (auto _ : state) {
        window.window().perform({keys[next], ui::ActionKind::Tap});
        next = (next + 7) % keys.size();
    }
    const auto& statistics = window.window().statistics();
    state.counters["bodies"] = benchmark::Counter(static_cast<double>(statistics.bodyEvaluations),
                                                  benchmark::Counter::kAvgIterations);
    state.SetLabel(evaluatedViews(statistics, state.iterations()));
}

void DiscountKeystroke(benchmark::State& state) {
    ui::testing::App window(fixture(state).app().body(), sizeClass(state));
    window.tables("Vehicle").rows().at(3).tap();
    std::string key = window.element("DiscountValue").get().key;
    window.window().resetStatistics();
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        window.window().perform({key, ui::ActionKind::SetText, longer ? "12" : "1"});
    }
    const auto& statistics = window.window().statistics();
    state.counters["bodies"] = benchmark::Counter(static_cast<double>(statistics.bodyEvaluations),
                                                  benchmark::Counter::kAvgIterations);
    state.SetLabel(evaluatedViews(statistics, state.iterations()));
}

// First argument 0: compact width (a VehicleView per row), 1: regular width (three text columns).
// Second argument: the number of vehicles.
void sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgsProduct({{0, 1}, {smallCatalogue, largeCatalogue}})
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}
BENCHMARK(OpenWindow)->Apply(sizes);
BENCHMARK(TapVehicleRow)->Apply(sizes);
BENCHMARK(DiscountKeystroke)->Apply(sizes);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter(bench::RatioReporter::Clock::Cpu);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string large = "/" + std::to_string(largeCatalogue);
    const std::string small = "/" + std::to_string(smallCatalogue);
    std::printf("\nRatios in this run (medians; 10,000 vehicles against 10):\n");
    for (const auto& [width, name] : {std::pair{"/0", "compact"}, std::pair{"/1", "regular"}}) {
        for (const char* event : {"TapVehicleRow", "DiscountKeystroke", "OpenWindow"}) {
            const std::string meaning =
                std::string(name) + (std::string(event) == "OpenWindow" ? ", grows with the rows"
                                                                        : ", target at most 2");
            reporter.printRatio(event + std::string(width) + large,
                                event + std::string(width) + small, meaning.c_str());
        }
    }
    benchmark::Shutdown();
    return 0;
}

// Runs the model benchmarks and prints each one's time as a ratio to its baseline from the same
// run, since absolute times on shared machines move from run to run.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// The console output, plus the CPU time per iteration of every benchmark by name (CPU time,
// because on a loaded machine the wall time mostly measures the wait for a core).
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                nanoseconds[run.benchmark_name()] =
                    run.GetAdjustedCPUTime() *
                    benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> nanoseconds;
};

void printRatio(const RecordingReporter& reporter, const std::string& measured,
                const std::string& baseline, const char* meaning) {
    const auto m = reporter.nanoseconds.find(measured);
    const auto b = reporter.nanoseconds.find(baseline);
    if (m == reporter.nanoseconds.end() || b == reporter.nanoseconds.end() || b->second <= 0) {
        return;
    }
    std::printf("%-36s / %-36s = %6.2f  (%s)\n", measured.c_str(), baseline.c_str(),
                m->second / b->second, meaning);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios in this run:\n");
    printRatio(reporter, "BM_EntitiesResetOfCatalogue", "BM_NlohmannParseOfCatalogue",
               "reset of 10k vehicles, 10k accessories, 1k specials; target at most 3");
    printRatio(reporter, "BM_TotalPrice", "BM_PlainSumOverSelectedAccessories",
               "totalPrice over 1,000 accessories, 500 included, against a plain sum");
    if (const auto t = reporter.nanoseconds.find("BM_TotalPrice");
        t != reporter.nanoseconds.end()) {
        std::printf("totalPrice: %.0f ns (CPU) per evaluation\n", t->second);
    }
    benchmark::Shutdown();
    return 0;
}

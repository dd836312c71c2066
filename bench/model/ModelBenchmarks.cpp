// Runs the model benchmarks and prints each one's time as a ratio to its baseline from the same
// run, since absolute times on shared machines move from run to run.
#include "bench/support/RatioReporter.h"

#include <cstdio>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter(bench::RatioReporter::Clock::Cpu);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios in this run:\n");
    reporter.printRatio("BM_EntitiesResetOfCatalogue", "BM_NlohmannParseOfCatalogue",
                        "reset of 10k vehicles, 10k accessories, 1k specials; target at most 3");
    reporter.printRatio("BM_TotalPrice", "BM_PlainSumOverSelectedAccessories",
                        "totalPrice over 1,000 accessories, 500 included, against a plain sum");
    if (const double* total = reporter.nanoseconds("BM_TotalPrice")) {
        std::printf("totalPrice: %.0f ns (CPU) per evaluation\n", *total);
    }
    benchmark::Shutdown();
    return 0;
}

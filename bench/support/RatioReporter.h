#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// The console output, plus the time per iteration of every benchmark by name, so that main can
// print each measurement as a ratio to its baseline from the same run (absolute times on shared
// machines move from run to run).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // CPU time suits work that only computes on a loaded machine; real time suits hand-offs
    // between threads, whose waiting is the cost.
    enum class Clock { Cpu, Real };

    explicit RatioReporter(Clock clock) : clock_(clock) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                const double time =
                    clock_ == Clock::Cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
                nanoseconds_[nameWithoutTimeSuffix(run.benchmark_name())] =
                    time * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    const double* nanoseconds(const std::string& name) const {
        const auto found = nanoseconds_.find(name);
        return found == nanoseconds_.end() ? nullptr : &found->second;
    }

    void printRatio(const std::string& measured, const std::string& baseline,
                    const char* meaning) const {
        const double* m = nanoseconds(measured);
        const double* b = nanoseconds(baseline);
        if (m == nullptr || b == nullptr || *b <= 0) {
            return;
        }
        std::printf("%-36s / %-36s = %6.2f  (%s)\n", measured.c_str(), baseline.c_str(), *m / *b,
                    meaning);
    }

private:
    static std::string nameWithoutTimeSuffix(std::string name) {
        const std::string suffix = "/real_time";
        if (name.size() > suffix.size() && name.ends_with(suffix)) {
            name.resize(name.size() - suffix.size());
        }
        return name;
    }

    Clock clock_;
    std::map<std::string, double> nanoseconds_;
};

} // namespace bench

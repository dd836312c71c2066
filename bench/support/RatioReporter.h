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

    // A benchmark that repeats counts by the median of its repetitions.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((single || median) && !run.error_occurred) {
                const double time =
                    clock_ == Clock::Cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
                nanoseconds_[nameWithArguments(run.run_name)] =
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
    // "Name/1/2", without the options a run adds ("/real_time", "/repeats:5").
    static std::string nameWithArguments(const benchmark::BenchmarkName& name) {
        return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
    }

    Clock clock_;
    std::map<std::string, double> nanoseconds_;
};

} // namespace bench

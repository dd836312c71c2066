// AppState::totalPrice() with 1,000 selected accessories and a special that includes 500 of them,
// against a plain sum over the same set; it must not allocate per evaluation.
#include "AllocationCounter.h"
#include "configurator/Model/AppState.h"

#include <benchmark/benchmark.h>
#include <string>

namespace velmora::bench {
namespace {

constexpr int selectedCount = 1000;
constexpr int includedCount = 500;

struct PricedSelection {
    Entities entities;
    // Declared after entities because it is built from it: members are constructed in this order
    // and destroyed in reverse.
    AppState state{entities};

    PricedSelection() {
        std::unordered_set<Accessory> accessories;
        std::unordered_set<Accessory::Id> included;
        for (int index = 0; index < selectedCount; ++index) {
            Accessory accessory(Accessory::Id{"ACC-" + std::to_string(index)},
                                "Accessory " + std::to_string(index), 10.0 + index);
            // Even indices 0 to 998 are exactly 500 numbers, so every second accessory is included
            // and the size bound is reached only with the last of them.
            if (index % 2 == 0 && static_cast<int>(included.size()) < includedCount) {
                // The id is taken before the accessory is moved from below.
                included.insert(accessory.id());
            }
            accessories.insert(std::move(accessory));
        }
        state.selectedVehicle = Vehicle(Vehicle::Id{"V"}, "Car", 25000);
        state.selectedSpecial = Special(Special::newId(), "Package", 990, "d", included);
        state.selectedAccessories = std::move(accessories);
        state.currentRebate = "7";
    }
};

// Takes the caller's count from just before its loop, so allocations made while building the
// selection stay out. Dividing by the iterations gives 0 when no evaluation allocates and 2 when
// each one allocates twice.
void countAllocations(benchmark::State& state, std::uint64_t before) {
    const auto allocations = allocationCount() - before;
    state.counters["allocs/eval"] = benchmark::Counter(static_cast<double>(allocations) /
                                                       static_cast<double>(state.iterations()));
}

void BM_PlainSumOverSelectedAccessories(benchmark::State& state) {
    const PricedSelection selection;
    const auto& accessories = selection.state.selectedAccessories.peek();
    const auto before = allocationCount();
    for (auto _ : state) {
        // The prices 10 to 1009 add up to 509500; being whole numbers of this size they add
        // exactly in a double, whatever order the set yields them in.
        double sum = 0;
        for (const auto& accessory : accessories) {
            sum += accessory.price();
        }
        benchmark::DoNotOptimize(sum);
    }
    countAllocations(state, before);
}
BENCHMARK(BM_PlainSumOverSelectedAccessories);

void BM_TotalPrice(benchmark::State& state) {
    const PricedSelection selection;
    const auto before = allocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(selection.state.totalPrice());
    }
    countAllocations(state, before);
}
BENCHMARK(BM_TotalPrice);

} // namespace
} // namespace velmora::bench

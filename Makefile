# The two commands of the README are the contract: `make run` and `make test`.
BUILD ?= build
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
APP ?= velmora
JOBS ?= $(shell nproc)

SCREENSHOTS ?= screenshots

.PHONY: run test bench fuzz deps build demo-bundle demo-desktop package screenshots format check-format clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# The tests run first; a drift from .clang-format then fails the target too.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600
	@scripts/check-format

run: build
	@scripts/run-app $(BUILD) $(APP)

bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_BUILD) --target bench

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_FUZZERS=ON
	FUZZ_SECONDS=$(FUZZ_SECONDS) cmake --build $(FUZZ_BUILD) --target fuzz

screenshots: build
	node tests/browser/screenshots.mjs $(BUILD)/configurator/velmora $(BUILD)/Tavello/tavello $(SCREENSHOTS)

demo-bundle: build
	cmake --build $(BUILD) --target demo-bundle

demo-desktop: build
	cmake --build $(BUILD) --target demo-desktop

package: build
	cmake --build $(BUILD) --target package

# Every tracked C and C++ source, in the repository's style (.clang-format).
format: deps
	git ls-files -z '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' | xargs -0 clang-format-14 -i

check-format: deps
	@scripts/check-format

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)

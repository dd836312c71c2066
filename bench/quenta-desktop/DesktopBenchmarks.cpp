// The desktop side of the bridge's costs, each printed as a ratio to a baseline of the same run:
// redrawing a full-HD capture for getImageIntBuffer against memcpy of its bytes, and an attribute
// read through the main run loop against a bare condition-variable hand-off between two threads.
#include "bench/support/RatioReporter.h"
#include "platform/desktop/ImageRedraw.h"
#include "platform/desktop/MainRunLoop.h"
#include "platform/desktop/virtual/SceneParser.h"
#include "platform/desktop/virtual/VirtualDesktop.h"

#include <benchmark/benchmark.h>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace platform::desktop;

constexpr int fullWidth = 1920, fullHeight = 1080;
constexpr std::uint32_t captureLayout =
    bitmap_info::AlphaPremultipliedFirst | bitmap_info::ByteOrder32Little;

// Built on the first call and shared by the copy and both redraws, so that their times concern the
// same pixels.
const Image& fullHdCapture() {
    static const Image image = [] {
        Image captured = makeCaptureImage(fullWidth, fullHeight);
        for (std::size_t i = 0; i < captured.bytes.size(); ++i) {
            // The cast keeps the low eight bits, so the bytes run 0, 7, 14 up to 252 and go on
            // with 3: a varied picture rather than a flat one.
            captured.bytes[i] = static_cast<std::uint8_t>(i * 7);
        }
        return captured;
    }();
    return image;
}

void BM_MemcpyOfTheImageBytes(benchmark::State& state) {
    const Image& image = fullHdCapture();
    // Four bytes a pixel: 1920 x 1080 x 4 is 8,294,400 bytes per copy.
    std::size_t size = 4u * fullWidth * fullHeight;
    auto target = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    for (auto _ : state) {
        std::memcpy(target.get(), image.bytes.data(), size);
        benchmark::DoNotOptimize(target.get());
        // Makes the compiler treat the buffer as read by others, so the copy into it can't be
        // dropped as unused.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyOfTheImageBytes)->UseRealTime();

// As getImageIntBuffer does it: a fresh temporary buffer per call, rendered into once.
void redrawAt(benchmark::State& state, int width, int height) {
    const Image& image = fullHdCapture();
    for (auto _ : state) {
        std::size_t size = redrawSize(image, width, height);
        auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(size);
        redrawImageInto(image, captureLayout, width, height, interpolation_quality::Default,
                        {buffer.get(), size});
        benchmark::DoNotOptimize(buffer.get());
        benchmark::ClobberMemory();
    }
}

void BM_RedrawAtOwnSize(benchmark::State& state) {
    redrawAt(state, fullWidth, fullHeight);
}
BENCHMARK(BM_RedrawAtOwnSize)->UseRealTime();

void BM_RedrawAtHalfSize(benchmark::State& state) {
    // Exactly 960 x 540, a quarter of the pixels, though the ratio is still taken against copying
    // the full-size image.
    redrawAt(state, fullWidth / 2, fullHeight / 2);
}
BENCHMARK(BM_RedrawAtHalfSize)->UseRealTime();

VirtualDesktop& sceneDesktop() {
    static VirtualDesktop desktop(parseScene(R"({"applications": [{"pid": 10, "element": {
        "role": "AXApplication", "children": [{"role": "AXButton",
        "attributes": {"AXTitle": "Save"}}]}}]})"));
    return desktop;
}

const ElementRef button = ElementRef::inApplication(10, 1);

void BM_AttributeReadDirect(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(sceneDesktop().attributeValue(button, "AXTitle"));
    }
}
BENCHMARK(BM_AttributeReadDirect)->UseRealTime();

// What the bridge does for a main-thread method: queue the body on the main run loop and wait.
void BM_AttributeReadOnMainRunLoop(benchmark::State& state) {
    static const RunLoopModes modes = makeRunLoopModes({std::string(DefaultRunLoopMode)});
    MainRunLoop& loop = MainRunLoop::main();
    std::mutex lock;
    std::condition_variable done;
    for (auto _ : state) {
        bool finished = false;
        AXResult<Value> result;
        // The body holds references to this iteration's finished and result, so the iteration must
        // not end before it has run; the wait below ensures that.
        loop.perform(
            [&] {
                // Written before the lock is taken; setting finished under the lock and seeing it
                // there makes the result visible to the waiting thread.
                result = sceneDesktop().attributeValue(button, "AXTitle");
                std::lock_guard guard(lock);
                finished = true;
                done.notify_one();
            },
            modes);
        std::unique_lock wait(lock);
        // The predicate covers spurious wakeups and a body that finished before the wait began,
        // when the notification has already gone by.
        done.wait(wait, [&] { return finished; });
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_AttributeReadOnMainRunLoop)->UseRealTime();

// The least any hand-off to another thread costs: one waiting worker, one mutex, two condition
// variables, no queue.
void BM_BareConditionVariableHandOff(benchmark::State& state) {
    std::mutex lock;
    std::condition_variable toWorker, toCaller;
    std::function<void()> work;
    bool stop = false, finished = false;
    std::thread worker([&] {
        std::unique_lock guard(lock);
        while (true) {
            toWorker.wait(guard, [&] { return stop || work; });
            if (stop) {
                return;
            }
            work();
            // Without this the predicate would stay true and the worker would run the same body
            // again instead of waiting for the next one.
            work = nullptr;
            finished = true;
            toCaller.notify_one();
        }
    });
    for (auto _ : state) {
        AXResult<Value> result;
        std::unique_lock guard(lock);
        finished = false;
        work = [&] { result = sceneDesktop().attributeValue(button, "AXTitle"); };
        toWorker.notify_one();
        // Waiting releases the lock, which the worker needs to run the work; the caller goes on
        // only after finished is set and the worker has let go of the lock by waiting again.
        toCaller.wait(guard, [&] { return finished; });
        benchmark::DoNotOptimize(result);
    }
    {
        std::lock_guard guard(lock);
        // Set under the lock so that it can't fall between the worker's test of the predicate and
        // its sleep, which would lose the notification.
        stop = true;
    }
    toWorker.notify_one();
    // Joined before the mutex, condition variables and flags it uses go out of scope; destroying a
    // thread that is still joinable would call std::terminate.
    worker.join();
}
BENCHMARK(BM_BareConditionVariableHandOff)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Wall-clock time, since a thread that waits for another spends little CPU time of its own
    // while the other one does the read.
    bench::RatioReporter reporter(bench::RatioReporter::Clock::Real);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios in this run:\n");
    reporter.printRatio("BM_RedrawAtOwnSize", "BM_MemcpyOfTheImageBytes",
                        "1920 x 1080 at its own size; goal at most 2");
    reporter.printRatio("BM_RedrawAtHalfSize", "BM_MemcpyOfTheImageBytes",
                        "1920 x 1080 scaled to 960 x 540");
    reporter.printRatio("BM_AttributeReadOnMainRunLoop", "BM_BareConditionVariableHandOff",
                        "main-thread hop; goal at most 2");
    reporter.printRatio("BM_AttributeReadOnMainRunLoop", "BM_AttributeReadDirect",
                        "attribute read through the main run loop against a direct read");
    benchmark::Shutdown();
    return 0;
}

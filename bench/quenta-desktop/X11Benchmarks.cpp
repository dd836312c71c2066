// The X11 desktop's capture and input costs, on the X server in DISPLAY (make bench starts an Xvfb
// with two 1920 × 1080 monitors for it):
// - capturing the main display and turning it into the int buffer of getImageIntBuffer (redraw,
//   then the copy into the Java array) against memcpy of the same 8 MB;
// - the server's copy into shared memory alone against that memcpy;
// - a posted key's way to an X client's window, median and 99th percentile in microseconds.
#include "bench/support/RatioReporter.h"
#include "platform/desktop/ImageRedraw.h"
#include "platform/desktop/MainRunLoop.h"
#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Desktop.h"
#include "platform/desktop/x11/X11ScreenGrabber.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace platform::desktop;

constexpr int fullWidth = 1920, fullHeight = 1080;
constexpr std::size_t fullBytes = 4u * fullWidth * fullHeight;
constexpr std::uint32_t argbLayout =
    bitmap_info::AlphaPremultipliedFirst | bitmap_info::ByteOrder32Little;

MainRunLoop& loop() {
    static auto* runLoop = new MainRunLoop;
    return *runLoop;
}

X11Desktop& desktop() {
    static X11Desktop* shared = [] {
        std::string error;
        auto opened = X11Desktop::open(loop(), "", error);
        if (!opened) {
            std::fprintf(stderr, "X11 benchmarks: %s\n", error.c_str());
            std::exit(1);
        }
        return opened.release();
    }();
    return *shared;
}

void BM_MemcpyOfTheImageBytes(benchmark::State& state) {
    std::vector<std::uint8_t> source(fullBytes, 7), target(fullBytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), fullBytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyOfTheImageBytes)->UseRealTime();

void BM_SharedMemoryGrabAlone(benchmark::State& state) {
    std::string error;
    auto connection = X11Connection::open(loop(), "", error);
    connection->call([&] {
        X11ScreenGrabber grabber(*connection);
        for (auto _ : state) {
            if (!grabber.grabIntoSharedMemory(0, 0, fullWidth, fullHeight)) {
                state.SkipWithError("no shared memory on this server");
                break;
            }
        }
        connection->stopWatching();
    });
}
BENCHMARK(BM_SharedMemoryGrabAlone)->UseRealTime();

void BM_CaptureMainDisplay(benchmark::State& state) {
    DisplayID main = desktop().mainDisplayID();
    for (auto _ : state) {
        auto image = desktop().createDisplayImage(main, std::nullopt);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_CaptureMainDisplay)->UseRealTime();

// Everything getImageIntBuffer does after a capture, the copy into the VM's array standing for
// the critical-section copy.
void BM_CaptureIntoIntBuffer(benchmark::State& state) {
    DisplayID main = desktop().mainDisplayID();
    std::vector<std::int32_t> javaArray(fullBytes / 4);
    for (auto _ : state) {
        auto image = desktop().createDisplayImage(main, std::nullopt);
        std::size_t size = redrawSize(*image, image->width, image->height);
        auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(size);
        redrawImageInto(*image, argbLayout, image->width, image->height,
                        interpolation_quality::Default, {buffer.get(), size});
        std::memcpy(javaArray.data(), buffer.get(), std::min(size, fullBytes));
        benchmark::DoNotOptimize(javaArray.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CaptureIntoIntBuffer)->UseRealTime();

// A window of a second connection, as another client of the server would have, with the focus.
void measureKeyLatency() {
    ::Display* client = XOpenDisplay(nullptr);
    Window window = XCreateSimpleWindow(client, DefaultRootWindow(client), 1920 + 100, 100, 200,
                                        100, 0, 0, 0xFFFFFF);
    XSelectInput(client, window, KeyPressMask | StructureNotifyMask);
    XMapWindow(client, window);
    for (XEvent event; XNextEvent(client, &event), event.type != MapNotify;) {
    }
    XSetInputFocus(client, window, RevertToPointerRoot, CurrentTime);
    XSync(client, False);

    constexpr int samples = 2000;
    constexpr std::uint16_t keyA = 0;
    Event down = desktop().createKeyboardEvent(nullptr, keyA, true);
    Event up = desktop().createKeyboardEvent(nullptr, keyA, false);
    std::vector<double> microseconds;
    for (int i = 0; i < samples; ++i) {
        auto start = std::chrono::steady_clock::now();
        desktop().postEvent(0, down);
        for (XEvent event; XNextEvent(client, &event), event.type != KeyPress;) {
        }
        auto arrived = std::chrono::steady_clock::now();
        desktop().postEvent(0, up);
        microseconds.push_back(std::chrono::duration<double, std::micro>(arrived - start).count());
    }
    std::sort(microseconds.begin(), microseconds.end());
    std::printf("posted key to its arrival at a client window (%d keys): median %.0f us, p99 %.0f "
                "us\n",
                samples, microseconds[samples / 2], microseconds[samples * 99 / 100]);
    XCloseDisplay(client);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter(bench::RatioReporter::Clock::Real);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios in this run:\n");
    reporter.printRatio("BM_CaptureIntoIntBuffer", "BM_MemcpyOfTheImageBytes",
                        "1920 x 1080 capture into an int buffer; goal at most 3");
    reporter.printRatio("BM_CaptureMainDisplay", "BM_MemcpyOfTheImageBytes",
                        "capture into an image");
    reporter.printRatio("BM_SharedMemoryGrabAlone", "BM_MemcpyOfTheImageBytes",
                        "the server's copy into shared memory alone");
    measureKeyLatency();
    benchmark::Shutdown();
    return 0;
}

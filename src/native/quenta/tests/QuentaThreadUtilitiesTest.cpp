/*
 * Exercises the hand-over of work to the main thread: blocks run with and without waiting,
 * exceptions coming back, and member calls sent to an object. The test bodies themselves run on
 * another thread, so a waited call returns only if the main run loop is being serviced elsewhere
 * in the process. Blocks capture locals by reference, which is why tests that queue without
 * waiting synchronise before they end.
 */
#include "src/native/quenta/QuentaThreadUtilities.h"

#include "platform/foundation/ObjCException.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quenta {
namespace {

using namespace std::chrono_literals;
using platform::desktop::MainRunLoop;

TEST(QuentaThreadUtilities, WorksInTheFourModesInOrder) {
    EXPECT_EQ(*QuentaThreadUtilities::javaRunLoopModes(),
              (std::vector<std::string>{"kCFRunLoopDefaultMode", "NSModalPanelRunLoopMode",
                                        "NSEventTrackingRunLoopMode", "AWTRunLoopMode"}));
}

TEST(QuentaThreadUtilities, WaitingCallRunsOnTheMainThreadBeforeReturning) {
    bool onMainThread = false;
    QuentaThreadUtilities::performOnMainThreadWaiting(
        true, [&] { onMainThread = QuentaThreadUtilities::isMainThread(); });
    EXPECT_TRUE(onMainThread);
    EXPECT_FALSE(QuentaThreadUtilities::isMainThread());
}

TEST(QuentaThreadUtilities, PlatformExceptionOfAWaitedBlockReachesTheCaller) {
    // The block throws on the main thread while EXPECT_THROW watches the test's thread, so this
    // passes only if the exception is carried across to the waiting caller.
    EXPECT_THROW(QuentaThreadUtilities::performOnMainThreadWaiting(
                     true, [] { throw platform::ObjCException("NSGenericException", "no"); }),
                 platform::ObjCException);
}

TEST(QuentaThreadUtilities, CallWithoutWaitQueuesEvenOnTheMainThread) {
    std::vector<std::string> events;
    std::promise<void> queuedRan;
    // The outer waited call puts the inner one on the main thread, where running the block at once
    // would reverse the two events.
    QuentaThreadUtilities::performOnMainThreadWaiting(true, [&] {
        QuentaThreadUtilities::performOnMainThreadWaiting(false, [&] {
            events.push_back("queued");
            queuedRan.set_value();
        });
        events.push_back("caller continues");
    });
    ASSERT_EQ(queuedRan.get_future().wait_for(10s), std::future_status::ready);
    EXPECT_EQ(events, (std::vector<std::string>{"caller continues", "queued"}));
}

TEST(QuentaThreadUtilities, WorkRunsWhileTheVmToolkitSpinsTheLoopInItsOwnMode) {
    std::atomic<bool> nested{false};
    std::atomic<bool> release{false};
    // Not waited for, because this block stays inside runInMode until release is set, and only the
    // test's thread sets it.
    QuentaThreadUtilities::performOnMainThreadWaiting(false, [&] {
        nested = true;
        MainRunLoop::main().runInMode("AWTRunLoopMode", [&] { return release.load(); });
        nested = false;
    });
    while (!nested) {
        std::this_thread::yield();
    }
    std::string modeSeen;
    // The first block has not returned yet, so this one can run only from within the nested loop.
    QuentaThreadUtilities::performOnMainThreadWaiting(
        true, [&] { modeSeen = MainRunLoop::main().currentMode(); });
    EXPECT_EQ(modeSeen, "AWTRunLoopMode");
    release = true;
    // Storing to release does not by itself wake a sleeping loop, which has to run again to test
    // the condition.
    MainRunLoop::main().wakeUp();
    // The first block still refers to this function's locals, so the test must not return before
    // it has made its last write.
    while (nested) {
        std::this_thread::yield();
    }
}

struct Recorder {
    std::vector<int> received;
    void record(int value) { received.push_back(value); }
};

TEST(QuentaThreadUtilities, SelectorIsSentToTheTargetOnTheMainThread) {
    Recorder recorder;
    QuentaThreadUtilities::performOnMainThread(&Recorder::record, &recorder, 7, true);
    EXPECT_EQ(recorder.received, std::vector<int>{7});
    // Returns without waiting, so recorder must stay alive until 8 is recorded; the empty waited
    // block also keeps the read below from racing with the push.
    QuentaThreadUtilities::performOnMainThread(&Recorder::record, &recorder, 8, false);
    QuentaThreadUtilities::performOnMainThreadWaiting(true, [] {}); // queued after it
    EXPECT_EQ(recorder.received, (std::vector<int>{7, 8}));
}

} // namespace
} // namespace quenta

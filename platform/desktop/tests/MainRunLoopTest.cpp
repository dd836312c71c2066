/*
 * Tests the run loop from outside its thread: order of work, autorelease scopes, nested runs,
 * watched descriptors and the shared main loop. Tests queue closures that write to local
 * variables, then call runAndWait, which returns after the earlier default-mode work has run and
 * makes its writes visible to the test. Waits for a result are limited to ten seconds, so work
 * that never runs is reported as a failure.
 */
#include "platform/desktop/MainRunLoop.h"

#include "platform/cf/AutoreleasePool.h"
#include "platform/cf/String.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform::desktop {
namespace {

using namespace std::chrono_literals;

const RunLoopModes defaultOnly = makeRunLoopModes({std::string(DefaultRunLoopMode)});
const RunLoopModes modalOnly = makeRunLoopModes({std::string(ModalPanelRunLoopMode)});

// Runs work on the loop and waits for it, so a test reads the loop's state safely afterwards.
void runAndWait(MainRunLoop& loop, std::function<void()> work, RunLoopModes modes = defaultOnly) {
    std::promise<void> done;
    loop.perform(
        [&] {
            work();
            // Set after the work has finished, so the waiting thread sees everything the work
            // wrote.
            done.set_value();
        },
        std::move(modes));
    ASSERT_EQ(done.get_future().wait_for(10s), std::future_status::ready);
}

TEST(MainRunLoop, RunsWorkOnItsOwnThreadInQueueOrder) {
    MainRunLoop loop;
    std::vector<int> order;
    std::thread::id ranOn;
    for (int i = 0; i < 5; ++i) {
        loop.perform([&order, i] { order.push_back(i); }, defaultOnly);
    }
    // Queued behind the five numbered pieces, so once it has run, order is complete and can be
    // read without a lock.
    runAndWait(loop, [&] {
        ranOn = std::this_thread::get_id();
        EXPECT_TRUE(loop.isCurrentThread());
        EXPECT_EQ(loop.currentMode(), DefaultRunLoopMode);
    });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_FALSE(loop.isCurrentThread());
}

TEST(MainRunLoop, EachWorkHasItsOwnAutoreleaseScopeAndAFailureStopsOnlyItself) {
    MainRunLoop loop;
    cf::String* text = cf::String::createWithUtf8("kept by the test");
    loop.perform(
        [text] {
            // The added reference balances the autorelease: the count is 2 until the scope around
            // this piece of work closes, then 1 again.
            cf::retain(text);
            cf::autorelease(text); // no scope of its own: the loop's
        },
        defaultOnly);
    // An exception that left the loop's thread would end the program. The runAndWait that follows
    // succeeds only if the loop is still serving work.
    loop.perform([] { throw std::runtime_error("work that fails"); }, defaultOnly);
    runAndWait(loop, [] {});
    EXPECT_EQ(text->retainCount(), 1);
    cf::release(text);
}

TEST(MainRunLoop, NestedRunInAModeRunsOnlyThatModesWork) {
    MainRunLoop loop;
    std::vector<std::string> events;
    std::promise<void> nestedStarted;
    bool modalWorkRan = false;
    loop.perform(
        [&] {
            events.push_back("outer begins");
            nestedStarted.set_value();
            // Blocks the outer work until the modal work sets the flag. The flag is read and
            // written only on the loop's thread, so it needs no lock.
            loop.runInMode(ModalPanelRunLoopMode, [&] { return modalWorkRan; });
            events.push_back("outer ends");
        },
        defaultOnly);
    // Makes sure that the outer work has begun before either of the next two pieces is queued.
    ASSERT_EQ(nestedStarted.get_future().wait_for(10s), std::future_status::ready);
    // Queued before the modal work but expected last, because the nested run does not serve the
    // default mode.
    loop.perform([&] { events.push_back("default work"); }, defaultOnly);
    loop.perform(
        [&] {
            events.push_back("modal work in " + loop.currentMode());
            modalWorkRan = true;
        },
        modalOnly);
    runAndWait(loop, [] {});
    EXPECT_EQ(events,
              (std::vector<std::string>{"outer begins", "modal work in NSModalPanelRunLoopMode",
                                        "outer ends", "default work"}));
}

TEST(MainRunLoop, RunInModeRefusesOtherThreads) {
    MainRunLoop loop;
    // The condition is already true, so there would be nothing to wait for if the call were
    // accepted.
    EXPECT_THROW(loop.runInMode(DefaultRunLoopMode, [] { return true; }), std::logic_error);
}

// A pipe whose read end the loop watches; every byte written is dispatched once.
class PipeSource : public RunLoopSource {
public:
    PipeSource() { EXPECT_EQ(::pipe(fds_), 0); }
    ~PipeSource() override {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    void prepare(std::vector<pollfd>& fds, int&) override {
        fds.push_back(pollfd{fds_[0], POLLIN, 0});
    }
    void dispatch(std::span<const pollfd> fds) override {
        ASSERT_EQ(fds.size(), 1u);
        // The pipe is in blocking mode, so reading without this test could stall the loop's
        // thread.
        if (fds[0].revents & POLLIN) {
            char byte;
            ASSERT_EQ(::read(fds_[0], &byte, 1), 1);
            // A promise accepts one value only, so each PipeSource can serve a single byte.
            received.set_value(byte);
        }
    }
    void send(char byte) { ASSERT_EQ(::write(fds_[1], &byte, 1), 1); }

    std::promise<char> received;

private:
    int fds_[2];
};

TEST(MainRunLoop, DispatchesAWatchedSourceWhenItsDescriptorIsReadyAndStillRunsWork) {
    // Declared before the loop and therefore destroyed after it, which keeps the descriptors open
    // for as long as the loop may poll them.
    auto source = std::make_shared<PipeSource>();
    MainRunLoop loop;
    loop.addSource(source, DefaultRunLoopMode);
    runAndWait(loop, [] {}); // work still arrives while the loop polls
    source->send('x');
    // Taking the future after sending loses nothing, since the promise stores the value if
    // dispatch comes first.
    auto received = source->received.get_future();
    ASSERT_EQ(received.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(received.get(), 'x');
    loop.removeSource(source, DefaultRunLoopMode);
}

TEST(MainRunLoop, MainLoopIsOneLongLivedThread) {
    MainRunLoop& loop = MainRunLoop::main();
    EXPECT_EQ(&loop, &MainRunLoop::main());
    EXPECT_FALSE(loop.isCurrentThread());
    bool onLoop = false;
    runAndWait(loop, [&] { onLoop = loop.isCurrentThread(); });
    EXPECT_TRUE(onLoop);
}

} // namespace
} // namespace platform::desktop

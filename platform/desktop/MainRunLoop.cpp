/*
 * Runs queued closures and polled sources on one dedicated thread. perform and addSource change
 * shared lists under lock_ and then wake the loop. runInMode alternates between running what the
 * current mode admits and waitForWork, which sleeps on the condition variable or in poll. sleep_
 * tells wakeUp which sleep to end, and wakeRequested_ keeps a wake that arrives while the loop is
 * awake. Work and sources run with lock_ released, so they may call back into the loop.
 */
#include "platform/desktop/MainRunLoop.h"

#include "platform/cf/AutoreleasePool.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace platform::desktop {
namespace {

// The list must not be null; an empty one matches no mode, so its work never becomes due.
bool allowsMode(const RunLoopModes& modes, const std::string& mode) {
    return std::find(modes->begin(), modes->end(), mode) != modes->end();
}

// As on the platform, each piece of work and each source dispatch gets its own autorelease scope.
// What escapes them is reported here: unwinding out of the loop's thread would end the process.
template <typename Work>
void runGuarded(Work&& work) {
    try {
        // Declared inside the try, so the scope has already closed when a handler reports the
        // exception.
        cf::AutoreleasePool scope;
        work();
    } catch (const std::exception& exception) {
        std::fprintf(stderr, "MainRunLoop: work on the main thread failed: %s\n", exception.what());
    } catch (...) {
        std::fprintf(stderr, "MainRunLoop: work on the main thread failed\n");
    }
}

void drainEventFd(int fd) {
    std::uint64_t count;
    // One successful read resets the counter, so three pending wakes clear together; an empty
    // counter fails with EAGAIN and ends the loop.
    while (::read(fd, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

} // namespace

RunLoopModes makeRunLoopModes(std::vector<std::string> modes) {
    return std::make_shared<const std::vector<std::string>>(std::move(modes));
}

MainRunLoop::MainRunLoop() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (wakeFd_ < 0) {
        throw std::system_error(errno, std::generic_category(), "MainRunLoop: eventfd");
    }
    currentMode_ = DefaultRunLoopMode;
    // Holding the lock until threadId_ is set keeps the new thread from asking who it is too early.
    std::lock_guard guard(lock_);
    // runInMode throws unless the caller's id equals threadId_, and an exception leaving this
    // function would terminate the process.
    thread_ = std::thread([this] {
        { std::lock_guard started(lock_); }
        runInMode(DefaultRunLoopMode, [this] {
            std::lock_guard stopped(lock_);
            return stopping_;
        });
    });
    threadId_ = thread_.get_id();
}

MainRunLoop::~MainRunLoop() {
    {
        std::lock_guard guard(lock_);
        // Set before the wake, so the round it causes sees the flag; a nested runInMode must end
        // first.
        stopping_ = true;
    }
    wakeUp();
    // The loop uses wakeFd_ until its thread ends, so closing waits for the join.
    thread_.join();
    ::close(wakeFd_);
}

MainRunLoop& MainRunLoop::main() {
    static auto* loop = new MainRunLoop;
    return *loop;
}

void MainRunLoop::perform(std::function<void()> work, RunLoopModes modes) {
    {
        // Released before wakeUp, which takes the same non-recursive mutex.
        std::lock_guard guard(lock_);
        queue_.push_back(Work{std::move(work), std::move(modes)});
    }
    wakeUp();
}

void MainRunLoop::wakeUp() {
    Sleep sleep;
    {
        std::lock_guard guard(lock_);
        wakeRequested_ = true;
        sleep = sleep_;
        // Notify under the lock: the loop cannot miss it between deciding to sleep and sleeping.
        if (sleep == Sleep::OnCondition) {
            wake_.notify_one();
        }
    }
    // Written outside the lock: if poll has already returned, the counter stays readable and costs
    // one extra round.
    if (sleep == Sleep::InPoll) {
        const std::uint64_t one = 1;
        while (::write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
        }
    }
}

void MainRunLoop::addSource(std::shared_ptr<RunLoopSource> source, std::string_view mode) {
    {
        std::lock_guard guard(lock_);
        sources_.push_back(Registration{std::move(source), std::string(mode)});
    }
    wakeUp();
}

void MainRunLoop::removeSource(const std::shared_ptr<RunLoopSource>& source,
                               std::string_view mode) {
    std::lock_guard guard(lock_);
    // A wait in progress holds its own references, so a removed source may still be dispatched
    // once.
    std::erase_if(sources_, [&](const Registration& registration) {
        return registration.source == source && registration.mode == mode;
    });
}

void MainRunLoop::runInMode(std::string_view mode, const std::function<bool()>& finished) {
    if (!isCurrentThread()) {
        throw std::logic_error("MainRunLoop::runInMode must be called on the loop's own thread");
    }
    std::string outerMode = std::exchange(currentMode_, std::string(mode));
    while (true) {
        // Work precedes the check, so one round runs even if finished is true from the start.
        runWorkDueIn(currentMode_);
        if (finished()) {
            break;
        }
        waitForWork(currentMode_);
    }
    currentMode_ = std::move(outerMode);
}

bool MainRunLoop::hasWorkDueIn(const std::string& mode) const {
    return std::any_of(queue_.begin(), queue_.end(),
                       [&](const Work& work) { return allowsMode(work.modes, mode); });
}

void MainRunLoop::runWorkDueIn(const std::string& mode) {
    // Due work is moved out under the lock and run after it, so work may call perform; what that
    // queues waits for a later round.
    std::vector<std::function<void()>> due;
    {
        std::lock_guard guard(lock_);
        for (auto it = queue_.begin(); it != queue_.end();) {
            if (allowsMode(it->modes, mode)) {
                due.push_back(std::move(it->run));
                it = queue_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& work : due) {
        runGuarded(work);
    }
}

void MainRunLoop::waitForWork(const std::string& mode) {
    std::vector<std::shared_ptr<RunLoopSource>> watched;
    {
        std::lock_guard guard(lock_);
        for (const auto& registration : sources_) {
            if (registration.mode == mode) {
                watched.push_back(registration.source);
            }
        }
    }
    std::vector<pollfd> fds{pollfd{wakeFd_, POLLIN, 0}};
    // Offsets into fds, where slot 0 is wakeFd_. Sources appending 2 and 0 descriptors give 1, 3,
    // 3: the first gets slots 1 and 2, the second an empty span.
    std::vector<std::size_t> firstFd;
    int timeoutMs = -1;
    for (const auto& source : watched) {
        firstFd.push_back(fds.size());
        source->prepare(fds, timeoutMs);
    }
    firstFd.push_back(fds.size());

    {
        std::unique_lock guard(lock_);
        // Catches work queued while sources were preparing. Returning here skips dispatch, and the
        // sources are prepared again next round.
        if (wakeRequested_ || hasWorkDueIn(mode)) {
            wakeRequested_ = false;
            return;
        }
        if (watched.empty()) {
            sleep_ = Sleep::OnCondition;
            auto woken = [this] { return wakeRequested_; };
            if (timeoutMs < 0) {
                wake_.wait(guard, woken);
            } else {
                wake_.wait_for(guard, std::chrono::milliseconds(timeoutMs), woken);
            }
            sleep_ = Sleep::Awake;
            wakeRequested_ = false;
            return;
        }
        // Set before unlocking, so a wakeUp that comes before poll starts makes the descriptor
        // readable and poll returns at once.
        sleep_ = Sleep::InPoll;
    }
    const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
    {
        std::lock_guard guard(lock_);
        sleep_ = Sleep::Awake;
        wakeRequested_ = false;
    }
    if (ready > 0 && (fds[0].revents & POLLIN)) {
        drainEventFd(wakeFd_);
    }
    if (ready < 0) {
        return; // EINTR: take another round
    }
    // A timeout dispatches too, so sources with no ready descriptor can run timed work.
    for (std::size_t i = 0; i < watched.size(); ++i) {
        runGuarded([&] {
            watched[i]->dispatch(std::span(fds).subspan(firstFd[i], firstFd[i + 1] - firstFd[i]));
        });
    }
}

} // namespace platform::desktop

#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <type_traits>

namespace platform::ui::web {

// The UI thread is gone or did not get to a task in time; the task has not run (or will not).
class UiThreadUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one thread that touches windows. Other threads hand it work and wait for the result; it runs
// tasks one at a time, in the order they arrived.
class UiThread {
public:
    // Runs tasks on the calling thread until stop(); `tick` runs about every `tickInterval`.
    void run(const std::function<void()>& tick, std::chrono::milliseconds tickInterval);
    // From any thread. Tasks not yet run are dropped; their callers get UiThreadUnavailable.
    void stop();

    // From any other thread: runs `task` on the UI thread and returns its result (or rethrows its
    // exception). Gives up with UiThreadUnavailable after `timeout`; a task that is already queued
    // then still runs later.
    template <class F>
    auto call(F task, std::chrono::milliseconds timeout) -> std::invoke_result_t<F> {
        using Result = std::invoke_result_t<F>;
        auto packaged = std::make_shared<std::packaged_task<Result()>>(std::move(task));
        std::future<Result> result = packaged->get_future();
        // Only the queue holds the task, so dropping it breaks the promise at once.
        post([packaged = std::move(packaged)] { (*packaged)(); });
        if (result.wait_for(timeout) != std::future_status::ready) {
            throw UiThreadUnavailable("the app did not answer in time");
        }
        try {
            return result.get();
        } catch (const std::future_error&) {
            throw UiThreadUnavailable("the app is shutting down");
        }
    }

private:
    void post(std::function<void()> task);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopped_ = false;
};

} // namespace platform::ui::web

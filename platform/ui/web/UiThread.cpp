/*
 * Runs a task queue on the calling thread, with a periodic tick between tasks. The mutex guards
 * the queue and the stop flag, and nothing resets that flag, so a stopped object stays stopped.
 */
#include "platform/ui/web/UiThread.h"

namespace platform::ui::web {

void UiThread::run(const std::function<void()>& tick, std::chrono::milliseconds tickInterval) {
    auto nextTick = std::chrono::steady_clock::now() + tickInterval;
    std::unique_lock lock(mutex_);
    while (!stopped_) {
        if (tasks_.empty()) {
            wake_.wait_until(lock, nextTick, [this] { return stopped_ || !tasks_.empty(); });
        }
        if (!tasks_.empty() && !stopped_) {
            auto task = std::move(tasks_.front());
            tasks_.pop_front();
            // Unlocked while the task runs, so it and other threads can post meanwhile.
            lock.unlock();
            task();
            lock.lock();
        }
        // Checked after each task, so a full queue cannot starve the tick. The next one is timed
        // from this one's end; missed ticks are not made up.
        if (std::chrono::steady_clock::now() >= nextTick && !stopped_) {
            lock.unlock();
            tick();
            lock.lock();
            nextTick = std::chrono::steady_clock::now() + tickInterval;
        }
    }
    // Dropped outside the lock: a task's captures may post again as they are destroyed.
    auto dropped = std::move(tasks_);
    tasks_.clear();
    lock.unlock();
}

void UiThread::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    wake_.notify_all();
}

bool UiThread::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (stopped_) {
            return false;
        }
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
    return true;
}

} // namespace platform::ui::web

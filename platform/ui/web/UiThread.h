#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace platform::ui::web {

// The one thread that touches windows. Other threads hand it work; it runs tasks one at a time, in
// the order they arrived.
class UiThread {
public:
    // Runs tasks on the calling thread until stop(); `tick` runs about every `tickInterval`.
    void run(const std::function<void()>& tick, std::chrono::milliseconds tickInterval);
    // From any thread. Tasks not yet run are dropped.
    void stop();

    // From any thread: queues `task`; false (and the task dropped) once the thread has stopped.
    bool post(std::function<void()> task);

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopped_ = false;
};

} // namespace platform::ui::web

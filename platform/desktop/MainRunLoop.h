#pragma once

#include "platform/desktop/RunLoopSource.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform::desktop {

inline constexpr std::string_view DefaultRunLoopMode = "kCFRunLoopDefaultMode";
inline constexpr std::string_view ModalPanelRunLoopMode = "NSModalPanelRunLoopMode";
inline constexpr std::string_view EventTrackingRunLoopMode = "NSEventTrackingRunLoopMode";

// The modes a piece of work may run in; shared, so queuing work copies no strings.
using RunLoopModes = std::shared_ptr<const std::vector<std::string>>;
RunLoopModes makeRunLoopModes(std::vector<std::string> modes);

// The desktop's main thread: one dedicated thread that runs queued work and watched sources.
//
// The loop always runs in one mode. Its own top level is DefaultRunLoopMode; work on the thread
// may run the loop nested in another mode (as a modal panel or a drag does), and then only work
// and sources registered for that mode run. Work queued for several modes runs in whichever
// comes first. Queued work runs in the order it was queued, each piece inside its own autorelease
// scope; work should not throw, and what it throws anyway is reported and goes no further.
//
// The loop sleeps on a condition variable while only work can wake it and polls while it watches
// sources, so it can host a foreign event loop without a thread of its own.
class MainRunLoop {
public:
    MainRunLoop();
    // Stops the thread and waits for it; work still queued is dropped.
    ~MainRunLoop();
    MainRunLoop(const MainRunLoop&) = delete;
    MainRunLoop& operator=(const MainRunLoop&) = delete;

    // The process's main run loop, started on first use. It is never destroyed, so that no
    // exit handler can wait on it or on a lock that a blocked caller still holds.
    static MainRunLoop& main();

    bool isCurrentThread() const { return std::this_thread::get_id() == threadId_; }
    // The mode the loop runs in now; only meaningful on the loop's thread.
    const std::string& currentMode() const { return currentMode_; }

    // Queues work from any thread; it runs on the loop's thread in one of the given modes.
    void perform(std::function<void()> work, RunLoopModes modes);

    // On the loop's thread only: runs the loop in `mode` until `finished` answers true. It is asked
    // after each round of work and after wakeUp().
    void runInMode(std::string_view mode, const std::function<bool()>& finished);

    // Makes the loop take another round, so that a runInMode() caller re-checks its condition.
    void wakeUp();

    void addSource(std::shared_ptr<RunLoopSource> source, std::string_view mode);
    void removeSource(const std::shared_ptr<RunLoopSource>& source, std::string_view mode);

private:
    struct Work {
        std::function<void()> run;
        RunLoopModes modes;
    };
    struct Registration {
        std::shared_ptr<RunLoopSource> source;
        std::string mode;
    };
    enum class Sleep { Awake, OnCondition, InPoll };

    void runWorkDueIn(const std::string& mode);
    void waitForWork(const std::string& mode);
    bool hasWorkDueIn(const std::string& mode) const;

    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Work> queue_;
    std::vector<Registration> sources_;
    Sleep sleep_ = Sleep::Awake;
    bool wakeRequested_ = false;
    bool stopping_ = false;
    int wakeFd_;
    std::string currentMode_;
    std::thread thread_;
    std::thread::id threadId_;
};

} // namespace platform::desktop

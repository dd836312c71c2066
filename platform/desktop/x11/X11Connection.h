#pragma once

// Before Xlib, whose macros (Success, None, Bool) would otherwise rename our enumerators.
#include "platform/desktop/Desktop.h"
#include "platform/desktop/MainRunLoop.h"
#include "platform/desktop/RunLoopSource.h"

#include <X11/Xlib.h>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace platform::desktop {

// Xlib's display; ours is platform::desktop::Display.
using XDisplay = ::Display;

// The desktop's one connection to an X server. It belongs to the main run loop's thread: it is
// opened there, its descriptor is one of the loop's sources, and every use of the display runs
// there (call() hops over and waits). When the server goes away the connection is marked lost and
// display() answers null from then on, so that callers give their empty answers instead of
// touching a dead connection.
class X11Connection : public RunLoopSource, public std::enable_shared_from_this<X11Connection> {
public:
    // Opens the display named (DISPLAY when empty) on the loop's thread; no connection and a
    // description of the problem in `error` when that fails.
    static std::shared_ptr<X11Connection> open(MainRunLoop& loop, const std::string& name,
                                               std::string& error);
    X11Connection(MainRunLoop& loop, XDisplay* display);
    ~X11Connection() override;

    // Runs `work` on the loop's thread and returns its result; an exception reaches the caller.
    template <typename Work>
    auto call(Work&& work) -> std::invoke_result_t<Work&> {
        using Result = std::invoke_result_t<Work&>;
        if (loop_.isCurrentThread()) {
            return work();
        }
        if constexpr (std::is_void_v<Result>) {
            hop([&] { work(); });
        } else {
            std::optional<Result> result;
            hop([&] { result.emplace(work()); });
            return std::move(*result);
        }
    }

    // Null once the server has gone away. Only on the loop's thread.
    MainRunLoop& loop() const { return loop_; }
    XDisplay* display() const { return lost_ ? nullptr : display_; }
    bool lost() const { return lost_; }
    Window root() const { return root_; }
    bool owns(XDisplay* display) const { return display == display_; }
    // Takes the connection off the loop, which otherwise keeps it alive; on the loop's thread.
    void stopWatching();
    Atom atom(const char* name);

    // Sends what is buffered and waits until the server has handled it, then handles the events
    // that arrived meanwhile; false when the connection is lost.
    bool sync();
    // Called on the loop's thread for every event read from the server.
    void setEventHandler(std::function<void(const XEvent&)> handler);

    // The most recent protocol error of this connection (0 for none), cleared by reading it.
    int takeError();

    void prepare(std::vector<pollfd>& fds, int& timeoutMs) override;
    void dispatch(std::span<const pollfd> fds) override;

private:
    static int onProtocolError(XDisplay* display, XErrorEvent* event);
    static int onIOError(XDisplay* display);
    static void onIOErrorExit(XDisplay* display, void* self);
    void hop(std::function<void()> work);
    void handlePendingEvents();
    void markLost();

    MainRunLoop& loop_;
    XDisplay* display_;
    Window root_;
    std::atomic<bool> lost_{false};
    int lastError_ = 0;
    std::function<void(const XEvent&)> eventHandler_;
};

} // namespace platform::desktop

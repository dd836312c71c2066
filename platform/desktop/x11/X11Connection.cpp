/*
 * Ties an Xlib connection to the main run loop and keeps its failures from ending the process.
 * open() creates the connection on the loop's thread and registers it as a source; the loop then
 * calls prepare() before polling and dispatch() after, which feeds events to the handler. Other
 * threads reach the loop through hop(), which waits for the result. Process-wide error handlers
 * find the connection by its display and record errors in it: protocol errors wait for
 * takeError(), while an I/O error sets lost_, after which the source is removed from the loop.
 */
#include "platform/desktop/x11/X11Connection.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::desktop {

namespace {

// Xlib's error handlers are process-wide, while a VM's own toolkit may hold connections of its
// own: errors of our connections are ours, everything else goes to whoever handled it before.
struct Handlers {
    std::mutex mutex;
    std::vector<X11Connection*> connections;
    XErrorHandler previousError = nullptr;
    XIOErrorHandler previousIOError = nullptr;
};

// Allocated once and never freed, so the error handlers can still use it while static objects are
// being destroyed.
Handlers& handlers() {
    static auto* all = new Handlers;
    return *all;
}

// Takes the mutex itself, so a caller must not already hold it. Null means the display belongs to
// someone else.
X11Connection* connectionOf(XDisplay* display) {
    Handlers& all = handlers();
    std::lock_guard lock(all.mutex);
    auto found = std::find_if(all.connections.begin(), all.connections.end(),
                              [&](X11Connection* c) { return c->owns(display); });
    return found == all.connections.end() ? nullptr : *found;
}

// Work from other threads also runs while the loop is nested in a panel, a drag or a VM's mode.
const RunLoopModes& everyMode() {
    static const auto* modes = new RunLoopModes(
        makeRunLoopModes({std::string(DefaultRunLoopMode), std::string(ModalPanelRunLoopMode),
                          std::string(EventTrackingRunLoopMode), "AWTRunLoopMode"}));
    return *modes;
}

} // namespace

// Returns null and fills error when the display cannot be opened. From another thread it blocks
// until the loop has run the opening.
std::shared_ptr<X11Connection> X11Connection::open(MainRunLoop& loop, const std::string& name,
                                                   std::string& error) {
    std::shared_ptr<X11Connection> connection;
    auto opening = [&] {
        XDisplay* display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
        if (!display) {
            const char* shown = name.empty() ? std::getenv("DISPLAY") : name.c_str();
            error = std::string("cannot open the X display \"") + (shown ? shown : "") + "\"";
            return;
        }
        connection = std::make_shared<X11Connection>(loop, display);
        // stopWatching() must remove the source from the same modes it is added to here.
        loop.addSource(connection, DefaultRunLoopMode);
        loop.addSource(connection, ModalPanelRunLoopMode);
        loop.addSource(connection, EventTrackingRunLoopMode);
    };
    if (loop.isCurrentThread()) {
        opening();
    } else {
        // The queued work refers to these locals, so this frame must wait for it. Notifying while
        // the mutex is held keeps the waiter from returning and destroying them too early.
        std::mutex mutex;
        std::condition_variable opened;
        bool done = false;
        loop.perform(
            [&] {
                opening();
                std::lock_guard lock(mutex);
                done = true;
                opened.notify_one();
            },
            everyMode());
        std::unique_lock lock(mutex);
        opened.wait(lock, [&] { return done; });
    }
    return connection;
}

X11Connection::X11Connection(MainRunLoop& loop, XDisplay* display)
    : loop_(loop), display_(display), root_(DefaultRootWindow(display)) {
    Handlers& all = handlers();
    std::lock_guard lock(all.mutex);
    // The handlers are installed when the list goes from empty to non-empty and stay in place
    // after the last connection closes. A later first connection then gets our own handler back as
    // the previous one; storing that would make it call itself forever for a foreign display.
    if (all.connections.empty()) {
        XErrorHandler previous = XSetErrorHandler(onProtocolError);
        XIOErrorHandler previousIO = XSetIOErrorHandler(onIOError);
        if (previous != onProtocolError) {
            all.previousError = previous;
        }
        if (previousIO != onIOError) {
            all.previousIOError = previousIO;
        }
    }
    all.connections.push_back(this);
    // Xlib's default exit handler ends the process after an I/O error; this one replaces it for
    // this display.
    XSetIOErrorExitHandler(display, onIOErrorExit, this);
}

X11Connection::~X11Connection() {
    {
        Handlers& all = handlers();
        std::lock_guard lock(all.mutex);
        // Leaves the list before the display is closed, so an error during closing is no longer
        // recorded in this object.
        std::erase(all.connections, this);
    }
    // A lost connection is only freed: closing it would write to the dead socket.
    if (!lost_) {
        XCloseDisplay(display_);
    }
}

// Creates the atom if the server does not know it yet; None without a display.
Atom X11Connection::atom(const char* name) {
    XDisplay* d = display();
    return d ? XInternAtom(d, name, False) : None;
}

void X11Connection::setEventHandler(std::function<void(const XEvent&)> handler) {
    eventHandler_ = std::move(handler);
}

// Reading clears the error. Only the latest one is kept, so several failures in a row show up as
// one.
int X11Connection::takeError() {
    return std::exchange(lastError_, 0);
}

// Waits until the server has handled every request sent so far, so their errors have been
// recorded. Events that arrived meanwhile are kept and handed to the event handler before this
// returns.
bool X11Connection::sync() {
    if (XDisplay* d = display()) {
        XSync(d, False);
        handlePendingEvents();
    }
    return !lost_;
}

void X11Connection::prepare(std::vector<pollfd>& fds, int& timeoutMs) {
    XDisplay* d = display();
    if (!d) {
        return;
    }
    XFlush(d);
    // Events already in Xlib's queue do not make the socket readable, so poll would sleep on them;
    // a zero timeout has them dispatched at once.
    if (QLength(d) > 0) {
        timeoutMs = 0;
    }
    fds.push_back(pollfd{ConnectionNumber(d), POLLIN, 0});
}

void X11Connection::dispatch(std::span<const pollfd> fds) {
    if (fds.empty() || !display()) {
        return;
    }
    // The first entry is the one prepare() added for the socket.
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        markLost();
        return;
    }
    handlePendingEvents();
}

// The display is fetched anew on each pass because reading, or the event handler itself, can find
// the connection lost.
void X11Connection::handlePendingEvents() {
    // XPending reads what the socket holds; a dead server shows up here as an I/O error.
    while (XDisplay* d = display()) {
        if (XPending(d) == 0) {
            break;
        }
        XEvent event;
        XNextEvent(d, &event);
        if (eventHandler_) {
            eventHandler_(event);
        }
    }
    // The I/O handlers only set the flag; leaving the run loop happens here, once control is back
    // from Xlib.
    if (lost_) {
        markLost();
    }
}

void X11Connection::markLost() {
    lost_ = true;
    stopWatching();
}

void X11Connection::stopWatching() {
    // The loop's own references may be the last ones, so this one keeps the object alive until all
    // removals are done. The object must therefore be owned by a shared_ptr.
    auto self = shared_from_this();
    loop_.removeSource(self, DefaultRunLoopMode);
    loop_.removeSource(self, ModalPanelRunLoopMode);
    loop_.removeSource(self, EventTrackingRunLoopMode);
}

// Runs work on the loop's thread and blocks the calling thread until it has finished, so work may
// refer to the caller's locals.
void X11Connection::hop(std::function<void()> work) {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::exception_ptr failure;
    loop_.perform(
        [&] {
            // An exception is carried back and thrown again in the waiting thread. Escaping here,
            // it would skip the notification and leave that thread waiting.
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            std::lock_guard lock(mutex);
            done = true;
            finished.notify_one();
        },
        everyMode());
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return done; });
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Xlib ignores the returned value. Recording the code instead of exiting lets callers probe
// windows that may already be gone.
int X11Connection::onProtocolError(XDisplay* display, XErrorEvent* event) {
    if (X11Connection* connection = connectionOf(display)) {
        connection->lastError_ = event->error_code;
        return 0;
    }
    // The handler is copied under the lock but called after it is released, so foreign code never
    // runs while the mutex is held.
    XErrorHandler previous;
    {
        std::lock_guard lock(handlers().mutex);
        previous = handlers().previousError;
    }
    return previous ? previous(display, event) : 0;
}

int X11Connection::onIOError(XDisplay* display) {
    if (X11Connection* connection = connectionOf(display)) {
        connection->lost_ = true;
        return 0; // then Xlib calls onIOErrorExit, which lets the process live on
    }
    XIOErrorHandler previous;
    {
        std::lock_guard lock(handlers().mutex);
        previous = handlers().previousIOError;
    }
    return previous ? previous(display) : 0;
}

// Returning from here, instead of exiting, is what lets the interrupted Xlib call return to its
// caller.
void X11Connection::onIOErrorExit(XDisplay*, void* self) {
    static_cast<X11Connection*>(self)->lost_ = true;
}

} // namespace platform::desktop

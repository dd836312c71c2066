/*
 * Creates the one desktop of the process and holds the behaviour its backends share. The first
 * call to shared() turns the stored choice into an X11, virtual or unavailable desktop and ties
 * its notifications to the main run loop, so choose() must come before it. Distributed
 * notifications pass from posting through an overridable publishing step to the matching handlers,
 * which run through the poster. The remaining queries filter the lists that a backend supplies or
 * ask the kernel about a process.
 */
#include "platform/desktop/Desktop.h"

#include "platform/desktop/MainRunLoop.h"
#include "platform/desktop/UnavailableDesktop.h"
#include "platform/desktop/virtual/VirtualDesktop.h"
#include "platform/desktop/x11/X11Desktop.h"

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <unistd.h>

namespace platform::desktop {

namespace {

// A static inside a function is built on first use, so the choice is ready even if another file's
// static initializer asks for it.
DesktopChoice& chosen() {
    static DesktopChoice choice;
    return choice;
}

std::atomic<bool>& made() {
    static std::atomic<bool> flag{false};
    return flag;
}

// The absence of a desktop is said once, with the way to choose one; it never poses as one.
std::unique_ptr<Desktop> noDesktop(const DesktopChoice& choice, const std::string& why) {
    const std::string& setting = choice.setting;
    std::cerr << choice.program << ": no desktop (" << why
              << "): not trusted, no displays, no applications. Choose one with " << setting
              << "=x11 (the X display in DISPLAY), " << setting << "=virtual:/path/scene.json or "
              << setting << "=virtual.\n";
    return std::make_unique<UnavailableDesktop>();
}

std::unique_ptr<Desktop> x11Desktop(const DesktopChoice& choice) {
    std::string error;
    if (auto desktop = X11Desktop::open(MainRunLoop::main(), "", error)) {
        return desktop;
    }
    return noDesktop(choice, error);
}

// Without a choice, X11 when DISPLAY is set; otherwise, or when the chosen desktop cannot be
// opened, none.
std::unique_ptr<Desktop> chooseBackend(const DesktopChoice& choice) {
    std::string_view text = choice.backend;
    constexpr std::string_view scenePrefix = "virtual:";
    if (text.empty()) {
        const char* display = std::getenv("DISPLAY");
        if (display && *display) {
            return x11Desktop(choice);
        }
        return noDesktop(choice, "neither " + choice.setting + " nor DISPLAY is set");
    }
    if (text == "x11") {
        return x11Desktop(choice);
    }
    // "virtual:/path/scene.json" leaves "/path/scene.json" as the file to load. Plain "virtual"
    // has no colon, so it falls through to the empty scene below.
    if (text.starts_with(scenePrefix)) {
        return VirtualDesktop::fromFile(std::string(text.substr(scenePrefix.size())));
    }
    if (text == "virtual") {
        return std::make_unique<VirtualDesktop>(Scene{});
    }
    return noDesktop(choice, choice.setting + "=" + std::string(text) +
                                 " names no desktop this build knows");
}

// Notifications of the shared desktop run on the main run loop, in its default mode only: while
// the loop runs nested in another mode (a modal panel, a drag) they wait.
void deliverInDefaultMode(std::function<void()> work) {
    static const RunLoopModes defaultMode = makeRunLoopModes({std::string(DefaultRunLoopMode)});
    MainRunLoop::main().perform(std::move(work), defaultMode);
}

std::unique_ptr<Desktop> makeShared() {
    // Set before the backend is opened, which may take a while: a choose() arriving meanwhile
    // returns false instead of reporting success for a choice that is no longer read.
    made() = true;
    auto desktop = chooseBackend(chosen());
    // Installed before shared() hands the desktop out, so callers who get it there never see it
    // without a poster.
    desktop->setMainRunLoopPoster(deliverInDefaultMode);
    return desktop;
}

} // namespace

bool Desktop::choose(DesktopChoice choice) {
    if (made()) {
        return false;
    }
    chosen() = std::move(choice);
    return true;
}

// The language runs the initializer of a local static once, so threads racing on the first call
// wait for the same desktop.
Desktop& Desktop::shared() {
    // Never destroyed: the main run-loop thread may still use it while the process exits.
    static Desktop* desktop = makeShared().release();
    return *desktop;
}

void Desktop::setMainRunLoopPoster(MainRunLoopPoster poster) {
    std::lock_guard lock(deliveryMutex_);
    poster_ = std::move(poster);
}

// The poster is copied under the lock and called after it is released. Without a poster the work
// runs right here, and it may add an observer or post again; with the mutex still held, that would
// deadlock.
void Desktop::deliverOnMainRunLoop(std::function<void()> work) {
    MainRunLoopPoster poster;
    {
        std::lock_guard lock(deliveryMutex_);
        poster = poster_;
    }
    if (poster) {
        poster(std::move(work));
    } else {
        work();
    }
}

void Desktop::addDistributedObserver(std::optional<std::string> name,
                                     DistributedNotificationHandler handler) {
    {
        std::lock_guard lock(deliveryMutex_);
        distributedObservers_.emplace_back(std::move(name), std::move(handler));
    }
    // Called after the handler is stored, so a notification that arrives as soon as listening
    // starts already finds it. The lock is released by then, which leaves an override free to
    // deliver.
    listenForDistributed();
}

void Desktop::postDistributedNotification(const std::optional<std::string>& name) {
    publishDistributed(name);
}

// The default reach is this process. A backend that carries notifications further overrides this
// step, and posting goes through it either way.
void Desktop::publishDistributed(const std::optional<std::string>& name) {
    deliverDistributed(name);
}

void Desktop::deliverDistributed(const std::optional<std::string>& name) {
    std::vector<DistributedNotificationHandler> handlers;
    {
        std::lock_guard lock(deliveryMutex_);
        for (const auto& [wanted, handler] : distributedObservers_) {
            // A post named "A" reaches handlers registered for "A" and those without a name. A
            // post without a name reaches just the latter, since an empty optional equals no
            // wanted name.
            if (!wanted || wanted == name) {
                handlers.push_back(handler);
            }
        }
    }
    for (auto& handler : handlers) {
        // Handler and name are captured by value because the work may run after this call has
        // returned.
        deliverOnMainRunLoop([handler, name] { handler(name); });
    }
}

DisplayID Desktop::mainDisplayID() {
    auto all = displays();
    // Relies on backends listing the main display first; 0 stands for no display.
    return all.empty() ? 0 : all.front().id;
}

std::optional<Display> Desktop::display(DisplayID id) {
    for (const Display& d : displays()) {
        if (d.id == id) {
            return d;
        }
    }
    return std::nullopt;
}

namespace {

// Fills out with the ids of matching displays in list order, so a matching main display comes
// first. Capacity limits the matches, not the displays looked at: with capacity 2 and matches at
// positions 1, 3 and 4, the result holds 1 and 3. Having no match is still Success with an empty
// list.
template <typename Predicate>
CGError collectDisplays(const std::vector<Display>& all, std::uint32_t capacity,
                        std::vector<DisplayID>& out, Predicate wanted) {
    out.clear();
    for (const Display& d : all) {
        if (out.size() >= capacity) {
            break;
        }
        if (wanted(d)) {
            out.push_back(d.id);
        }
    }
    return CGError::Success;
}

} // namespace

CGError Desktop::displaysWithPoint(Point point, std::uint32_t capacity,
                                   std::vector<DisplayID>& out) {
    return collectDisplays(displays(), capacity, out,
                           [&](const Display& d) { return contains(d.bounds, point); });
}

CGError Desktop::displaysWithRect(const Rect& rect, std::uint32_t capacity,
                                  std::vector<DisplayID>& out) {
    return collectDisplays(displays(), capacity, out,
                           [&](const Display& d) { return intersects(d.bounds, rect); });
}

CGError Desktop::activeDisplays(std::uint32_t capacity, std::vector<DisplayID>& out) {
    return collectDisplays(displays(), capacity, out, [](const Display&) { return true; });
}

std::optional<RunningApplication> Desktop::runningApplication(int pid) {
    for (RunningApplication& app : runningApplications()) {
        if (app.pid == pid) {
            return app;
        }
    }
    return std::nullopt;
}

std::vector<RunningApplication> Desktop::runningApplications(const std::string& bundleIdentifier) {
    std::vector<RunningApplication> found;
    for (RunningApplication& app : runningApplications()) {
        if (app.bundleIdentifier == bundleIdentifier) {
            // The list was made for this call alone, so its entries can be moved out instead of
            // copied.
            found.push_back(std::move(app));
        }
    }
    return found;
}

std::optional<std::string> Desktop::executablePath(int pid) {
    if (pid < 0) {
        return std::nullopt;
    }
    std::string link = "/proc/" + std::to_string(pid) + "/exe";
    char buffer[4096];
    ssize_t length = readlink(link.c_str(), buffer, sizeof buffer - 1);
    // Covers a pid with no process as well as a link this process may not read; both give no path.
    if (length <= 0) {
        return std::nullopt;
    }
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::optional<EventSource> Desktop::createEventSource(int stateID) {
    // Both ends of the range are valid states.
    if (stateID < event_source_state::Private || stateID > event_source_state::HIDSystem) {
        return std::nullopt;
    }
    return EventSource{stateID};
}

} // namespace platform::desktop

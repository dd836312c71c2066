/*
 * Remembers the last rectangle of the root window's children and calls the handler when an event
 * shows another place or size. The constructor selects the root's substructure events and records
 * the windows already there; from then on handleEvent has to be given the connection's events. The
 * owning process is looked up only once a change is certain, as that asks the server again.
 */
#include "platform/desktop/x11/X11WindowWatcher.h"

#include "platform/desktop/x11/X11Properties.h"

namespace platform::desktop {

X11WindowWatcher::X11WindowWatcher(X11Connection& connection, Handler handler)
    : connection_(connection), handler_(std::move(handler)) {
    XDisplay* display = connection_.display();
    if (!display) {
        return;
    }
    // Other parts of the desktop listen on the root too: add to their mask, never replace it.
    XWindowAttributes attributes;
    long mask = XGetWindowAttributes(display, connection_.root(), &attributes)
                    ? attributes.your_event_mask
                    : NoEventMask;
    // Selected before the tree is read: a window created in between then shows up in the query, in
    // a CreateNotify or in both, but is not missed.
    XSelectInput(display, connection_.root(), mask | SubstructureNotifyMask);
    // Windows there already are known from now on, so that their first change is news.
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, connection_.root(), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes child;
            if (XGetWindowAttributes(display, children[i], &child)) {
                known_[children[i]] = Rect{Point{double(child.x), double(child.y)},
                                           Size{double(child.width), double(child.height)}};
            }
        }
    }
    if (children) {
        XFree(children);
    }
    connection_.takeError(); // a window gone meanwhile
}

int X11WindowWatcher::ownerOf(Window window) {
    Atom pidAtom = connection_.atom("_NET_WM_PID");
    auto pid = cardinalProperty(connection_, window, pidAtom);
    if (!pid.empty()) {
        return static_cast<int>(pid.front());
    }
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    int owner = 0;
    if (XQueryTree(connection_.display(), window, &root, &parent, &children, &count)) {
        // One level down is enough for a frame around its client; the first child with a process
        // id ends the search.
        for (unsigned i = 0; i < count && owner == 0; ++i) {
            auto inner = cardinalProperty(connection_, children[i], pidAtom);
            owner = inner.empty() ? 0 : static_cast<int>(inner.front());
        }
    }
    if (children) {
        XFree(children);
    }
    connection_.takeError(); // a window gone meanwhile has no owner
    return owner;
}

void X11WindowWatcher::handleEvent(const XEvent& event) {
    if (event.type == CreateNotify && event.xcreatewindow.parent == connection_.root()) {
        const XCreateWindowEvent& created = event.xcreatewindow;
        known_[created.window] = Rect{Point{double(created.x), double(created.y)},
                                      Size{double(created.width), double(created.height)}};
    } else if (event.type == DestroyNotify) {
        // Erasing an unknown window does nothing, so the parent need not be checked. A later
        // window given the same id starts afresh.
        known_.erase(event.xdestroywindow.window);
    } else if (event.type == ConfigureNotify && event.xconfigure.event == connection_.root()) {
        const XConfigureEvent& configured = event.xconfigure;
        Rect now{Point{double(configured.x), double(configured.y)},
                 Size{double(configured.width), double(configured.height)}};
        // try_emplace leaves an existing entry alone, so entry->second still holds the old
        // rectangle. From 0,0 800x600 to 10,0 800x600 only moved is set; a mere restacking sets
        // neither flag, and a window seen for the first time is recorded without a report.
        auto [entry, first] = known_.try_emplace(configured.window, now);
        Rect before = entry->second;
        entry->second = now;
        const bool moved = !first && before.origin != now.origin;
        const bool resized = !first && before.size != now.size;
        if (moved || resized) {
            if (int pid = ownerOf(configured.window); pid > 0) {
                handler_(pid, now, moved, resized);
            }
        }
    }
}

} // namespace platform::desktop

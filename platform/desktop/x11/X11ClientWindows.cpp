// Top-level windows and the input focus among them.
#include "platform/desktop/x11/X11ClientWindows.h"

#include "platform/desktop/x11/X11Properties.h"

namespace platform::desktop {

namespace {

// A window of the process that can take the input focus.
std::optional<Window> shownWindowOf(X11Connection& connection, int pid) {
    Atom pidAtom = connection.atom("_NET_WM_PID");
    for (Window window : clientWindows(connection)) {
        auto owner = cardinalProperty(connection, window, pidAtom);
        XWindowAttributes attributes;
        // The pid is compared first, so attributes are requested only for windows of the process.
        // A window that vanished since it was listed leaves an error, which is dropped before
        // moving on.
        if (owner.empty() || owner.front() != pid ||
            !XGetWindowAttributes(connection.display(), window, &attributes)) {
            connection.takeError();
            continue;
        }
        // X refuses the focus to a window that is not viewable. Override-redirect windows, such as
        // menus and tooltips, bypass the window manager and are passed over.
        if (attributes.map_state == IsViewable && attributes.c_class == InputOutput &&
            !attributes.override_redirect) {
            return window;
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<Window> clientWindows(X11Connection& connection) {
    auto managed =
        cardinalProperty(connection, connection.root(), connection.atom("_NET_CLIENT_LIST"));
    // A list that is published but empty looks the same as a missing one, so it also leads to the
    // tree query below.
    if (!managed.empty()) {
        return {managed.begin(), managed.end()};
    }
    std::vector<Window> windows;
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(connection.display(), connection.root(), &root, &parent, &children, &count)) {
        windows.assign(children, children + count);
    }
    // Xlib allocates the child array and leaves it to the caller; the vector already holds a copy.
    if (children) {
        XFree(children);
    }
    return windows;
}

// Climbs parent by parent until the parent is the root. With root > frame > client, starting at
// client moves to frame and returns frame, not client. None, PointerRoot, the root itself and a
// window that vanishes during the climb all give None.
Window topLevel(X11Connection& connection, Window window) {
    while (window != None && window != PointerRoot && window != connection.root()) {
        Window root, parent;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(connection.display(), window, &root, &parent, &children, &count)) {
            connection.takeError();
            return None;
        }
        if (children) {
            XFree(children);
        }
        if (parent == root) {
            return window;
        }
        window = parent;
    }
    return None;
}

Window activeWindow(X11Connection& connection) {
    auto active =
        cardinalProperty(connection, connection.root(), connection.atom("_NET_ACTIVE_WINDOW"));
    // A property that is present decides even if its value is None, meaning no window is active;
    // the focus is consulted only when it is absent.
    if (!active.empty()) {
        return static_cast<Window>(active.front());
    }
    Window focus = None;
    int revert = 0;
    XGetInputFocus(connection.display(), &focus, &revert);
    return topLevel(connection, focus);
}

// Starts at the focus window, often a child inside the client window, and climbs until a window
// carries a pid. Reaching the root or losing a window on the way gives 0.
int focusedProcess(X11Connection& connection) {
    XDisplay* display = connection.display();
    if (!display) {
        return 0;
    }
    Window window = None;
    int revert = 0;
    XGetInputFocus(display, &window, &revert);
    Atom pidAtom = connection.atom("_NET_WM_PID");
    // The client window carries the pid; a window manager's frame around it does not.
    while (window != None && window != PointerRoot && window != connection.root()) {
        if (auto owner = cardinalProperty(connection, window, pidAtom); !owner.empty()) {
            return static_cast<int>(owner.front());
        }
        Window root, parent;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) {
            connection.takeError();
            return 0;
        }
        if (children) {
            XFree(children);
        }
        window = parent;
    }
    return 0;
}

// Returns early if the process already has the focus, so its windows are not raised or reordered.
// Otherwise it picks the first suitable window in clientWindows() order, asks for activation, then
// raises and focuses that window directly.
bool focusProcess(X11Connection& connection, int pid) {
    XDisplay* display = connection.display();
    if (!display || pid <= 0) {
        return false;
    }
    if (focusedProcess(connection) == pid) {
        return true;
    }
    auto window = shownWindowOf(connection, pid);
    if (!window) {
        return false;
    }
    Atom activate = connection.atom("_NET_ACTIVE_WINDOW");
    // A non-empty _NET_SUPPORTED on the root is taken as the sign of a window manager that
    // understands the activation message.
    if (!cardinalProperty(connection, connection.root(), connection.atom("_NET_SUPPORTED"))
             .empty()) {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = *window;
        message.xclient.message_type = activate;
        message.xclient.format = 32;
        message.xclient.data.l[0] = 2; // on behalf of a tool the user runs, as a pager would
        message.xclient.data.l[1] = CurrentTime;
        // The message goes to the root with the substructure masks, which is how a window manager
        // receives such requests.
        XSendEvent(display, connection.root(), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &message);
    }
    XRaiseWindow(display, *window);
    XSetInputFocus(display, *window, RevertToPointerRoot, CurrentTime);
    // Requests are only queued until now and their errors arrive later, so sync() must come before
    // takeError() for a refused focus to be noticed.
    return connection.sync() && connection.takeError() == 0;
}

} // namespace platform::desktop

// The window list: the window manager's stacking list, or the root window's children where no
// window manager runs.
#include "platform/desktop/WindowListFilter.h"
#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Desktop.h"
#include "platform/desktop/x11/X11Properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <fstream>

namespace platform::desktop {

namespace {

// The platform's window levels for the kinds of windows a window manager names.
constexpr int desktopLayer = -2147483623;
constexpr int floatingLayer = 3;
constexpr int dockLayer = 20;

// What readWindow gathers about one window. An empty optional means the window has no such
// property, and describe then leaves the key out; alpha stays 1, opaque, without an opacity
// property.
struct WindowFacts {
    ListedWindow listed;
    std::optional<std::string> name;
    std::optional<long> pid;
    Rect rootPixels;
    double alpha = 1;
};

// Atoms arrive from cardinalProperty as longs, hence the cast before comparing.
bool hasAtom(const std::vector<long>& atoms, Atom wanted) {
    return std::find(atoms.begin(), atoms.end(), static_cast<long>(wanted)) != atoms.end();
}

// Linux cuts this name at 15 characters. For a process that has ended the file does not open,
// getline fails and there is no name.
std::optional<std::string> processName(long pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (!std::getline(comm, name)) {
        return std::nullopt;
    }
    return name;
}

// Front to back.
std::vector<Window> stackedWindows(X11Connection& connection) {
    std::vector<Window> windows;
    // Both this property and XQueryTree list windows from bottom to top, so the one reversal at
    // the end serves either source.
    auto managed = cardinalProperty(connection, connection.root(),
                                    connection.atom("_NET_CLIENT_LIST_STACKING"));
    if (!managed.empty()) {
        windows.assign(managed.begin(), managed.end());
    } else {
        Window root, parent;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(connection.display(), connection.root(), &root, &parent, &children,
                       &count)) {
            windows.assign(children, children + count);
        }
        if (children) {
            XFree(children);
        }
    }
    std::reverse(windows.begin(), windows.end());
    return windows;
}

std::optional<WindowFacts> readWindow(X11Connection& connection, Window window) {
    XDisplay* display = connection.display();
    XWindowAttributes attributes;
    // InputOnly windows show no pixels, so they are dropped together with windows that vanished
    // after the list was read.
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.c_class != InputOutput) {
        connection.takeError(); // gone meanwhile
        return std::nullopt;
    }
    WindowFacts facts;
    // X ids have 32 bits on the wire, so nothing is lost in narrowing.
    facts.listed.number = static_cast<std::uint32_t>(window);
    facts.name = stringProperty(connection, window, connection.atom("_NET_WM_NAME"),
                                connection.atom("UTF8_STRING"));
    if (!facts.name) {
        // Any type is accepted, as the older name property comes in more than one text encoding.
        facts.name = stringProperty(connection, window, XA_WM_NAME, AnyPropertyType);
    }
    if (auto pid = cardinalProperty(connection, window, connection.atom("_NET_WM_PID"));
        !pid.empty()) {
        facts.pid = pid.front();
    }
    // Bare override-redirect helpers of toolkits carry neither; they are no one's window.
    if (!facts.name && !facts.pid) {
        return std::nullopt;
    }
    int x = 0, y = 0;
    Window child;
    // The position in attributes is relative to the parent, which may be a window manager's frame.
    // Translating the window's own 0,0 gives its place on the root.
    XTranslateCoordinates(display, window, connection.root(), 0, 0, &x, &y, &child);
    facts.rootPixels =
        Rect{{double(x), double(y)}, {double(attributes.width), double(attributes.height)}};
    auto state = cardinalProperty(connection, window, connection.atom("_NET_WM_STATE"));
    auto type = cardinalProperty(connection, window, connection.atom("_NET_WM_WINDOW_TYPE"));
    // A window manager may keep a minimised window mapped, so the hidden state is asked as well as
    // the map state.
    facts.listed.onScreen = attributes.map_state == IsViewable &&
                            !hasAtom(state, connection.atom("_NET_WM_STATE_HIDDEN"));
    // The type goes before the state: a dock that is also kept above gets 20, not 3. A window
    // matching none of these keeps the layer it started with.
    if (hasAtom(type, connection.atom("_NET_WM_WINDOW_TYPE_DESKTOP"))) {
        facts.listed.layer = desktopLayer;
    } else if (hasAtom(type, connection.atom("_NET_WM_WINDOW_TYPE_DOCK"))) {
        facts.listed.layer = dockLayer;
    } else if (hasAtom(state, connection.atom("_NET_WM_STATE_ABOVE"))) {
        facts.listed.layer = floatingLayer;
    }
    if (auto opacity =
            cardinalProperty(connection, window, connection.atom("_NET_WM_WINDOW_OPACITY"));
        !opacity.empty()) {
        // The cast to 32 bits drops the sign bits that a long may carry for a 32-bit property.
        // 0xFFFFFFFF then gives 1 and 0x7FFFFFFF about 0.5.
        facts.alpha =
            static_cast<double>(static_cast<std::uint32_t>(opacity.front())) / 0xFFFFFFFFu;
    }
    // Clears an error left by the reads above, so that it is not taken for one of a later request.
    connection.takeError();
    return facts;
}

Value describe(const WindowFacts& facts, const X11Layout& layout) {
    ValueDictionary entry;
    entry.entries.emplace_back("kCGWindowNumber", std::int64_t{facts.listed.number});
    if (facts.pid) {
        entry.entries.emplace_back("kCGWindowOwnerPID", std::int64_t{*facts.pid});
        if (auto owner = processName(*facts.pid)) {
            entry.entries.emplace_back("kCGWindowOwnerName", *owner);
        }
    }
    if (facts.name) {
        entry.entries.emplace_back("kCGWindowName", *facts.name);
    }
    entry.entries.emplace_back("kCGWindowLayer", std::int64_t{facts.listed.layer});
    Rect bounds = layout.toDisplay(facts.rootPixels.origin.x, facts.rootPixels.origin.y,
                                   facts.rootPixels.size.width, facts.rootPixels.size.height);
    ValueDictionary boundsEntry;
    boundsEntry.entries = {{"Height", bounds.size.height},
                           {"Width", bounds.size.width},
                           {"X", bounds.origin.x},
                           {"Y", bounds.origin.y}};
    entry.entries.emplace_back("kCGWindowBounds", std::move(boundsEntry));
    entry.entries.emplace_back("kCGWindowAlpha", facts.alpha);
    // The key is left out, not set to false, for a window that is off screen.
    if (facts.listed.onScreen) {
        entry.entries.emplace_back("kCGWindowIsOnscreen", true);
    }
    return Value{std::move(entry)};
}

} // namespace

Value X11Desktop::windowList(std::uint32_t option, std::uint32_t relativeToWindow) {
    return connection_->call([&] {
        ValueArray list;
        X11Layout current = layout();
        if (current.monitors.empty()) {
            return Value{std::move(list)};
        }
        // Windows that readWindow turned away take no place here, so the indexes below count only
        // real candidates, front to back.
        std::vector<WindowFacts> windows;
        for (Window window : stackedWindows(*connection_)) {
            if (auto facts = readWindow(*connection_, window)) {
                windows.push_back(std::move(*facts));
            }
        }
        // Found in a pass of its own, because windows in front of the reference window are judged
        // before the loop would reach it. It stays empty when no candidate has that number.
        std::optional<std::size_t> relative;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            if (windows[i].listed.number == relativeToWindow) {
                relative = i;
            }
        }
        for (std::size_t i = 0; i < windows.size(); ++i) {
            if (windowListed(windows[i].listed, i, relative, option, relativeToWindow)) {
                list.items.push_back(describe(windows[i], current));
            }
        }
        return Value{std::move(list)};
    });
}

} // namespace platform::desktop

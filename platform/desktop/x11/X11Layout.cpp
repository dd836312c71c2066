/*
 * Takes a snapshot of the screen's geometry and converts between root window pixels and display
 * points. readLayout gathers the monitors, the configured dots per inch and the work area through
 * one connection, and derives a single scale for the whole screen from them. The conversions in
 * both directions then work on that snapshot alone, without asking the server again. They measure
 * from the first monitor, so they depend on readMonitors putting the main one in front and must
 * not be called on an empty layout.
 */
#include "platform/desktop/x11/X11Layout.h"

#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Properties.h"

#include <X11/Xatom.h>
#include <X11/Xresource.h>
#include <X11/extensions/Xrandr.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform::desktop {

namespace {

constexpr double referenceDpi = 96;

// Returns at least one monitor: when the extension is missing, too old or lists nothing, the
// screen itself stands in. The result is ordered with the main display first, which the
// conversions rely on.
std::vector<X11Monitor> readMonitors(XDisplay* display, Window root) {
    std::vector<X11Monitor> monitors;
    int eventBase, errorBase, major = 0, minor = 0;
    // XRRGetMonitors came with version 1.5 of the extension, so 1.4 falls through to the whole
    // screen.
    bool hasMonitors = XRRQueryExtension(display, &eventBase, &errorBase) &&
                       XRRQueryVersion(display, &major, &minor) &&
                       (major > 1 || (major == 1 && minor >= 5));
    if (hasMonitors) {
        int count = 0;
        XRRMonitorInfo* info = XRRGetMonitors(display, root, True, &count);
        for (int i = 0; i < count; ++i) {
            const XRRMonitorInfo& m = info[i];
            monitors.push_back(X11Monitor{static_cast<DisplayID>(m.name), m.x, m.y, m.width,
                                          m.height, m.mwidth, m.mheight, m.primary != 0});
        }
        if (info) {
            XRRFreeMonitors(info);
        }
    }
    if (monitors.empty()) {
        // Without monitors the whole screen is one display, named after the screen.
        int screen = DefaultScreen(display);
        monitors.push_back(
            X11Monitor{static_cast<DisplayID>(XInternAtom(display, "screen", False)), 0, 0,
                       DisplayWidth(display, screen), DisplayHeight(display, screen),
                       DisplayWidthMM(display, screen), DisplayHeightMM(display, screen), true});
    }
    // The primary is the main display; with none marked, the one at the origin, else the first.
    auto main = std::find_if(monitors.begin(), monitors.end(),
                             [](const X11Monitor& m) { return m.primary; });
    if (main == monitors.end()) {
        main = std::find_if(monitors.begin(), monitors.end(),
                            [](const X11Monitor& m) { return m.x == 0 && m.y == 0; });
    }
    if (main != monitors.end()) {
        // Moves the main monitor to the front and keeps the order of the others: A, B, C with C as
        // main becomes C, A, B.
        std::rotate(monitors.begin(), main, main + 1);
    }
    return monitors;
}

// Xft.dpi from the resources the session publishes on the root window, read fresh each time.
std::optional<double> readXftDpi(X11Connection& connection) {
    auto text = stringProperty(connection, connection.root(), XA_RESOURCE_MANAGER, XA_STRING);
    if (!text) {
        return std::nullopt;
    }
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(text->c_str());
    std::optional<double> dpi;
    char* type = nullptr;
    XrmValue value;
    if (database && XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        // The value points into the database, so it is parsed before the database is destroyed.
        // Text that is not a number parses as 0 and counts as not set.
        double parsed = std::strtod(value.addr, nullptr);
        if (parsed > 0) {
            dpi = parsed;
        }
    }
    if (database) {
        XrmDestroyDatabase(database);
    }
    return dpi;
}

std::optional<Rect> readWorkArea(X11Connection& connection) {
    auto areas = cardinalProperty(connection, connection.root(), connection.atom("_NET_WORKAREA"));
    auto current =
        cardinalProperty(connection, connection.root(), connection.atom("_NET_CURRENT_DESKTOP"));
    std::size_t desktop = current.empty() ? 0 : current.front();
    // The property holds four numbers for each desktop: x, y, width, height. Desktop 2 needs at
    // least 12 of them and starts at index 8; a shorter list, or none, gives no work area.
    if (areas.size() < 4 * (desktop + 1)) {
        return std::nullopt;
    }
    const long* area = &areas[4 * desktop];
    return Rect{{double(area[0]), double(area[1])}, {double(area[2]), double(area[3])}};
}

} // namespace

X11Layout readLayout(X11Connection& connection) {
    X11Layout layout;
    XDisplay* display = connection.display();
    if (!display) {
        return layout;
    }
    layout.monitors = readMonitors(display, connection.root());
    layout.configuredDpi = readXftDpi(connection);
    // X has one coordinate space in pixels; toolkits scale by whole multiples of 96 dots per inch.
    if (layout.configuredDpi) {
        // 192 gives a scale of 2, 144 gives floor(1.5) = 1, and 72 gives 0, which is raised to 1
        // so that the conversions never divide by zero.
        layout.scale = std::max(1.0, std::floor(*layout.configuredDpi / referenceDpi));
    }
    layout.workArea = readWorkArea(connection);
    // The connection may have gone between the reads, so a half-filled layout is dropped as a
    // whole.
    if (connection.lost()) {
        return X11Layout{};
    }
    return layout;
}

Rect X11Layout::toDisplay(double x, double y, double width, double height) const {
    Point origin = toDisplay(Point{x, y});
    return Rect{origin, {width / scale, height / scale}};
}

// With the main monitor at x = 1920 and a scale of 2, root pixel 2120 becomes point 100;
// toRootPixel turns 100 back into 2120. Monitors left of or above the main one get negative
// coordinates.
Point X11Layout::toDisplay(Point rootPixel) const {
    const X11Monitor& main = monitors.front();
    return Point{(rootPixel.x - main.x) / scale, (rootPixel.y - main.y) / scale};
}

Point X11Layout::toRootPixel(Point displayPoint) const {
    const X11Monitor& main = monitors.front();
    return Point{displayPoint.x * scale + main.x, displayPoint.y * scale + main.y};
}

const X11Monitor* X11Layout::monitor(DisplayID id) const {
    auto found = std::find_if(monitors.begin(), monitors.end(),
                              [&](const X11Monitor& m) { return m.id == id; });
    return found == monitors.end() ? nullptr : &*found;
}

Display X11Layout::display(const X11Monitor& m) const {
    Display d;
    d.id = m.id;
    d.bounds = toDisplay(m.x, m.y, m.width, m.height);
    d.pixelsWide = static_cast<std::size_t>(m.width);
    d.pixelsHigh = static_cast<std::size_t>(m.height);
    d.backingScaleFactor = scale;
    double dpiX = referenceDpi, dpiY = referenceDpi;
    if (configuredDpi) {
        dpiX = dpiY = *configuredDpi;
    } else if (m.widthMillimetres > 0 && m.heightMillimetres > 0) {
        // 25.4 millimetres make an inch: 1920 pixels across 508 mm are 96 dots per inch. A monitor
        // that reports no physical size keeps the reference value.
        dpiX = m.width * 25.4 / m.widthMillimetres;
        dpiY = m.height * 25.4 / m.heightMillimetres;
    }
    d.resolution = Size{dpiX, dpiY};
    Rect visible = d.bounds;
    if (workArea) {
        Rect area = toDisplay(workArea->origin.x, workArea->origin.y, workArea->size.width,
                              workArea->size.height);
        // The work area is one rectangle for the whole desktop, so each display takes its share of
        // it. A display outside it keeps its full bounds as visible.
        if (intersects(area, d.bounds)) {
            visible = intersection(area, d.bounds);
        }
    }
    // Screen coordinates: origin at the bottom-left corner of the main display, y upwards.
    double mainHeight = monitors.front().height / scale;
    // With a main display 1080 points high and a 40 point panel at its bottom, the visible part
    // ends at y = 1040 from the top, so its origin is 1080 - 1040 = 40 from the bottom.
    d.visibleFrame = Rect{{visible.origin.x, mainHeight - maxY(visible)}, visible.size};
    return d;
}

} // namespace platform::desktop

#pragma once

#include "platform/desktop/Display.h"
#include "platform/desktop/Geometry.h"

#include <optional>
#include <vector>

namespace platform::desktop {

class X11Connection;

// A monitor of the X screen, in the root window's pixels.
struct X11Monitor {
    DisplayID id = 0; // the atom of the monitor's name: unique and stable while the server runs
    int x = 0, y = 0, width = 0, height = 0;
    int widthMillimetres = 0, heightMillimetres = 0;
    bool primary = false;
};

// How the X screen maps onto the platform's display coordinates: the main display's top-left
// corner is the origin, and points are pixels divided by the screen's scale.
struct X11Layout {
    std::vector<X11Monitor> monitors; // the main display first
    double scale = 1;
    std::optional<double> configuredDpi; // Xft.dpi, when the session sets it
    std::optional<Rect> workArea;        // _NET_WORKAREA of the current desktop, root pixels

    Rect toDisplay(double x, double y, double width, double height) const;
    Point toDisplay(Point rootPixel) const;
    Point toRootPixel(Point displayPoint) const;
    const X11Monitor* monitor(DisplayID id) const;
    Display display(const X11Monitor& monitor) const;
};

// Reads the monitors (XRandR 1.5, or the whole screen as one display without it), Xft.dpi and the
// work area. Empty once the connection is lost. On the connection's thread.
X11Layout readLayout(X11Connection& connection);

} // namespace platform::desktop

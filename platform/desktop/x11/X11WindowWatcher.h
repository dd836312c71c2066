#pragma once

#include "platform/desktop/Geometry.h"
#include "platform/desktop/x11/X11Connection.h"

#include <functional>
#include <unordered_map>

namespace platform::desktop {

// Watches the server's top-level windows move and change size, for toolkits that do not tell the
// accessibility bus. Reports the process that owns a window (_NET_WM_PID on it, or on the client
// window a window manager's frame holds) with its new place in root pixels. On the loop's thread.
class X11WindowWatcher {
public:
    using Handler = std::function<void(int pid, const Rect& rootPixels, bool moved, bool resized)>;

    X11WindowWatcher(X11Connection& connection, Handler handler);

    void handleEvent(const XEvent& event);

private:
    int ownerOf(Window window);

    X11Connection& connection_;
    Handler handler_;
    std::unordered_map<Window, Rect> known_;
};

} // namespace platform::desktop

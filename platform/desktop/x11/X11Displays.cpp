/*
 * Lists the desktop's displays by reading the layout afresh on the loop's thread and converting
 * each monitor in the layout's order.
 */
#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Desktop.h"

namespace platform::desktop {

std::vector<Display> X11Desktop::displays() {
    return connection_->call([this] {
        X11Layout current = layout();
        std::vector<Display> all;
        for (const X11Monitor& monitor : current.monitors) {
            all.push_back(current.display(monitor));
        }
        return all;
    });
}

} // namespace platform::desktop
